#pragma once
// Local date-time: the system clock, a simulated one for headless runs, or a fake for tests.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// A local date-time to the second, without a zone.
struct DateTime {
  /// Seconds since 1970-01-01T00:00:00 local.
  int64_t seconds = 0;

  auto operator<=>(const DateTime&) const = default;
  DateTime AddSeconds(double s) const { return {seconds + static_cast<int64_t>(s)}; }
  double SecondsUntil(DateTime later) const { return static_cast<double>(later.seconds - seconds); }

  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  /// "2026-12-23T14:05:09" (a year past 9999 takes more digits: "10000-01-01T00:00:00").
  std::string ToIso() const;
  /// Parses the ISO form above, years of four to six digits (a trailing fraction or zone is not
  /// accepted).
  static std::optional<DateTime> ParseIso(std::string_view text);
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() const = 0;
};

/// The machine's local time.
class SystemClock : public Clock {
 public:
  DateTime Now() const override;
};

/// A start time plus simulated seconds, advanced by the headless runner.
class SimulatedClock : public Clock {
 public:
  explicit SimulatedClock(DateTime start) : start_(start) {}
  DateTime Now() const override { return start_.AddSeconds(elapsed_); }
  void Advance(double seconds) { elapsed_ += seconds; }

 private:
  DateTime start_;
  double elapsed_ = 0.0;
};

/// Settable clock for tests.
class FakeClock : public Clock {
 public:
  explicit FakeClock(DateTime now = DateTime::FromCivil(2026, 12, 23, 12, 0, 0)) : now_(now) {}
  DateTime Now() const override { return now_; }
  void Set(DateTime t) { now_ = t; }
  void Advance(double seconds) { now_ = now_.AddSeconds(seconds); }

 private:
  DateTime now_;
};

}  // namespace platform
