#pragma once
// On a pooled dirt puff: hands the effect back to its pool when it has finished playing.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Object.h"

namespace platform {
class ParticleSystem;
}

namespace game {

class PsStoppedScript : public platform::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::ParticleSystem> ps_;
  uint64_t handler_ = 0;
};

}  // namespace game
