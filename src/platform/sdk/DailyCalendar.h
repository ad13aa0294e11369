#pragma once
// The daily-reward calendar service: a seven-day cycle of rewards, one claim per calendar day.
// It keeps its own record (the last day claimed and when) and announces the day that can be
// claimed now; the game pays the reward and asks it to record the claim. This local
// implementation stands in for the published package and keeps the package's small interface.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace platform {

class DailyCalendar : public Component {
 public:
  /// The one shared instance (the one awake last); null when there is none.
  static inline DailyCalendar* Instance = nullptr;

  static constexpr int kDays = 7;
  /// How far ahead of the clock a claim time may lie (one day's wait) before it is brought back.
  static constexpr double kClaimAheadSeconds = 86400.0;
  // The service's own record in the key-value store.
  static constexpr std::string_view kLastDayKey = "DailyCalendarLastDay";
  static constexpr std::string_view kLastClaimKey = "DailyCalendarLastClaim";

  /// The day (1..7) that can be claimed now. Announced on the first frame, and again when a new
  /// calendar day begins while the game runs, at most once per calendar day.
  Event<int> onClaimPrize;

  /// A missed calendar day starts the cycle over at day 1; off, the cycle just goes on.
  bool resetOnMissedDay = false;
  /// Seconds of real time between looks at the clock.
  float checkInterval = 1.f;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// The day that can be claimed now, or none when today's claim is done.
  std::optional<int> ClaimableDay() const;
  /// Records the claim of the claimable day; false (with a warning) when there is none.
  bool ClaimPrize();
  /// Looks at the clock and announces a claimable day not yet announced today.
  void Check();

  int lastDay() const { return lastDay_; }

 private:
  void Load();
  /// A claim time more than a day ahead of the clock (it was set back) is gone by as now plus a
  /// day, recorded beside the claim: the next claim is then at most two days away rather than as
  /// far as the clock went back, and the claim's own record is kept for when the clock is right.
  void CapClaimTime();
  /// The claim time to go by now (see CapClaimTime); none when never claimed.
  std::optional<DateTime> ClaimTime() const;
  static int64_t DayNumber(DateTime t);

  /// 0 before the first claim.
  int lastDay_ = 0;
  /// The local moment of the last claim; none when never claimed (or unreadable: long past).
  std::optional<DateTime> lastClaim_;
  /// The moment gone by in its place while the clock stands far behind it.
  std::optional<DateTime> claimCap_;
  /// The calendar day of the last announcement.
  std::optional<int64_t> announcedOn_;
  float sinceCheck_ = 0.f;
  bool checked_ = false;
};

}  // namespace platform
