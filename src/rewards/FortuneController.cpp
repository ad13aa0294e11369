/*
 * Runs the fortune wheel from opening the panel to paying the prize. Enabling the panel pauses the
 * game and works out whether a free spin is due; a press then uses the free spin, a ticket or an
 * advertisement, in that order. The prize is drawn before the dial moves, and Update only turns
 * the dial until the angle read back falls in that prize's window, then pays it. The spin and
 * advertisement flags keep a second press from starting another spin, and hiding the panel clears
 * both.
 */
#include "rewards/FortuneController.h"

#include <fmt/format.h>

#include <algorithm>

#include "balance/BalanceController.h"
#include "base/AnalyticsEvents.h"
#include "base/MoneyText.h"
#include "base/RandomChance.h"
#include "base/RefUse.h"
#include "base/RunStats.h"
#include "base/StoredKeys.h"
#include "board/GameController.h"
#include "feedback/AudioManager.h"
#include "feedback/HapticVibroController.h"
#include "feedback/PrizeCelebration.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/store/UnlockTime.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

// Indexed by prize. The zeros at 1 and 7 belong to the fireball and the dynamite, which GetReward
// handles before it looks at money.
constexpr std::array<int, FortuneController::kPrizeCount> kFirstWorldMoney = {2000, 0,   500, 250,
                                                                              1000, 250, 500, 0};
// A flat factor for every world after the first: prize 0 pays 2000 in world 0 and 6000 in world 1
// or world 4 alike.
constexpr int kLaterWorldFactor = 3;

}  // namespace

void FortuneController::Awake() {
  Instance = this;
  if (platform::Button* b = btnSpin.Get()) {
    platform::Ref<FortuneController> self(this);
    b->onClick.Add([self] {
      PlaySound(Sound::BtnClick2);
      if (FortuneController* f = self.Get()) f->SpinFortune();
    });
  }
}

// The instance pointer is cleared only if it still points here, so a replacement that has already
// registered keeps its place.
void FortuneController::OnDestroy() {
  DisablePause();
  if (Instance == this) Instance = nullptr;
}

void FortuneController::OnDisable() {
  // Hiding mid-spin ends the spin without a prize; the game never stays paused behind a hidden panel.
  isStartSpin = false;
  // Clearing this makes an advertisement result that arrives after hiding return early, with no
  // spin.
  waitingForAd_ = false;
  DisablePause();
}

// Switching an active panel off first forces OnEnable to run again; activating it while already
// active would not. That also runs OnDisable, so a spin in progress is dropped.
void FortuneController::Show() {
  if (gameObject()->activeSelf()) gameObject()->SetActive(false);
  gameObject()->SetActive(true);
}

void FortuneController::Close() {
  DisablePause();
  gameObject()->SetActive(false);
}

void FortuneController::DisablePause() {
  if (platform::Engine* e = platform::Engine::Current()) e->time.ReleasePause(this);
}

int FortuneController::PrizeMoney(int index, int world) {
  if (index < 0 || index >= kPrizeCount) return 0;
  return kFirstWorldMoney[index] * (world > 0 ? kLaterWorldFactor : 1);
}

platform::Message FortuneController::WaitText(double seconds) {
  // A negative wait counts as zero. Leftover seconds are dropped: 5400 gives 1h 30m and 90 gives
  // 0h 1m.
  const long long total = std::max(0LL, static_cast<long long>(seconds));
  // The hours and minutes components of the span (days are not shown; a wait is at most four hours).
  return platform::Message("{0}h {1}m").Args(total / 3600 % 24, total / 60 % 60);
}

// The dial is set to minus `rotateZ` but read back as a positive angle, so an accumulated turn of
// 90 reads as 270. Without a wheel object the same value is computed from `rotateZ`, so a spin can
// still reach its stop.
float FortuneController::WheelAngle() const {
  if (const platform::GameObject* w = wheel.Get()) return w->transform.localEulerAngles().z;
  return platform::Mathf::NormalizeAngle(-rotateZ);
}

