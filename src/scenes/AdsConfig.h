#pragma once
// The publisher toolkit's settings: its ad units and intervals (desktop builds use placeholder keys
// that only the local stand-in SDK understands), its version and the publisher's addresses.

#include <string_view>

#include "ads/KVConfig.h"

namespace game {

inline const KVConfig kAdsConfig = [] {
  KVConfig c;
  c.AndroidInterstitial = "local-interstitial";
  c.AndroidRewarded = "local-rewarded";
  c.AndroidBanner = "local-banner";
  c.InterstitialInterval = 60.f;
  c.rewardedResetDelay = true;
  c.UseBanners = true;
  return c;
}();

namespace layout {

// The publisher's privacy-policy page, opened in the system browser outside the consent region.
// Placeholder until the publisher gives its own address.
inline constexpr std::string_view kPrivacyPolicyUrl = "https://example.com/privacy";
/// The publisher toolkit's version, shown after the game's on the settings panel.
inline constexpr std::string_view kToolkitVersion = "1.0.0";

}  // namespace layout

}  // namespace game
