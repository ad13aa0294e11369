/*
 * Connects the calendar service to the reward panel and pays what a day is worth. An announced day
 * opens the panel, marks the tiles and is remembered; the claim then pays that remembered day and
 * closes the panel after a short delay. `isClick` lets one claim through for each opening of the
 * panel.
 */
#include "base/Saturating.h"
#include "feedback/PrizeCelebration.h"
#include "rewards/IntegrationDailyRewards.h"

#include "balance/BalanceController.h"
#include "base/RunStats.h"
#include "base/StoredKeys.h"
#include "board/GameController.h"
#include "feedback/AudioManager.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/KeyValueStore.h"

namespace game {

void IntegrationDailyRewards::Awake() { Instance = this; }

void IntegrationDailyRewards::OnDestroy() {
  Unsubscribe();
  if (Instance == this) Instance = nullptr;
}

void IntegrationDailyRewards::OnEnable() {
  // Read before subscribing, since the announcement handler refuses every day while this is 0. The
  // stored count goes up by one while the field keeps the old value, so the first launch sees 0
  // throughout.
  countSession = ReadInt(keys::CountSession);
  Subscribe();
  WriteInt(keys::CountSession, SatAdd(countSession, 1));
}

void IntegrationDailyRewards::Start() {
  isClick = false;
  // The calendar may have woken after this component.
  Subscribe();
}

void IntegrationDailyRewards::OnDisable() { Unsubscribe(); }

void IntegrationDailyRewards::Subscribe() {
  // Called from both OnEnable and Start; a live subscription returns here, so the handler is not
  // added twice.
  if (calendar_.Get() || !platform::DailyCalendar::Instance) return;
  calendar_ = platform::DailyCalendar::Instance;
  platform::Ref<IntegrationDailyRewards> self(this);
  handler_ = calendar_.Get()->onClaimPrize.Add([self](int day) {
    if (IntegrationDailyRewards* d = self.Get()) d->OnClaimPrizeDailyRewards(day);
  });
}

void IntegrationDailyRewards::Unsubscribe() {
  // If the calendar was destroyed first, the ref is empty and only the local state is cleared.
  if (platform::DailyCalendar* c = calendar_.Get()) c->onClaimPrize.Remove(handler_);
  calendar_ = nullptr;
  handler_ = 0;
}

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
  if (day > kDays || day < 1 || countSession <= 0) return;
  if (platform::GameObject* panel = panelDailyReward.Get(); panel && !panel->activeSelf()) {
    panel->SetActive(true);
    // A new day announced while the game runs opens the panel again, and its claim with it; the
    // calendar announces a day only until it is claimed.
    isClick = false;
  }
  // Day 3 passes 2: tiles 0 and 1 are covered as claimed and tile 2 is highlighted.
  UpdateRewardUI(day - 1);
  currentDay = day;
}

void IntegrationDailyRewards::UpdateRewardUI(int dayId) {
  auto show = [](const platform::Ref<platform::GameObject>& g, bool on) {
    if (platform::GameObject* o = g.Get()) o->SetActive(on);
  };
  const int count = static_cast<int>(listRewardUI.size());
  if (dayId > 0)
    for (int i = 0; i < dayId && i < count; ++i) {
      show(listRewardUI[static_cast<size_t>(i)].selectRewardDay, false);
      show(listRewardUI[static_cast<size_t>(i)].blockCloseReward, true);
    }
  if (dayId >= 0 && dayId < count) show(listRewardUI[static_cast<size_t>(dayId)].selectRewardDay, true);
}

void IntegrationDailyRewards::GetReward() {
  if (isClick) return;
  isClick = true;
  ++RunStats::Get().dailyClaims;
  // The claim's record and its prize land together, or neither does.
  platform::StoreBatch claim(platform::Engine::Get().store());
  if (platform::DailyCalendar* c = platform::DailyCalendar::Instance) c->ClaimPrize();
  // Before any announcement the day is 0 and nothing is paid.
  if (currentDay >= 1 && currentDay <= kDays) {
    const DayReward& r = kRewards[static_cast<size_t>(currentDay - 1)];
    // Money takes precedence; day 2 adds 200, while day 1 has no money and puts item 1 on the
    // board.
    if (r.money > 0) {
      if (BalanceController::Instance) BalanceController::Instance->Add(r.money);
    } else if (r.idItem >= 0 && GameController::instance) {
      GameController::instance->AddItemFortuneWheel(r.idItem);
    }
  }
  PlaySound(Sound::FortunePrize);
  AnimGetRewardUI(currentDay - 1);
  platform::Ref<platform::GameObject> panel = panelDailyReward;
  // Leaves the panel up for two seconds so the pulse and confetti can be seen.
  platform::Engine::Get().scheduler.Delay(
      2.f,
      [panel] {
        if (platform::GameObject* p = panel.Get()) p->SetActive(false);
      },
      this, true);
}

void IntegrationDailyRewards::AnimGetRewardUI(int dayId) {
  // Also catches the -1 that results when no day was announced.
  if (dayId < 0 || dayId >= static_cast<int>(listRewardUI.size())) return;
  platform::GameObject* picture = listRewardUI[static_cast<size_t>(dayId)].item.Get();
  if (!picture) return;
  PulsePrize(picture->transform, 1.15f);
  PlayConfettiCopy(psConffetti, picture->transform, 25.f);
}

}  // namespace game
