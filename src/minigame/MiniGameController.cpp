/*
 * Decides whether the mini game may be played and how it is paid for: free once the cooldown has
 * passed, else with a ticket, else by a rewarded ad. The expiry date is the central state; it is
 * stored, restored in Start, and compared with the engine clock whenever the icons are refreshed
 * or a game is started. A one-second routine keeps the countdown and icons current while a
 * cooldown runs. Only a free game starts the cooldown, and its end starts it afresh through
 * OnEndGameResetTimer.
 */
#include "minigame/MiniGameController.h"

#include <fmt/format.h>

#include <algorithm>

#include "balance/BalanceController.h"
#include "base/AnalyticsEvents.h"
#include "base/RefUse.h"
#include "base/SceneIds.h"
#include "base/StoredKeys.h"
#include "feedback/AudioManager.h"
#include "minigame/SceneController.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/UnlockTime.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "sell/CollectCoin.h"

namespace game {

platform::DateTime MiniGameController::Now() const {
  return platform::Engine::Get().clock().Now();
}

// Prefers the collector's live level; currentLvl is only the value read in Start and does not
// follow later level-ups.
int MiniGameController::CollectorLevel() const {
  return CollectCoin::Instance ? CollectCoin::Instance->level : currentLvl;
}

// Loading counts as on, which covers the time before the scene can be found by its index.
bool MiniGameController::IsGameOn() const {
  if (SceneController* c = sceneController.Get(); c && c->isLoading()) return true;
  return platform::Engine::Get().scenes.GetSceneByBuildIndex(kMiniGameSceneIndex) != nullptr;
}

bool MiniGameController::IsFreeGameReady() const {
  // The comparison is strict: at the very instant of expiry the game is not ready yet.
  return expireDate < Now();
}

void MiniGameController::Start() {
  isResetTimer = false;
  // Must be set before the stored date is read, as the cap below is built from it: 2 * 10 * 60 =
  // 1200 seconds.
  delayMin = 10;
  SetShown(btnOpenPanelUI, true);
  const platform::DateTime now = Now();
  const std::string stored = ReadDate(keys::TimeAvaibleMiniGame);
  if (stored.empty()) {
    // With nothing stored, an expiry one minute in the past makes the first game free at once.
    expireDate = now.AddSeconds(-60);
  } else if (auto at = platform::ReadUnlock(*platform::Engine::Get().store(), keys::TimeAvaibleMiniGame.name, now,
                                            2 * delayMin * 60.0)) {
    // Only a clock set back (or a damaged save) stores a longer wait than one cooldown. The cap is
    // two cooldowns, not one: at one, every turn of the clock forward and back would give a game.
    expireDate = *at;
    // A date already past needs no countdown, so the routine starts only for a wait still running.
    if (now < expireDate) StartTimerShowReward();
  } else {
    platform::LogWarning("MiniGame: unreadable {} '{}'; a free game is ready", keys::TimeAvaibleMiniGame.name,
                         stored);
    expireDate = now.AddSeconds(-60);
  }
  // Read before CheckAvailableGame, which falls back on this level when there is no collector.
  currentLvl = ReadInt(keys::Level);
  if (currentLvl > kUnlockLevel - 1) SetShown(lockBlockIconUI, false);
  CheckAvailableGame();
  UpdateUITimer();
}

void MiniGameController::CheckAvailableGame() {
  if (IsFreeGameReady()) {
    SetShown(blockTimer, false);
    SetShown(iconRewardAd, false);
    SetShown(iconTicketSkip, false);
    if (CollectorLevel() >= kUnlockLevel) SetShown(iconFreeGameAvailable, true);
    return;
  }
  // Locked (a new world starts at level 1 again), the padlock says it all: no cooldown beside it.
  SetShown(blockTimer, CollectorLevel() >= kUnlockLevel);
  // Without a balance controller the player counts as having no ticket, and the ad icon shows.
  const bool ticket = BalanceController::Instance && BalanceController::Instance->CheckIsHaveTickets(1);
  SetShown(iconTicketSkip, ticket);
  SetShown(iconRewardAd, !ticket);
  SetShown(iconFreeGameAvailable, false);
}

// An expiry already past gives 0:00, never a negative time. With 125 seconds left, 125 / 60 = 2
// and 125 % 60 = 5 give "2:05". Whole hours are dropped by the % 60 on the minutes.
std::string MiniGameController::CooldownText(platform::DateTime now, platform::DateTime expire) {
  const long long left = std::max<long long>(0, expire.seconds - now.seconds);
  return fmt::format("{0}:{1:02}", left / 60 % 60, left % 60);
}

void MiniGameController::UpdateUITimer() {
  if (platform::Text* t = timerText.Get()) t->SetText(CooldownText(Now(), expireDate));
}

void MiniGameController::StartTimerShowReward() {
  // An earlier routine is stopped first, so that a restarted cooldown never has two of them
  // ticking.
  if (routine_) StopRoutine(routine_);
  routine_ = StartRepeating(
      1.f,
      [this] {
        CheckAvailableGame();
        UpdateUITimer();
        // Tested after the refresh, so the last tick still swaps the countdown for the free marker
        // before the routine ends. Zero means no routine is running.
        if (IsFreeGameReady() && routine_) {
          StopRoutine(routine_);
          routine_ = 0;
        }
      },
      /*realTime=*/true);
}

void MiniGameController::OpenPanelGameUI() {
  if (IsGameOn()) return;
  if (CollectorLevel() > kUnlockLevel - 1) {
    SetShown(panelGameUI, true);
    if (platform::Text* t = descriptionText.Get()) t->SetMessage(platform::Message(kDescriptionPlay));
    CheckAvailableGame();
    return;
  }
  platform::GameObject* button = btnOpenPanelUI.Get();
  // Below the unlock level a tap only shakes the button. The flag ignores further taps until the
  // quarter-second shake completes, so shakes do not pile up.
  if (isAnimError || !button) return;
  isAnimError = true;
  platform::Ref<MiniGameController> self(this);
  platform::Tweens::DOPunchRotation(&button->transform, platform::Vector3(0.f, 0.f, -7.f), 0.25f, 10, 1.f)
      .OnComplete([self] {
        if (MiniGameController* c = self.Get()) c->isAnimError = false;
      });
}

void MiniGameController::ShowPanelMiniGame() {
  // Over a running game the invitation would cover its finish panel and sell a second game.
  if (IsGameOn()) return;
  SetShown(panelGameUI, true);
  if (platform::Text* t = descriptionText.Get()) t->SetMessage(platform::Message(kDescriptionUnlocked));
  if (CollectorLevel() > kUnlockLevel - 1 && !IsShown(iconFreeGameAvailable))
    SetShown(iconFreeGameAvailable, true);
  // Runs last and has the final word: during a cooldown it hides the free marker again.
  CheckAvailableGame();
}

void MiniGameController::OnNewLevel(int newLevel) {
  // Passes for each later level too; repeating it only sets the same state again.
  if (newLevel >= kUnlockLevel) HideLockBlockUI();
}

void MiniGameController::HideLockBlockUI() {
  SetShown(lockBlockIconUI, false);
  // The free game's marker shows from the unlock on.
  CheckAvailableGame();
}

void MiniGameController::StoreExpireDate() {
  WriteDate(keys::TimeAvaibleMiniGame, expireDate.ToIso());
}

void MiniGameController::SwitchToMiniGame() {
  // The invitation closes as the game opens, so it is not waiting on the way back.
  SetShown(panelGameUI, false);
  if (SceneController* c = sceneController.Get()) c->ChangeSceneToMiniGame();
}

// Tries the ways to pay in order: free game, ticket, ad. A ticket or ad game leaves the expiry
// date alone.
void MiniGameController::StartGame() {
  if (IsGameOn()) {
    SetShown(panelGameUI, false);
    return;
  }
  if (IsFreeGameReady()) {
    expireDate = Now().AddSeconds(delayMin * 60.0);
    // Stored before the scene switch, so quitting in the middle of the game does not bring the
    // free game back.
    StoreExpireDate();
    // Marks the running game as the free one for OnEndGameResetTimer.
    isResetTimer = true;
    SwitchToMiniGame();
    StartTimerShowReward();
    return;
  }
  BalanceController* balance = BalanceController::Instance;
  if (balance && balance->CheckIsHaveTickets(1)) {
    balance->SubtractTicket();
    SwitchToMiniGame();
    PlaySound(Sound::Purchase);
    return;
  }
  if (!showRewarded) return;
  platform::Ref<MiniGameController> self(this);
  // The answer may come after this controller is gone, hence the Ref. A refused or failed ad
  // leaves the invitation open.
  showRewarded([self](bool ok) {
    MiniGameController* c = self.Get();
    if (!ok || !c) return;
    c->SwitchToMiniGame();
    if (c->analyticsCustomEvent) c->analyticsCustomEvent(analytics::kMiniGameByAd, 1);
  });
}

// Counts the cooldown from the end of a free game instead of its start: begun at minute 0 and
// finished at minute 4, the expiry moves from minute 10 to minute 14. Clearing the flag makes a
// second call do nothing.
void MiniGameController::OnEndGameResetTimer() {
  if (!isResetTimer) return;
  isResetTimer = false;
  expireDate = Now().AddSeconds(delayMin * 60.0);
  StoreExpireDate();
  StartTimerShowReward();
  CheckAvailableGame();
  UpdateUITimer();
}

}  // namespace game
