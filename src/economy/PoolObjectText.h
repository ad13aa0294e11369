#pragma once
// Pool of the dirt puffs shown where a pick hits the ground.


#include "economy/ScenePool.h"
#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/scene/Template.h"

namespace game {

/// Effects are templates with a ParticleSystem on the root (and a PsStoppedScript that hands the
/// effect back when it has played). The world read at wake picks which template new effects use.
class PoolObjectText : public platform::Component {
 public:
  static inline PoolObjectText* Instance = nullptr;


  // Scene data.
  platform::Template psEffectDirt;
  platform::Template psEffectDirtWorld2;

  platform::Vector3 tempPos{0.f, 30.f, 0.f};
  int worldId = 0;

  void Awake() override;
  void OnDestroy() override;

  /// Plays a pooled dirt effect at a point.
  void SpawnEffectPs(platform::Vector3 position);
  /// Returns an effect to the pool.
  void DestroyPs(platform::GameObject* effect);
  /// Returns an effect to the pool (the same as DestroyPs).
  void DestroyText(platform::GameObject* effect);

  int poolCountAll() const { return _poolText.CountAll(); }
  int poolCountInactive() const { return _poolText.CountInactive(); }

 private:
  ScenePool _poolText;
};

}  // namespace game