void FortuneController::OnEnable() {
  platform::Engine& engine = platform::Engine::Get();
  engine.time.HoldPause(this);

  const platform::DateTime now = engine.clock().Now();
  countSpin = 0;
  waitingForAd_ = false;
  const std::string stored = ReadDate(keys::FreeSpinTime);
  if (stored.empty()) {
    countSpin = 1;
  } else if (auto at = platform::ReadUnlock(*engine.store(), keys::FreeSpinTime.name, now,
                                            keys::FreeSpinTime.longestAheadSeconds)) {
    // A clock set back must not push the free spin off by more than a wait beyond the usual one.
    unlockDate = *at;
    if (unlockDate < now) countSpin = 1;
  } else {
    platform::LogWarning("FortuneWheel: unreadable {} '{}', the free spin is open", keys::FreeSpinTime.name,
                         stored);
    unlockDate = now;
    countSpin = 1;
  }

  // Hiding the panel during a spin or an advertisement leaves the button disabled, so each opening
  // enables it again.
  SetSpinUsable(true);
  rotateZ = 0.f;
  isStartSpin = false;
  if (platform::GameObject* w = wheel.Get()) {
    // A tween still running on the dial could overwrite the reset rotation.
    platform::Tweens::DOKill(&w->transform);
    w->transform.localRotation = 0.f;
  }
  fortuneTickSound = 0.f;

  UpdateUICountSpin();
  UpdateTimeUnlockUI();

  // Read once per opening, so the labels and the payment use the same world. Each label goes
  // through kSlotPrize: the first shows prize 2, which is 500 * 3 = 1500 in a later world.
  worldId = collectorWorldId ? collectorWorldId() : 0;
  // The first world keeps the labels the scene data wrote.
  if (worldId > 0)
    for (size_t i = 0; i < slotTexts.size(); ++i)
      if (platform::Text* t = slotTexts[i].Get()) t->SetText(MoneyToK(PrizeMoney(kSlotPrize[i], worldId)));
}

void FortuneController::UpdateUICountSpin() {
  if (countSpin > 0) {
    SetShown(iconAds, false);
    SetShown(iconTicket, false);
    SetShown(timeBlockFreeSpinText, false);
    return;
  }
  SetShown(timeBlockFreeSpinText, true);
  // With no balance controller the player counts as having no ticket, and the advertisement icon
  // is shown.
  const bool hasTicket = BalanceController::Instance && BalanceController::Instance->GetBalanceTickets() >= 1;
  SetShown(iconTicket, hasTicket);
  SetShown(iconAds, !hasTicket);
}

// Update does not call this, so the text stands still while the panel stays open.
void FortuneController::UpdateTimeUnlockUI() {
  platform::Text* t = timeFreeSpinText.Get();
  if (!t) return;
  // The clock reads the start of its second; the true moment is a little later, so the wait
  // left is just under the whole-second difference (four hours show as 3h 59m).
  const double left = platform::Engine::Get().clock().Now().SecondsUntil(unlockDate) - 1.0;
  t->SetMessage(WaitText(left));
}

void FortuneController::SpinFortune() {
  if (isStartSpin || waitingForAd_) return;
  if (countSpin > 0) {
    RunWheelFortune();
    return;
  }
  BalanceController* balance = BalanceController::Instance;
  if (balance && balance->GetBalanceTickets() >= 1) {
    balance->SubtractTicket();
    RunWheelFortune();
    if (analyticsCustomEvent) analyticsCustomEvent(analytics::kPaidSpin, 1);
    return;
  }
  // Set before the request, because the result can come back within the call, as it does when no
  // advertisement is wired, and the callback ignores results while this is false.
  waitingForAd_ = true;
  SetSpinUsable(false);
  platform::Ref<FortuneController> self(this);
  auto onResult = [self](bool ok) {
    FortuneController* f = self.Get();
    // A panel hidden meanwhile has nothing left to spin.
    if (!f || !f->waitingForAd_) return;
    f->waitingForAd_ = false;
    f->SetSpinUsable(true);
    if (!ok) return;
    f->RunWheelFortune();
    if (f->analyticsCustomEvent) f->analyticsCustomEvent(analytics::kPaidSpin, 1);
  };
  if (showRewarded)
    showRewarded(onResult);
  else
    onResult(false);  // no advertisement is ready
}

void FortuneController::RunWheelFortune() {
  platform::Engine& engine = platform::Engine::Get();
  // Only a free spin starts a new wait; paid spins leave the date alone. The date is stored as the
  // spin starts, so closing the panel halfway does not bring the free spin back.
  if (countSpin == 1) {
    unlockDate = engine.clock().Now().AddSeconds(kFreeSpinWaitSeconds);
    WriteDate(keys::FreeSpinTime, unlockDate.ToIso());
  }
  idxPrize = RandomChance::Get(accumulate);
  targetAngel = angelWheel[static_cast<size_t>(idxPrize)];
  isStartSpin = true;
  ++RunStats::Get().wheelSpins;
  timer = 2.f;
  // Must follow the test above and precede the icon update, which would otherwise still show a
  // free spin.
  countSpin = 0;
  // The dial's angle falls as it turns, so it enters the window from the upper edge, and a wider
  // window stops it earlier. This varies the resting place from spin to spin.
  offsetAngel = static_cast<float>(engine.random.Range(2, 10));
  UpdateUICountSpin();
  UpdateTimeUnlockUI();
  SetSpinUsable(false);
}

