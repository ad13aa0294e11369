/*
 * Counts one pipe's timer down and asks the pipe row to launch the cell's item when it runs out.
 * UpdateSlot reads the cell and sets isWork, and Update does nothing while that is false. Taps
 * shorten the same timer, so their effect shows when Update next runs. Speed figures come from
 * ShopPrice by level, read in Start and again in UpdateSetting.
 */
#include "picks/SpawnerController.h"

#include "base/ShopPrice.h"
#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "board/Item.h"
#include "board/Slot.h"
#include "hub/GameManager.h"
#include "picks/SpawnerPickMain.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace game {

void SpawnerController::Start() {
  lvlSpeed = ReadLevel(keys::Speed);
  timer = timeDelay = 20.f;
  speedSpawn = ShopPrice::GetSpeedSpawnByLevel(lvlSpeed);
  clickSpeed = ShopPrice::GetClickSpeedByLevel(lvlSpeed);
  UpdateSlot(false);
  // Kept before any tap tints the bar, because AddClick restores this colour.
  if (imgProgress) colorOriginal = imgProgress->color;
  // A cell that is full at start fires its first pick a second after the scene starts.
  Invoke(
      1.f,
      [this] {
        if (slot) SpawnPick();
      },
      /*realTime=*/true);
}

// With timeDelay 20 and speedSpawn 2 a full timer lasts 10 seconds. At timer 5 the bar shows 1 -
// 5/20 = 0.75.
void SpawnerController::Update() {
  if (!isWork) return;
  if (timer <= 0.f) {
    SpawnPick();
    timer = timeDelay;
    SetFill(0.f);
  } else {
    timer -= platform::Engine::Get().time.deltaTime * speedSpawn;
    SetFill(1.f - timer / timeDelay);
  }
}

void SpawnerController::SpawnPick() {
  if (GameManager* hub = GameManager::Instance; hub && hub->isPauseScene) return;
  UpdateSlot(false);
  Slot* cell = slot.Get();
  if (!cell) return;
  Item* item = cell->currentItem.Get();
  if (!item) {
    SetFill(0.f);
    return;
  }
  const int id = item->id;
  if (SpawnerPickMain* row = SpawnerPickMain::Instance) row->SpawnPick(id, idPipe);
  if (id >= items::kFirstSpecial) {  // fired once, then gone
    cell->ItemGrabbed();
    // Passing true stops the timer and refills it, so the next item placed here starts a full
    // wait.
    UpdateSlot(true);
  }
}

void SpawnerController::SpawnPickForTutor() {
  Slot* cell = slot.Get();
  Item* item = cell ? cell->currentItem.Get() : nullptr;
  if (!item) return;
  if (SpawnerPickMain* row = SpawnerPickMain::Instance) row->SpawnPick(item->id, idPipe);
}

void SpawnerController::UpdateSlot(bool isEmpty) {
  Slot* cell = slot.Get();
  isWork = cell && cell->state == SlotState::Full && cell->currentItem;
  if (isEmpty) {
    timer = timeDelay;
    SetFill(0.f);
    isWork = false;
  }
}

// The timer keeps its remaining units and drains them at the new rate: 10 units left take 10
// seconds at speed 1 but 5 at speed 2.
void SpawnerController::UpdateSetting(int lvl) {
  lvlSpeed = lvl;
  speedSpawn = ShopPrice::GetSpeedSpawnByLevel(lvlSpeed);
  clickSpeed = ShopPrice::GetClickSpeedByLevel(lvlSpeed);
}

void SpawnerController::AddClick() {
  timer -= clickSpeed;
  // The time is already taken off, so fast taps all count even when the animation is skipped.
  if (punchScaleCompleted) return;
  platform::Image* img = imgProgress.Get();
  if (!img) return;
  punchScaleCompleted = true;
  const float punch = img->fillAmount < 0.5f ? 0.25f : 0.1f;
  platform::Ref<SpawnerController> self(this);
  auto finished = [self] {
    if (self) self->punchScaleCompleted = false;
  };
  // A punch cut short (its image destroyed) must not leave the taps without animation.
  platform::Tweens::DOPunchScale(img->transform(), {0.f, punch, 0.f}, 0.1f, 1, 0.f)
      .OnComplete(finished)
      .OnKill(finished);
  platform::Ref<platform::Image> ref(img);
  platform::Tweens::DOColor(
      img, [ref] { return ref ? ref->color : platform::Color::White(); },
      [ref](platform::Color c) {
        if (ref) ref->color = c;
      },
      colorPunch, 0.1f)
      .SetLoops(2, platform::LoopType::Yoyo)
      .OnComplete([self, ref] {
        // The tint lasts 0.2 seconds but the punch 0.1, so a second tap can start from a
        // half-tinted colour. Restoring the stored colour keeps the bar from drifting.
        if (self && ref) ref->color = self->colorOriginal;
      });
}

float SpawnerController::GetSpeedPick() const {
  return ShopPrice::GetSpeedPickByLevel(lvlSpeed);
}

void SpawnerController::SetFill(float value) {
  if (platform::Image* img = imgProgress.Get()) img->fillAmount = value;
}

}  // namespace game
