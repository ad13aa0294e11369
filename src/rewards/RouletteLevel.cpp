/*
 * Runs one showing of the prize panel from opening to payout and close. Show stores the level and
 * world, and Open resets the flags, holds the game's pause and starts the fades. Update then
 * swings the pointer until a claim freezes it, and both buttons end in a payout that sets
 * isClickNoThanks. That flag starts the timerHidePanel countdown in Update, which leads to
 * OnUnPause: the pause is released, the panel shrinks away and the follow-up is scheduled. Delayed
 * callbacks hold a Ref and check it, because the panel may be gone when they run.
 */
#include "rewards/RouletteLevel.h"

#include <cmath>

#include "balance/BalanceController.h"
#include "base/AnalyticsEvents.h"
#include "base/MoneyText.h"
#include "base/RunStats.h"
#include "base/ShopPrice.h"
#include "board/GameController.h"
#include "feedback/AudioManager.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleAttractor.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

/// The follow-up panel opens in the main scene only when it is the one on screen; while another
/// scene (the mini game) is loaded beside it the panel would open over that scene, out of reach.
void FollowUpAtHome(platform::Ref<RouletteLevel> self, std::function<void(int)> follow, int level,
                    float delay) {
  platform::Engine::Get().scheduler.Delay(
      delay,
      [self, follow, level] {
        if (!follow) return;
        RouletteLevel* r = self.Get();
        platform::Scene* home = r && r->gameObject() ? r->gameObject()->scene() : nullptr;
        platform::SceneManager& scenes = platform::Engine::Get().scenes;
        // Asks again every second until the panel's own scene is active and the only one loaded.
        // If the panel no longer exists, home is null and the follow-up runs without this check.
        if (home && (scenes.GetActiveScene() != home || scenes.sceneCount() > 1)) {
          FollowUpAtHome(self, follow, level, 1.f);
          return;
        }
        follow(level);
      },
      nullptr, true);
}

}  // namespace

using platform::Ease;
using platform::Tweens::DOScale;

void RouletteLevel::OnDisable() {
  // A hidden panel never leaves the game standing still.
  if (platform::Engine* e = platform::Engine::Current()) e->time.ReleasePause(this);
}

// Each zone includes its lower edge, so 70 pays 2 and 155 pays 3. Exactly 0 or 180, and anything
// outside, falls through to 1.
float RouletteLevel::MultiplierForSwing(float a) {
  if (a > 0.f && a < 70.f) return 1.5f;
  if (a >= 70.f && a < 120.f) return 2.f;
  if (a >= 120.f && a < 155.f) return 2.5f;
  if (a >= 155.f && a < 180.f) return 3.f;
  return 1.f;
}

// The result is never zero, so AnimMoneyToBalance can divide by it. Larger steps keep the coin
// count down: 499 uses 10, 500 to 5000 use 50 (at most 100 coins), and 5001 uses 250.
int RouletteLevel::StepDivide(int money) {
  if (money >= 5001) return 250;
  if (money < 500) return 10;
  return 50;
}

void RouletteLevel::Show(int level, int world) {
  currentLevel = level;
  worldIndex = world;
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  if (platform::GameObject* p = panel.Get()) p->SetActive(true);
  Open();
}

bool RouletteLevel::IsShown() const {
  const platform::GameObject* p = panel.Get();
  return p ? p->activeInHierarchy() : gameObject()->activeInHierarchy();
}

void RouletteLevel::Hide() {
  if (platform::GameObject* p = panel.Get()) p->SetActive(false);
  // An advertisement answer that arrives after hiding finds this false and pays nothing.
  waitingForAd_ = false;
  platform::Engine::Get().time.ReleasePause(this);
}

void RouletteLevel::FillPrize() {
  prizeMoney = ShopPrice::GetLvlPrize(currentLevel - 1, worldIndex);
  if (platform::Text* t = prizeMoneyText.Get()) t->SetText(MoneyToK(prizeMoney));
  const RewardItem* reward = FindReward();
  auto show = [](const platform::Ref<platform::GameObject>& g, bool on) {
    if (platform::GameObject* o = g.Get()) o->SetActive(on);
  };
  show(panelTicketReward, reward && reward->isTicket);
  show(panelItemReward, reward && !reward->isTicket);
  if (reward && reward->isTicket) {
    if (platform::Text* t = prizeTicketRewardText.Get()) t->SetText(std::to_string(reward->count));
  } else if (reward) {
    if (platform::Text* t = prizeItemRewardCountText.Get()) t->SetText(std::to_string(reward->count));
    if (platform::Image* img = prizeItemRewardImage.Get(); img && reward->img) img->sprite = reward->img;
  }
}

