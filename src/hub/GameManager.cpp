/*
 * Holds the state of the main scene's two views and moves between them, reaching the other
 * features through std::function members that are skipped while unset. Awake sets Instance and
 * worldId before Start reads the remaining saved flags. OnMoveDown and OnMoveUp then drive the
 * panels, the selling, the camera and the one-time sell hint, while GuardReturn covers the mine
 * panel briefly after a return. The dynamite hint runs once per save: a flag lets it through, a
 * delay follows, then its tweens play and hide it.
 */
#include "hub/GameManager.h"

#include "base/RefUse.h"
#include "base/StoredKeys.h"
#include "feedback/AudioManager.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace game {

void GameManager::Awake() {
  Instance = this;
  // The world decides which mine the scene builds, so it is known before anything starts.
  worldId = ReadInt(keys::World);
}

void GameManager::OnDestroy() {
  // A newer hub may already have set Instance, and its pointer must survive this one's
  // destruction.
  if (Instance == this) Instance = nullptr;
}

void GameManager::Start() {
  showEffectTextDollar = ReadInt(keys::EffectTextDollar);
  worldId = ReadInt(keys::World);
  PaintEffectSwitch();
  isMoveDown = false;
  if (ReadInt(keys::Tutorial) == 0) SetShown(tutorial, true);
  // Stays true until SpawnTutorDynamite stores 1, so the hint is still owed after a restart if no
  // blast has asked for it.
  tutorDynamite = ReadInt(keys::TutorialDynamite) == 0;
}

void GameManager::PaintEffectSwitch() {
  if (platform::Image* img = imgBtnEffectText.Get()) {
    img->color = showEffectTextDollar == 1 ? colorOnTextEffect : colorOffTextEffect;
    if (const platform::Sprite* picture = showEffectTextDollar == 1 ? effectTextIconOn : effectTextIconOff)
      img->sprite = picture;
  }
}

void GameManager::OnMoveDown(bool) {
  // Leaves before isMoveDown changes, so a press during a pause cannot set the flag apart from the
  // panels and camera.
  if (isPauseScene) return;
  isMoveDown = true;
  SetShown(panelBottom, false);
  SetShown(returnGuard, false);
  SetShown(panelLevelProgress, true);
  SetShown(btnBackMine, true);
  if (setSellActive) setSellActive(true);
  if (cameraScrollDown) cameraScrollDown();
  SetShown(btnRemoveAds, false);
  // Gives a carried item back to the board, so none stays on the finger while the sell area is in
  // view.
  if (returnCarriedItem) returnCarriedItem();
  for (const auto& panel : panelsClosedOnMoveDown) SetShown(panel, false);
  for (const auto& button : hiddenWhileDown) SetShown(button, false);
  ShowSellHintOnce();
}

void GameManager::ShowSellHintOnce() {
  platform::GameObject* hint = sellHint.Get();
  if (!hint) return;
  if (ReadInt(keys::SellHintShown) != 0) return;
  // Stored as the hint appears and not when it is hidden, so closing the game with the hint open
  // still counts as shown.
  WriteInt(keys::SellHintShown, 1);
  hint->SetActive(true);
}

void GameManager::HideSellHint() {
  SetShown(sellHint, false);
}

void GameManager::OnMoveUp() {
  if (isPauseScene) return;
  isMoveDown = false;
  HideSellHint();
  SetShown(panelLevelProgress, false);
  SetShown(btnBackMine, false);
  SetShown(panelBottom, true);
  // Called once panelBottom is visible again, since the cover is there to catch presses meant for
  // the sell area's buttons.
  GuardReturn();
  for (const auto& button : hiddenWhileDown) SetShown(button, true);
  if (setSellActive) setSellActive(false);
  if (completeHeld) completeHeld();
  if (cameraScrollUp) cameraScrollUp();
  if (showInterstitial) showInterstitial();
  // The callback is tested before it is called, because calling an empty std::function throws. The
  // icon is only ever shown here; OnMoveDown hides it.
  if (removeAdsIconShown && removeAdsIconShown()) SetShown(btnRemoveAds, true);
}

