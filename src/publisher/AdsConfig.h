#pragma once
// The publisher toolkit's settings: its ad units and intervals (desktop builds use placeholder keys
// that only the local stand-in SDK understands), its version and the privacy page.

#include <string_view>

#include "publisher/KVConfig.h"

namespace game {

inline const KVConfig kAdsConfig = [] {
  KVConfig c;
  c.AndroidInterstitial = "local-interstitial";
  c.AndroidRewarded = "local-rewarded";
  c.AndroidBanner = "local-banner";
  // At least 150 s between interstitials. Casual market games space them two to three minutes
  // apart; ours wait for the view's next return from the sell area after the cool-down ends, so
  // 150 s gives one every 3.3-3.5 minutes of play (17-18 an hour of autoplay), where 60 s gave one
  // every 100-113 s (34 an hour), often right after the last.
  c.InterstitialInterval = 150.f;
  c.rewardedResetDelay = true;
  c.UseBanners = true;
  return c;
}();

namespace layout {

// The game's own privacy page (what stays on the device, what the analytics file holds), shipped
// in its files and opened in the system browser outside the consent region: under the assets.
inline constexpr std::string_view kPrivacyPage = "privacy/index.html";
/// The publisher toolkit's version, shown after the game's on the settings panel.
inline constexpr std::string_view kToolkitVersion = "1.0.0";

}  // namespace layout

}  // namespace game
