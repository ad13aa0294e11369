#pragma once
// Tuning of earnings while away, with the reasons for each value.

#include "base/StoredKeys.h"

namespace game::away {

/// Closed for less than this pays nothing: a quick switch to another app is not time away.
inline constexpr double kMinAwaySeconds = 5 * 60.0;
/// Time away is paid for at most this long, however long the game was closed or the clock says.
inline constexpr double kMaxAwaySeconds = 8 * 3600.0;

// What the pipes would have dug. The game knows the pick in each pipe, the pipe's spawn rate at
// the speed level and what the open part of the mine holds; it does not simulate the mine.
// A pick's wall contacts each drop one ore with the pick's drop chance; the ore is sold through
// the gates. Measured over three-hour autoplay runs (seeds 1-2, both worlds): a pick touches the
// walls 12.4 to 13.0 times in its life, and the gates turn the money of the ore sold into 1.93
// to 2.02 times as much at the collector. Broken soft tiles (their burst of ore) and taps, which
// speed the pipes up, are left out: the pipes alone dig less than a player who taps.

/// Wall contacts of one pick in its life.
inline constexpr double kWallHitsPerPick = 12.0;
/// What the gates make of the money of one ore.
inline constexpr double kGateFactor = 2.0;

/// The share of that digging paid for time away. A tenth: eight hours away pay about what the
/// pipes dig in 48 minutes, close to five ten-minute sessions of play, so coming back is worth
/// it without time away outpacing play; the rewarded advertisement doubles it.
inline constexpr double kAwayShare = 0.10;

/// Real seconds between two writes of the last-seen time while the game runs: a game killed
/// loses at most this much of it (and is paid at most this much too many).
inline constexpr double kMarkEverySeconds = 10.0;

/// Never more coins at once than a save can hold (hundredths).
inline constexpr long long kMaxAwayCoins = keys::AwayCoins.max;

}  // namespace game::away
