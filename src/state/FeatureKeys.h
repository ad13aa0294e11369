#pragma once
// Stored keys of earnings while away and of the round bonus, one row each: the name, the default,
// the range play can produce and whether a world's completion resets the key.

#include <array>
#include <string_view>

namespace game {

struct FeatureKey {
  enum class Kind { Int, Date, Text };
  std::string_view name;
  Kind kind;
  int def;
  int min;
  int max;
  bool resetAtWorld;
};

namespace feature_keys {

inline constexpr int kCounterMax = 2'000'000'000;

/// The latest local time the game was seen running (ISO 8601); time away counts from it. A date
/// has no range: an unreadable one is handled where it is read.
inline constexpr FeatureKey AwayLastSeen{"AwayLastSeen", FeatureKey::Kind::Date, 0, 0, 0, false};
/// While the clock stands behind the last-seen time (it was set back): the latest time it has
/// shown since, and the last-seen time that stands for ("<time> for <last-seen time>").
inline constexpr FeatureKey AwayLastSeenCap{"AwayLastSeenCap", FeatureKey::Kind::Text, 0, 0, 0, false};
/// Coins earned while away (hundredths) that the player has not collected yet: kept until the
/// panel pays them, so a game killed under the panel loses nothing. Eight hours of four pipes of
/// the best pick at the top speed on the richest ore, with the round bonus at its cap, pay about
/// 7.5 million; a save holding more was damaged.
inline constexpr FeatureKey AwayCoins{"AwayCoins", FeatureKey::Kind::Int, 0, 0, 10'000'000, false};
/// Second worlds completed; each makes ore pay more for good.
inline constexpr FeatureKey WorldRounds{"WorldRounds", FeatureKey::Kind::Int, 0, 0, kCounterMax, false};

inline constexpr std::array<FeatureKey, 4> kAll = {AwayLastSeen, AwayLastSeenCap, AwayCoins, WorldRounds};

}  // namespace feature_keys

}  // namespace game
