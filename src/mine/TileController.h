#pragma once
// The mine's tile grid: turns pick contacts into tile damage, ore drops and holes, and keeps the
// damage across restarts.

#include "platform/Component.h"
#include "platform/Math.h"

namespace game {

class TileController : public platform::Component {
 public:
  static inline TileController* Instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  /// Blasts up to three tiles around a dynamite's first wall contact.
  void ExplosiveDynamite(platform::Vector3 posPick);
};

}  // namespace game
