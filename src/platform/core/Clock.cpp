/*
 * Converts between calendar fields and a signed count of seconds from the start of 1970, using
 * integer arithmetic and no time zone. Building and parsing a date both end in FromCivil, while
 * the field getters split the count again by floored division. The system clock feeds local
 * calendar fields through the same path, so its count follows the wall clock, not UTC.
 */
#include "platform/core/Clock.h"

#include <fmt/format.h>

#include <charconv>
#include <ctime>

namespace platform {

namespace {

// Howard Hinnant's civil-date algorithms.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counting years from March puts the leap day last, so month offsets need no leap test.
  // 1970-01-01 becomes year 1969, day 306, and the result is 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Taking out the leap days first keeps the year within 0 to 399: the last day, 146096, gives
  // 145999 / 365 = 399, where plain division would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

// Rounds down where C++ rounds toward zero: second -1 falls on day -1, so its hour comes out as
// 23.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool ReadInt(std::string_view s, size_t pos, size_t len, int& out) {
  if (pos + len > s.size()) return false;
  // from_chars would accept a minus sign, so every character must be a digit.
  for (size_t i = pos; i < pos + len; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  auto r = std::from_chars(s.data() + pos, s.data() + pos + len, out);
  return r.ec == std::errc();
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  return {DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
          hour * 3600 + minute * 60 + second};
}

int DateTime::Year() const { int y, m, d; CivilFromDays(FloorDiv(seconds, 86400), y, m, d); return y; }
int DateTime::Month() const { int y, m, d; CivilFromDays(FloorDiv(seconds, 86400), y, m, d); return m; }
int DateTime::Day() const { int y, m, d; CivilFromDays(FloorDiv(seconds, 86400), y, m, d); return d; }
int DateTime::Hour() const { return static_cast<int>((seconds - FloorDiv(seconds, 86400) * 86400) / 3600); }
int DateTime::Minute() const { return static_cast<int>((seconds - FloorDiv(seconds, 3600) * 3600) / 60); }
int DateTime::Second() const { return static_cast<int>(seconds - FloorDiv(seconds, 60) * 60); }

std::string DateTime::ToIso() const {
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", Year(), Month(), Day(), Hour(), Minute(), Second());
}

std::optional<DateTime> DateTime::ParseIso(std::string_view s) {
  // Years past 9999 have more digits (a clock set that far writes them), so the year is read up
  // to its dash; the rest has fixed places.
  const size_t yearDigits = s.find('-');
  if (yearDigits == std::string_view::npos || yearDigits < 4 || yearDigits > 6) return std::nullopt;
  // Aligns the last four year digits at index 0: "10000-01-01T00:00:00" drops one character,
  // leaving 19.
  const std::string_view rest = s.substr(yearDigits - 4);
  if (rest.size() != 19 || rest[4] != '-' || rest[7] != '-' || (rest[10] != 'T' && rest[10] != ' ') ||
      rest[13] != ':' || rest[16] != ':')
    return std::nullopt;
  int y, mo, d, h, mi, se;
  if (!ReadInt(s, 0, yearDigits, y) || !ReadInt(rest, 5, 2, mo) || !ReadInt(rest, 8, 2, d) ||
      !ReadInt(rest, 11, 2, h) || !ReadInt(rest, 14, 2, mi) || !ReadInt(rest, 17, 2, se))
    return std::nullopt;
  // The month must be checked before it indexes kDays; the day's upper limit follows below.
  if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || se > 59) return std::nullopt;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d > kDays[mo - 1] + (mo == 2 && leap ? 1 : 0)) return std::nullopt;
  return FromCivil(y, mo, d, h, mi, se);
}

DateTime SystemClock::Now() const {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                             local.tm_sec);
}

}  // namespace platform
