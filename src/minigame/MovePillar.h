#pragma once
// The wooden pillar at the bottom of the mini game: the player drags it sideways, it launches
// the picks and dips when something hits it.

#include <array>
#include <string>
#include <vector>

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/scene/SceneCheck.h"
#include "platform/scene/Template.h"

namespace game {

class MovePillar : public platform::Component {
 public:
  static inline MovePillar* Instance = nullptr;

  /// The pillar's x stays inside [kMinX, kMaxX] (the scene is laid out around x = -50).
  static constexpr float kMinX = -53.f;
  static constexpr float kMaxX = -47.f;
  static constexpr float kLaunchEvery = 5.f;
  static constexpr float kLaunchSpeed = 5.f;

  void DeclareRequired(platform::RequiredRefs& r) const override {
    OREFALL_NEEDS(r, templatePick, listSpritePick, cameraMiniGame);
  }

  int currentLvl = 0;
  bool isStart = false;
  bool isStarMove = false;
  float timerSpawn = 0.f;
  /// Launches attempted in this game.
  int countPick = 0;
  int maxCount = 3;
  bool isAnim = false;
  std::array<std::string, 19> listShovelTags;

  // Scene data.
  platform::Template templatePick;
  std::vector<const platform::Sprite*> listSpritePick;
  platform::PhysicsMaterial2D physicMaterialPick{0.f, 1.f};
  /// Outline of a pick's collider, in its local units.
  std::vector<platform::Vector2> pickOutline;
  /// The camera that turns the finger into a world x; unset: the main camera.
  platform::Ref<platform::Camera> cameraMiniGame;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnCollisionEnter2D(const platform::Collision2D& collision) override;

  /// Launches a pick of mini-game level `id` (while fewer than maxCount launches were made).
  void SpawnPick(int id);
  /// Launches at once and restarts the launch timer.
  void ForceSpawnPick();
  void SetLvl(int lvl) { currentLvl = lvl; }
  void OnStartGame() { isStart = true; }
  void OnStartMove() { isStarMove = true; }
  void OnStopGame();
  /// Moves the pillar under a world x (clamped).
  void MoveTo(float worldX);
  /// The live picks this pillar launched.
  std::vector<platform::GameObject*> LivePicks() const;
  /// Destroys every live pick.
  void DestroyPicks();

 private:
  std::vector<platform::Ref<platform::GameObject>> picks_;
};

}  // namespace game