// The first matching row wins, and a row for level 2 matches when currentLevel is 3. The pointer
// leads into listRewardItems, so it must not be kept across a change to that list.
const RewardItem* RouletteLevel::FindReward() const {
  for (const RewardItem& r : listRewardItems)
    if (r.level + 1 == currentLevel && static_cast<int>(r.worldId) == worldIndex) return &r;
  return nullptr;
}

void RouletteLevel::Open() {
  // Gives this showing its own number, so a hide still pending from the previous one no longer
  // matches.
  ++showing_;
  FillPrize();
  timerShowNoThanks = 1.f;
  isShowNoThanks = isClick = isClickNoThanks = isUnpause = waitingForAd_ = false;
  timerHidePanel = 1.f;
  if (platform::GameObject* b = btnNoThanks.Get()) b->SetActive(false);
  // The pause is held under this object's address; OnUnPause, Hide and OnDisable release it with
  // the same key.
  platform::Engine::Get().time.HoldPause(this);
  if (platform::Image* bg = bgBlack.Get()) {
    bg->gameObject()->SetActive(true);
    const platform::Color full = backdropColor;
    // Starts from backdropColor with zero alpha, not from the image's current colour, which the
    // last close left faded out.
    bg->color = platform::Color(full.r, full.g, full.b, 0);
    platform::Tweens::DOFade(
        bg, [bg] { return bg->color; }, [bg](platform::Color c) { bg->color = c; }, full.a, 0.25f)
        .SetEase(Ease::OutSine)
        .SetUpdate(true);
  }
  if (platform::GameObject* content = contentBlock.Get()) {
    content->SetActive(true);
    content->transform.localScale = {0, 0, 0};
    platform::Ref<platform::ParticleSystem> confetti = psConfetti;
    DOScale(&content->transform, 1.f, 0.35f).SetEase(Ease::OutSine).SetUpdate(true).OnComplete([confetti] {
      if (platform::ParticleSystem* ps = confetti.Get()) ps->Emit(40);
    });
  }
  // The same test as in OnStopRouletteReward, so the icon shows what a press will cost. A missing
  // balance counts as having no tickets.
  const bool noTickets = !BalanceController::Instance || BalanceController::Instance->balanceTickets == 0;
  if (platform::GameObject* g = iconAdsReward.Get()) g->SetActive(noTickets);
  if (platform::GameObject* g = iconTicketReward.Get()) g->SetActive(!noTickets);
}

void RouletteLevel::Update() {
  if (!IsShown()) return;
  auto& time = platform::Engine::Get().time;
  // Unscaled time, because the panel's timers must run while it holds the game paused.
  const float dt = time.unscaledDeltaTime;
  // After a claim the pointer and prizeMoneyRoulette stay frozen, so the amount paid is the one
  // shown at the press, even after a long advertisement.
  if (!isClick) CalcBonus();
  if (!isShowNoThanks) {
    if (timerShowNoThanks <= 0.f) {
      isShowNoThanks = true;
      if (platform::GameObject* b = btnNoThanks.Get()) b->SetActive(true);
    } else {
      timerShowNoThanks -= dt;
    }
  }
  if (isClickNoThanks && !isUnpause) {
    if (timerHidePanel <= 0.f)
      OnUnPause();
    else
      timerHidePanel -= dt;
  }
}

void RouletteLevel::CalcBonus() {
  const double t = platform::Engine::Get().time.realtimeSinceStartup;
  // Turns time into a sweep from 0 to 180 and back, about once a second. At t = 0.4 r is 140 and a
  // is 140, paying 2.5; at t = 1 r is 350 and a is 10, paying 1.5. The remainder is taken in
  // double, so a long run time loses no precision before narrowing to float.
  const float r = static_cast<float>(std::fmod(t * 350.0, 360.0));
  const float a = 180.f - std::fabs(r - 180.f);
  if (platform::GameObject* p = pointer.Get()) p->transform.localRotation = -a;
  prizeMoneyRoulette = static_cast<float>(prizeMoney) * MultiplierForSwing(a);
  if (platform::Text* txt = rouletteMoneyText.Get())
    txt->SetText(MoneyToK(static_cast<int>(prizeMoneyRoulette)));
}

void RouletteLevel::Pay(int money) {
  AnimMoneyToBalance(money);
  PlaySound(Sound::Purchase);
  GiveReward();
  if (analyticsCustomEvent) analyticsCustomEvent(analytics::kRouletteMultiplied, 1);
  timerHidePanel = 1.f;
  // Blocks both buttons from here on and lets Update count down to the close.
  isClickNoThanks = true;
}

