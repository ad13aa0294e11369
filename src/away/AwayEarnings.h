#pragma once
// The rules of earnings while away, apart from any scene: how much time away is paid for, read
// against the clock, and what the pipes would have dug in that time.

#include <string_view>
#include <vector>

#include "platform/core/Clock.h"

namespace platform {
class Tilemap;
}

namespace game::away {

/// The stored last-seen time as read against the clock.
struct LastSeen {
  enum class Kind {
    /// Never stored: a first start.
    Absent,
    /// Not an ISO date (a damaged save).
    NotADate,
    /// Further ahead of the clock than a trip: a clock that was wrong.
    FarAhead,
    /// Ahead of the clock: the clock was moved back.
    Ahead,
    /// At or before the clock.
    Past,
  };
  Kind kind = Kind::Absent;
  platform::DateTime at;
};

/// Reads the stored text; a NotADate or FarAhead text is logged once here.
LastSeen ReadLastSeen(std::string_view stored, platform::DateTime now);

/// Seconds of time away to pay for: the time since `seen` when it is past and at least the
/// minimum, at most the cap; 0 otherwise (never negative).
double SecondsToPay(const LastSeen& seen, platform::DateTime now);

/// The last-seen time to store now: the stored one while it is ahead of the clock (a clock moved
/// back never lowers it, so moving it forward again pays nothing twice), else the clock.
platform::DateTime LastSeenToStore(const LastSeen& seen, platform::DateTime now);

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
