#pragma once
// The publisher's custom analytics counters the game sends, one number each (the toolkit adds the
// value to counter "custom_event_" + number). A new counter is one row; numbers stay below 64.

namespace game::analytics {

/// A rewarded view toward the ads-removed state was counted (the value is the running count).
inline constexpr int kRemoveAdsView = 1;
/// Counter 2 is shared by two unrelated events, as the publisher's table has it: ads removed by
/// the last counted view, and the level roulette's multiplied prize claimed.
inline constexpr int kAdsRemoved = 2;
inline constexpr int kRouletteMultiplied = 2;
inline constexpr int kSellX2Started = 3;
inline constexpr int kAutoTapStarted = 4;
inline constexpr int kPackMoneyTaken = 5;
inline constexpr int kPaidSpin = 6;
/// Shop upgrades paid for by a rewarded advertisement, one counter an upgrade.
inline constexpr int kCapacityByAd = 7;
inline constexpr int kSpeedByAd = 8;
inline constexpr int kZoneByAd = 9;
inline constexpr int kPickByAd = 10;
/// A world was completed (sent with the value 10).
inline constexpr int kWorldCompleted = 20;
/// The offers after the roulette started a boost.
inline constexpr int kAutoTapOfferStarted = 27;
inline constexpr int kSellX2OfferStarted = 28;
inline constexpr int kMiniGameByAd = 30;

}  // namespace game::analytics