void FortuneController::Update() {
  if (!isStartSpin) return;
  // The panel holds the game paused, so the spin has to run on unscaled time.
  const float dt = platform::Engine::Get().time.unscaledDeltaTime;
  const float before = WheelAngle();
  // 1800 degrees a second at timer 2, falling to 90 at 0.1. The timer drops by one each second, so
  // slowing down takes about 1.9 seconds.
  rotateZ += dt * 180.f * (timer * 5.f);
  // Restarting at exactly 0 makes the dial read 0 once per turn, which always lies in the window
  // of prize 0, whose stop angle is 0.
  if (rotateZ > 360.f) rotateZ = 0.f;
  if (platform::GameObject* w = wheel.Get()) w->transform.localRotation = -rotateZ;

  float tickInterval = 0.1f;
  // No stop is tested until the timer has reached its floor, so the dial never halts at high
  // speed.
  if (timer > 0.1f) {
    // Never below 0.1: a long frame must not stop the dial short of its prize.
    timer = std::max(0.1f, timer - dt);
  } else {
    tickInterval = 0.25f;
    const float z = WheelAngle();
    const float target = static_cast<float>(targetAngel);
    const bool inWindow = target - offsetAngel <= z && z <= target + offsetAngel;
    // A long frame (a slow phone) can step over the whole window: stop at its edge instead of
    // missing it on every turn.
    const bool steppedOver = before > target + offsetAngel && z < target - offsetAngel && before - z < 180.f;
    if (steppedOver) {
      // With target 90 and offset 5, a frame going from 97 to 80 misses the window; the turn
      // becomes 265, which reads back as 95.
      rotateZ = platform::Mathf::NormalizeAngle(-(target + offsetAngel));
      if (platform::GameObject* w = wheel.Get()) w->transform.localRotation = -rotateZ;
    }
    if (inWindow || steppedOver) {
      // Cleared before paying, so the next frame cannot pay the same spin again.
      isStartSpin = false;
      GetReward();
    }
  }
  if (fortuneTickSound <= 0.f) {
    fortuneTickSound = tickInterval;
    PlaySound(Sound::FortuneWheelTick);
  } else {
    fortuneTickSound -= dt;
  }
}

void FortuneController::GetReward() {
  SetSpinUsable(true);
  platform::GameObject* prize = nullptr;
  // The dial object serves only the animation; a missing one skips the pulse and confetti, not the
  // payment.
  if (idxPrize >= 0 && static_cast<size_t>(idxPrize) < listPrizeObj.size())
    prize = listPrizeObj[static_cast<size_t>(idxPrize)].Get();
  if (idxPrize == kFireBallPrize)
    AddFireBall();
  else if (idxPrize == kDynamitePrize)
    AddDynamite();
  else if (const int money = PrizeMoney(idxPrize, worldId); money > 0) {
    AddMoneyToBalance(money);
    if (onMoneyPrize) onMoneyPrize(money);
  }
  PlaySound(Sound::FortunePrize);
  if (HapticVibroController::Instance) HapticVibroController::Instance->OnVibration();
  if (prize) PulseAndConfetti(prize);
}

void FortuneController::PulseAndConfetti(platform::GameObject* prize) {
  PulsePrize(prize->transform, 1.25f);
  // Above the prize, larger and slower than the template's paper.
  PlayConfettiCopy(psEffectConfetti, prize->transform, 30.f, [](platform::GameObject& copy) {
    // An interface object is placed by its anchored position; anything else falls back to the
    // local one.
    if (auto* rt = copy.GetComponent<platform::RectTransform>())
      rt->SetAnchoredPosition({0, 300});
    else
      copy.transform.localPosition = {0, 300, 0};
    if (auto* ps = copy.GetComponent<platform::ParticleSystem>()) {
      ps->startLifetime = 2.f;
      ps->startSpeed = 15.f;
      ps->startSize = {1.f, 3.f};
    }
  });
}

void FortuneController::AddMoneyToBalance(int money) {
  if (BalanceController::Instance) BalanceController::Instance->Add(money);
}

void FortuneController::AddDynamite() {
  if (GameController::instance) GameController::instance->AddItemFortuneWheel(GameController::kDynamiteId);
}

void FortuneController::AddFireBall() {
  if (GameController::instance) GameController::instance->AddItemFortuneWheel(GameController::kFireBallId);
}

void FortuneController::AddToBalanceEvent() {
  if (BalanceController::Instance) BalanceController::Instance->Add(emitMoney);
  if (AudioManager::Instance) AudioManager::Instance->PlayGiveOre();
}

// Affects only the button; SpinFortune checks the flags itself.
void FortuneController::SetSpinUsable(bool usable) {
  if (platform::Button* b = btnSpin.Get()) b->interactable = usable;
}

}  // namespace game