void RouletteLevel::OnStopRouletteReward() {
  PlaySound(Sound::BtnClick2);
  // Once a payout has started (the plain prize was taken) a claim pays nothing more.
  if (isClick || isClickNoThanks || !IsShown()) return;
  isClick = true;
  BalanceController* balance = BalanceController::Instance;
  if (!balance || balance->balanceTickets == 0) {
    platform::Ref<RouletteLevel> self(this);
    // Set before the request, because the answer may come at once, as in the fallback below, and
    // would otherwise be ignored.
    waitingForAd_ = true;
    auto onResult = [self](bool ok) {
      RouletteLevel* r = self.Get();
      // Clearing the flag on the first answer makes a repeated answer do nothing.
      if (!r || !r->waitingForAd_) return;
      r->waitingForAd_ = false;
      if (!ok) {
        // Without a reward the pointer swings again and the player may claim or decline.
        r->isClick = false;
        return;
      }
      if (r->isClickNoThanks || !r->IsShown()) return;
      r->Pay(static_cast<int>(r->prizeMoneyRoulette));
    };
    if (showRewarded)
      showRewarded(onResult);
    else
      onResult(false);  // no advertisement is ready
    return;
  }
  balance->SubtractTicket();
  Pay(static_cast<int>(prizeMoneyRoulette));
}

void RouletteLevel::OnClickNoThanks() {
  PlaySound(Sound::BtnClick2);
  // A claim already paid (or waiting for its advertisement) leaves nothing to decline.
  if (isClickNoThanks || waitingForAd_ || !IsShown()) return;
  isClickNoThanks = true;
  FillPrize();
  AnimMoneyToBalance(prizeMoney);
  timerHidePanel = 1.f;
  GiveReward();
}

void RouletteLevel::GiveReward() {
  const RewardItem* reward = FindReward();
  if (!reward) return;
  if (reward->isTicket) {
    if (BalanceController::Instance) BalanceController::Instance->AddTicket(reward->count);
  } else if (GameController::instance) {
    GameController::instance->AddItemFortuneWheel(reward->idItem);
  }
}

void RouletteLevel::AnimMoneyToBalance(int money) {
  ++RunStats::Get().rouletteClaims;
  const int step = StepDivide(money);
  // Whole division drops the remainder: 1234 has step 50, giving 24 coins and 1200 paid.
  const int count = money / step;
  // A prize shown is a prize saved: it is paid whole now, and the coins that fly to the balance
  // are its picture (the balance label counts up as they land). Paid coin by coin, a game ended
  // while they flew would lose the rest.
  if (BalanceController::Instance) BalanceController::Instance->Add(count * step);
  platform::ParticleAttractor* attractor = moneyAttractor.Get();
  platform::ParticleSystem* ps = psMoney.Get();
  if (!attractor || !ps) return;
  if (platform::Text* t = prizeMoneyText.Get()) ps->transform()->SetPosition(t->transform()->position());
  // The attractor serves every payout; without this, each one would add another sound per coin.
  attractor->onParticleArrived.RemoveAll();
  attractor->onParticleArrived.Add([] {
    if (AudioManager::Instance) AudioManager::Instance->PlayGiveOre();
  });
  ps->Emit(count);
}

void RouletteLevel::OnUnPause() {
  // Runs once per showing, until Open clears the flag.
  if (!isUnpause) {
    isUnpause = true;
    platform::Engine::Get().time.ReleasePause(this);
    platform::Ref<RouletteLevel> self(this);
    // A later showing is not closed by this one's timers.
    const int showing = showing_;
    auto hide = [self, showing] {
      RouletteLevel* r = self.Get();
      if (r && r->showing_ == showing) r->Hide();
    };
    if (platform::GameObject* content = contentBlock.Get())
      DOScale(&content->transform, 0.f, 0.5f).SetEase(Ease::InBack).SetUpdate(true).OnComplete(hide);
    if (platform::Image* bg = bgBlack.Get())
      platform::Tweens::DOFade(
          bg, [bg] { return bg->color; }, [bg](platform::Color c) { bg->color = c; }, 0.f, 0.25f)
          .SetUpdate(true);
    // Closes the panel even when there is no content block whose shrinking would do it.
    platform::Engine::Get().scheduler.Delay(1.f, hide, nullptr, true);
    FollowUpAtHome(self, followUp, currentLevel, 2.f);
  }
}

}  // namespace game
