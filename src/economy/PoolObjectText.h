#pragma once
// Pool of the dirt puffs shown where a pick hits the ground.

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {
class GameObject;
}

namespace game {

class PoolObjectText : public platform::Component {
 public:
  static inline PoolObjectText* Instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  /// Plays a pooled dirt effect at a point.
  void SpawnEffectPs(platform::Vector3 position);
  /// Returns an effect to the pool.
  void DestroyPs(platform::GameObject* effect);
};

}  // namespace game
