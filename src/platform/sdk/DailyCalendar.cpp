#include "platform/sdk/DailyCalendar.h"

#include <string>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/UnlockTime.h"

namespace platform {

void DailyCalendar::Awake() {
  Instance = this;
  Load();
}

void DailyCalendar::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void DailyCalendar::Load() {
  KeyValueStore* store = Engine::Get().store();
  if (!store) return;  // a bare test: the record lives only in memory
  lastDay_ = store->GetInt(kLastDayKey, 0);
  if (lastDay_ < 0 || lastDay_ > kDays) {
    LogWarning("DailyCalendar: stored day {} is not a calendar day, starting over", lastDay_);
    lastDay_ = 0;
  }
  const std::string text = store->GetString(kLastClaimKey, "");
  lastClaim_ = DateTime::ParseIso(text);
  if (!lastClaim_ && lastDay_ > 0) LogWarning("DailyCalendar: unreadable claim time '{}', taken as long past", text);
  claimCap_ = lastClaim_ ? ReadCap(*store, kLastClaimKey, text) : std::nullopt;
  CapClaimTime();
}

void DailyCalendar::CapClaimTime() {
  if (!lastClaim_) return;
  bool made = false;
  const DateTime at =
      UnlockAt(*lastClaim_, claimCap_, Engine::Get().clock().Now(), kClaimAheadSeconds, &made);
  if (!made) return;
  // The record stays as it was; the cap beside it is what later starts go by.
  LogWarning(
      "DailyCalendar: the last claim {} is far ahead of the clock (it was set back); going by {} until the "
      "clock is past it",
      lastClaim_->ToIso(), at.ToIso());
  if (KeyValueStore* store = Engine::Get().store()) WriteCap(*store, kLastClaimKey, at, lastClaim_->ToIso());
}

std::optional<DateTime> DailyCalendar::ClaimTime() const {
  if (!lastClaim_) return std::nullopt;
  std::optional<DateTime> cap = claimCap_;
  return UnlockAt(*lastClaim_, cap, Engine::Get().clock().Now(), kClaimAheadSeconds, nullptr);
}

int64_t DailyCalendar::DayNumber(DateTime t) {
  constexpr int64_t kDay = 86400;
  return t.seconds >= 0 ? t.seconds / kDay : -((-t.seconds + kDay - 1) / kDay);
}

std::optional<int> DailyCalendar::ClaimableDay() const {
  if (lastDay_ <= 0) return 1;
  const int next = lastDay_ % kDays + 1;
  // An unreadable claim time counts as long past: the wait is over.
  const std::optional<DateTime> claimed = ClaimTime();
  const int64_t days = claimed ? DayNumber(Engine::Get().clock().Now()) - DayNumber(*claimed) : 2;
  if (days <= 0) return std::nullopt;  // claimed today (or the clock went back)
  if (days > 1 && resetOnMissedDay) return 1;
  return next;
}

bool DailyCalendar::ClaimPrize() {
  CapClaimTime();
  const std::optional<int> day = ClaimableDay();
  if (!day) {
    LogWarning("DailyCalendar: nothing to claim today");
    return false;
  }
  const DateTime now = Engine::Get().clock().Now();
  lastDay_ = *day;
  lastClaim_ = now;
  claimCap_.reset();
  announcedOn_ = DayNumber(now);
  if (KeyValueStore* store = Engine::Get().store()) {
    // The day and its time land together: a day recorded without its time could be claimed again.
    StoreBatch batch(store);
    store->SetInt(kLastDayKey, lastDay_);
    store->SetString(kLastClaimKey, now.ToIso());
  }
  return true;
}

void DailyCalendar::Check() {
  CapClaimTime();
  const std::optional<int> day = ClaimableDay();
  if (!day) return;
  const int64_t today = DayNumber(Engine::Get().clock().Now());
  if (announcedOn_ == today) return;
  announcedOn_ = today;
  onClaimPrize.Invoke(*day);
}

void DailyCalendar::Update() {
  sinceCheck_ += Engine::Get().time.unscaledDeltaTime;
  // The first frame runs after every component of the scene has started, so all handlers are in.
  if (checked_ && sinceCheck_ < checkInterval) return;
  checked_ = true;
  sinceCheck_ = 0.f;
  Check();
}

}  // namespace platform
