#pragma once
// Hands a pooled dirt effect back to its pool once it has finished playing.

#include <cstdint>

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

/// Sits beside the ParticleSystem of a pooled effect.
class PsStoppedScript : public platform::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::ParticleSystem> ps_;
  uint64_t stoppedHandler_ = 0;
};

}  // namespace game
