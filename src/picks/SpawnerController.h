#pragma once
// One pipe's timer: fires a pick of its pipe cell's item whenever the timer runs out, shows the
// timer as a filling bar and takes time off for every tap.

#include "base/SceneInstance.h"
#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace game {

class Slot;

class SpawnerController : public SceneInstance<SpawnerController> {
 public:
  /// The spawner created last; all of them report the same speed level.
  static inline SpawnerController* Instance = nullptr;

  // Scene data.
  /// The pipe cell whose item this spawner fires.
  platform::Ref<Slot> slot;
  /// Timer display: 0 just fired, 1 about to fire.
  platform::Ref<platform::Image> imgProgress;
  /// This spawner's pipe in the pipe row.
  int idPipe = 0;

  /// Time units left until the next pick, and the timer's full length.
  float timer = 20.f;
  float timeDelay = 20.f;
  int lvlSpeed = 0;
  /// Time units the timer loses per second.
  float speedSpawn = 1.f;
  /// Time units one tap takes off the timer.
  float clickSpeed = 0.25f;
  /// The cell holds an item, so the timer runs.
  bool isWork = false;
  /// True while a tap animation plays.
  bool punchScaleCompleted = false;
  platform::Color colorPunch{0.6313726f, 1.f, 0.22352941f, 0.78f};
  platform::Color colorOriginal = platform::Color::White();

  void Start() override;
  void Update() override;

  /// Fires one pick of the cell's item; a special item is used up.
  void SpawnPick();
  /// Fires at once for the tutorial, never using the item up.
  void SpawnPickForTutor();
  /// isWork from the cell; with isEmpty also back to a full timer and an empty bar.
  void UpdateSlot(bool isEmpty);
  /// A new speed level (after a shop upgrade).
  void UpdateSetting(int lvl);
  /// A tap: takes clickSpeed off the timer and plays the tap animation.
  void AddClick();
  /// Bounce factor of new picks at the current speed level.
  float GetSpeedPick() const;

 private:
  void SetFill(float value);
};

}  // namespace game