void GameManager::GuardReturn() {
  // Only one timer may own the cover. An earlier one left running would hide it before the new
  // period is over.
  if (guardTimer_) StopRoutine(guardTimer_);
  guardTimer_ = 0;
  platform::GameObject* guard = returnGuard.Get();
  if (!guard || returnGuardSeconds <= 0.f) return;
  guard->SetActive(true);
  guardTimer_ = Invoke(
      returnGuardSeconds,
      [this] {
        // The timer has fired, so its handle is dropped and the next GuardReturn does not stop a
        // finished routine.
        guardTimer_ = 0;
        SetShown(returnGuard, false);
      },
      true);
}

void GameManager::OnChangeStatusEffectText() {
  // 1 becomes 0 and any other value becomes 1, so the stored switch stays within those two values
  // after a press.
  showEffectTextDollar = showEffectTextDollar == 1 ? 0 : 1;
  WriteInt(keys::EffectTextDollar, showEffectTextDollar);
  PaintEffectSwitch();
}

// The effects switch off: no confetti, fire or floating text; the sounds still play.
void GameManager::OnEnableEffectConfettiMerge(platform::Vector3 pos) {
  if (playMergeConfetti && showEffectTextDollar != 0) playMergeConfetti(pos, false);
}

void GameManager::OnEnableEffectConfettiMergeMini(platform::Vector3 pos) {
  if (playMergeConfetti && showEffectTextDollar != 0) playMergeConfetti(pos, true);
}

void GameManager::SpawnFireEffectAddBoostItem(platform::Vector3 pos, bool isSpawnText) {
  if (playFireEffect && showEffectTextDollar != 0) playFireEffect(pos, isSpawnText);
  PlaySound(Sound::MagicEffect);
}

void GameManager::ReloadScene() {
  auto& engine = platform::Engine::Get();
  engine.time.ResetPauses(1.f);
  // Written before the load starts, so the new scene reads progress 0.
  WriteInt(keys::LevelProgress, 0);
  int index = gameObject()->scene() ? gameObject()->scene()->buildIndex() : 0;
  engine.scenes.LoadSceneAsync(index, platform::LoadSceneMode::Single);
}

void GameManager::SpawnTutorDynamite(platform::Vector3) {
  if (!tutorDynamite) return;
  // The flag falls before the 2 s delay begins, which keeps further blasts in that time from
  // queuing the hint again.
  tutorDynamite = false;
  WriteInt(keys::TutorialDynamite, 1);
  Invoke(
      2.f,
      [this] {
        isStartTutorDynamite = true;
        SetShown(parentTutorDynamite, true);
        if (platform::GameObject* arrow = objArrowTutor.Get()) {
          // Shrinks to 0.6 and back ten times, 15 s in all on real time, then hides the group. If
          // the arrow is not set, only SetCompletedTutorDynamite hides it.
          platform::Tweens::DOScale(&arrow->transform, 0.6f, 0.75f)
              .SetEase(platform::Ease::Linear)
              .SetLoops(20, platform::LoopType::Yoyo)
              .SetUpdate(true)
              .OnComplete([this] { SetShown(parentTutorDynamite, false); });
        }
        if (platform::GameObject* text = objTextTutor.Get()) {
          platform::Tweens::DOScale(&text->transform, 1.1f, 0.75f)
              .SetEase(platform::Ease::Linear)
              .SetLoops(20, platform::LoopType::Yoyo)
              .SetUpdate(true);
          // The tilt runs 20 legs of 0.5 s, so it comes to rest after 10 s while the scaling goes
          // on for 5 s more.
          platform::Tweens::DOLocalRotate(&text->transform, -5.f, 0.5f)
              .SetLoops(20, platform::LoopType::Yoyo)
              .SetUpdate(true);
        }
      },
      true);
}

void GameManager::SetCompletedTutorDynamite() {
  if (!isStartTutorDynamite) return;
  platform::GameObject* g = parentTutorDynamite.Get();
  if (g && g->activeSelf()) g->SetActive(false);
}

}  // namespace game
