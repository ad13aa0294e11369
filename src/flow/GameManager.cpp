/*
 * Switches the main scene between the mine view and the sell area and keeps the saved flags that
 * go with it. Awake publishes Instance and reads the world, then Start reads the other flags and
 * paints the effect switch. After that OnMoveDown and OnMoveUp change panels, sell machine and
 * camera together with isMoveDown, and both do nothing while isPauseScene is set. The merge and
 * fire effects go out through optional callbacks, gated by showEffectTextDollar.
 */
#include "flow/GameManager.h"

#include "ads/AdsController.h"
#include "economy/CollectCoin.h"
#include "economy/SellMachine.h"
#include "feedback/AudioManager.h"
#include "merge/GameController.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "state/GameStore.h"
#include "state/Tags.h"

namespace game {

namespace {
// Without a store the caller gets def, so reading a flag needs no check for one.
int ReadInt(std::string_view key, int def) {
  platform::KeyValueStore* s = Store();
  return s ? s->GetInt(key, def) : def;
}
}  // namespace

void GameManager::Awake() {
  Instance = this;
  // The world decides which mine the scene builds, so it is known before anything starts.
  worldId = ReadInt(Tags::World, 0);
}

void GameManager::OnDestroy() {
  // Clears the pointer only if it is still this hub's, so a hub that has since taken Instance is
  // not wiped by the older one's destruction.
  if (Instance == this) Instance = nullptr;
}

void GameManager::Start() {
  showEffectTextDollar = ReadInt(Tags::EffectTextDollar, 1);
  worldId = ReadInt(Tags::World, 0);
  PaintEffectSwitch();
  isMoveDown = false;
  // The default of 0 means a save without this flag shows the tutorial.
  if (ReadInt(Tags::Tutorial, 0) == 0) SetShown(tutorial, true);
  tutorDynamite = ReadInt(Tags::TutorialDynamite, 0) == 0;
}

void GameManager::SetShown(const platform::Ref<platform::GameObject>& g, bool shown) {
  if (platform::GameObject* o = g.Get()) o->SetActive(shown);
}

void GameManager::PaintEffectSwitch() {
  if (platform::Image* img = imgBtnEffectText.Get()) {
    img->color = showEffectTextDollar == 1 ? colorOnTextEffect : colorOffTextEffect;
    // A picture that is not set leaves the current sprite in place, and the colour alone then
    // tells on from off.
    if (const platform::Sprite* picture = showEffectTextDollar == 1 ? effectTextIconOn : effectTextIconOff)
      img->sprite = picture;
  }
}

void GameManager::OnMoveDown(bool) {
  if (isPauseScene) return;
  isMoveDown = true;
  SetShown(panelBottom, false);
  // A guard timer still running from the last return needs no stopping here: at worst it hides the
  // cover a second time.
  SetShown(returnGuard, false);
  SetShown(panelLevelProgress, true);
  SetShown(btnBackMine, true);
  if (SellMachine* m = sellMachine.Get()) m->isActiveSell = true;
  if (cameraScrollDown) cameraScrollDown();
  SetShown(btnRemoveAds, false);
  if (GameController::instance) GameController::instance->OnReturnItemCarry();
  // These stay closed on the way back, unlike hiddenWhileDown, which OnMoveUp shows again.
  for (const auto& panel : panelsClosedOnMoveDown) SetShown(panel, false);
  for (const auto& button : hiddenWhileDown) SetShown(button, false);
  ShowSellHintOnce();
}

void GameManager::ShowSellHintOnce() {
  platform::GameObject* hint = sellHint.Get();
  if (!hint) return;
  platform::KeyValueStore* s = Store();
  // With no store there is nowhere to remember the hint, so it then appears on each visit.
  if (s && s->GetInt(Tags::SellHintShown, 0) != 0) return;
  if (s) s->SetInt(Tags::SellHintShown, 1);
  hint->SetActive(true);
}

void GameManager::HideSellHint() {
  SetShown(sellHint, false);
}

void GameManager::OnMoveUp() {
  if (isPauseScene) return;
  // Set before the calls below, so whatever they run already reads the mine view.
  isMoveDown = false;
  HideSellHint();
  SetShown(panelLevelProgress, false);
  SetShown(btnBackMine, false);
  SetShown(panelBottom, true);
  GuardReturn();
  for (const auto& button : hiddenWhileDown) SetShown(button, true);
  if (SellMachine* m = sellMachine.Get()) m->isActiveSell = false;
  // A world reached by a sale left with ore in the cart completes now.
  if (CollectCoin* collector = CollectCoin::Instance) collector->CheckHeldCompletions();
  if (cameraScrollUp) cameraScrollUp();
  if (shopUpdateUIAllCells) shopUpdateUIAllCells();
  if (AdsController* ads = AdsController::Instance) {
    ads->ShowAdsInterstitial();
    if (ads->isShowAds || ads->isShowFortuneWheel || ads->IsRemoveAds()) SetShown(btnRemoveAds, true);
  }
}

void GameManager::GuardReturn() {
  // A second return restarts the full time. With a guard of 1 s and returns 0.6 s apart, the old
  // timer would otherwise lift the new cover after 0.4 s.
  if (guardTimer_) StopRoutine(guardTimer_);
  guardTimer_ = 0;
  platform::GameObject* guard = returnGuard.Get();
  // Zero or negative seconds turn the cover off altogether.
  if (!guard || returnGuardSeconds <= 0.f) return;
  guard->SetActive(true);
  guardTimer_ = Invoke(
      returnGuardSeconds,
      [this] {
        guardTimer_ = 0;
        SetShown(returnGuard, false);
      },
      true);
}

void GameManager::OnChangeStatusEffectText() {
  showEffectTextDollar = showEffectTextDollar == 1 ? 0 : 1;
  if (platform::KeyValueStore* s = Store()) s->SetInt(Tags::EffectTextDollar, showEffectTextDollar);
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
  if (AudioManager::Instance) AudioManager::Instance->Play(Sound::MagicEffect);
}

void GameManager::ReloadScene() {
  auto& engine = platform::Engine::Get();
  // Time belongs to the engine and not to the scene, so pauses left standing would carry over into
  // the reloaded one.
  engine.time.ResetPauses(1.f);
  if (platform::KeyValueStore* s = Store()) s->SetInt(Tags::LevelProgress, 0);
  // An object outside a scene falls back to build index 0.
  int index = gameObject()->scene() ? gameObject()->scene()->buildIndex() : 0;
  engine.scenes.LoadSceneAsync(index, platform::LoadSceneMode::Single);
}

void GameManager::SpawnTutorDynamite(platform::Vector3) {
  if (!tutorDynamite) return;
  // Cleared at once and not in the delayed callback, so a second call within the 2 s wait does not
  // schedule another hint.
  tutorDynamite = false;
  if (platform::KeyValueStore* s = Store()) s->SetInt(Tags::TutorialDynamite, 1);
  Invoke(
      2.f,
      [this] {
        isStartTutorDynamite = true;
        SetShown(parentTutorDynamite, true);
        if (platform::GameObject* arrow = objArrowTutor.Get()) {
          // 20 legs of 0.75 s last 15 s, and an even number of yoyo legs ends at the starting
          // scale. The end of this tween is what hides the whole group, text included.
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
          platform::Tweens::DOLocalRotate(&text->transform, -5.f, 0.5f)
              .SetLoops(20, platform::LoopType::Yoyo)
              .SetUpdate(true);
        }
      },
      true);
}

void GameManager::SetCompletedTutorDynamite() {
  // Until the delayed callback has run there is no hint on screen to hide.
  if (!isStartTutorDynamite) return;
  platform::GameObject* g = parentTutorDynamite.Get();
  if (g && g->activeSelf()) g->SetActive(false);
}

}  // namespace game
