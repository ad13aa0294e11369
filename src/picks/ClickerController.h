#pragma once
// The player's finger on the mine: taps speed up the pipes or boost the picks, and pick up the
// ore lying near the finger. Auto-tap does the same as a finger held down.

#include <array>
#include <string_view>
#include <vector>

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneCheck.h"

namespace game {

class SpawnerController;

/// The tap area is every part of the screen the interface does not cover: a press that the
/// interface took never reaches this component. One instance in the main scene.
class ClickerController : public platform::Component {
 public:
  static inline ClickerController* Instance = nullptr;

  /// Seconds-scaled units: 0.5 lasts 0.1 s at the 5x rate.
  static constexpr float kTimerDelay = 0.5f;
  static constexpr float kDelayRate = 5.f;
  /// One repeated tap every 0.25 s.
  static constexpr float kTickRate = 4.f;
  static constexpr float kCollectRadius = 0.75f;

  // Scene data.
  std::vector<platform::Ref<SpawnerController>> listSpawnerController;
  platform::Ref<platform::ParticleSystem> psClick;
  /// Sparks of a press and of each repeated tap while held (one each with the effects off).
  int burstOnPress = 1;
  int burstOnTick = 1;
  /// Floating storage-full text shown at the finger (hidden until shown).
  platform::Ref<platform::GameObject> warningFullText;
  /// Layers searched for ore under the finger; the ore layer is looked up at wake when unset.
  int layerMaskOre = platform::PhysicsWorld::kAllLayers;

  std::array<std::string_view, 14> listTagsCheck{};
  bool isPointerDown = false;
  bool isAutoTap = false;
  float timerDelay = kTimerDelay;
  float tickSpeedTime = 0.f;

  void DeclareRequired(platform::RequiredRefs& r) const override {
    OREFALL_NEEDS(r, psClick, warningFullText, listSpawnerController);
  }
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  /// The pointer went down on / came up from the tap area (also called by Update's polling).
  void OnPointerDownArea();
  void OnPointerUpArea();

  void OnClickUser();
  void OnClickSpawnPick();
  /// Sparks at the finger: a press's burst, or a held tick's smaller one.
  void OnSetEffectClick(bool press = false);
  void CheckNearBoardsUI();
  void OnStopEffectSpeedPick();
  void OnEnableAutoTap() { isAutoTap = true; }
  void OnDisableAutoTap();

 private:
  /// Every listed spawner that exists and is shown.
  std::vector<SpawnerController*> ActiveSpawners() const;
  platform::Vector2 PointerWorld() const;
  void ShowWarningFull(platform::Vector2 at);

  /// The current press was taken here (not by the interface).
  bool pressTaken_ = false;
};

}  // namespace game
