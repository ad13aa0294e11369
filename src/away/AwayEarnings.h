#pragma once
// The rules of earnings while away, apart from any scene: how much time away is paid for, read
// against the clock, and what the pipes would have dug in that time.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Clock.h"

namespace platform {
class Tilemap;
}

namespace game::away {

// The last-seen time is the latest the clock has shown while the game ran. A clock set back
// never writes over it (moving the clock forward again would pay the same hours twice); while the
// clock stands behind it, the latest time the clock has shown since is recorded beside it, for
// that stored time, and time away counts from there, so a trip back does not lock the player out.

/// The stored last-seen time as read against the clock.
struct LastSeen {
  enum class Kind {
    /// Never stored: a first start.
    Absent,
    /// Not an ISO date (a damaged save).
    NotADate,
    /// At or before the clock.
    Past,
    /// Ahead of the clock: the clock was set back.
    Ahead,
  };
  Kind kind = Kind::Absent;
  platform::DateTime at;
  /// While Ahead: the latest time the clock has shown since it stood behind `at`.
  std::optional<platform::DateTime> behind;
};

/// Reads the stored time and the record beside it ("<time> for <stored time>", kept only for the
/// stored time it names); a stored time that is not a date is logged once here.
LastSeen ReadLastSeen(std::string_view stored, std::string_view behindRecord, platform::DateTime now);

/// Seconds of time away to pay for: from the stored time, or from where the clock stood behind
/// it, to now, when that is at least the minimum; at most the cap; 0 otherwise (never negative).
/// A first sight of a clock set back pays nothing.
double SecondsToPay(const LastSeen& seen, platform::DateTime now);

/// What to store at `now`: the last-seen time (the stored one while the clock stands behind it,
/// else now) and, while the clock stands behind it, the latest time the clock has shown.
LastSeen LastSeenToStore(const LastSeen& seen, platform::DateTime now);

/// The record stored beside `lastSeen` for `behind`: "<behind> for <lastSeen>".
std::string BehindRecord(platform::DateTime behind, platform::DateTime lastSeen);

/// One pipe as the away rules see it.
struct PipeDig {
  /// The item in the pipe's cell (-1 empty).
  int itemId = -1;
  /// Picks the pipe fires a second untapped, at its speed level.
  double picksPerSecond = 0;
};

/// Money (hundredths) one ore brings on average, before the gates, from the ore tiles left in the
/// open part of the mine (`ore` minus the cells `lock` covers); Dirt's money when none is left,
/// since picks on locked rows knock Dirt loose.
double MeanOreMoney(const platform::Tilemap& ore, const platform::Tilemap* lock, int world);

/// Money (hundredths) a second the pipes dig and the gates pay, untapped. Only ordinary picks
/// count: the dynamite and the fire ball leave their pipe after one shot.
double DigRatePerSecond(const std::vector<PipeDig>& pipes, double oreMoney);

/// Coins (hundredths) for `seconds` away at `digRate`: the away share of it, with the round bonus
/// (percent), rounded, at most kMaxAwayCoins.
long long AwayCoinsFor(double digRate, double seconds, int bonusPercent);

}  // namespace game::away
