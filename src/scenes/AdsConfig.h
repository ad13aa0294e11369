#pragma once
// The publisher toolkit's settings for advertising: ad-unit keys and intervals. Desktop builds
// use placeholder keys that only the local stand-in SDK understands; an empty key turns a
// format off.

#include <string>

namespace game {

struct KVConfig {
  std::string AndroidInterstitial = "local-interstitial";
  std::string AndroidRewarded = "local-rewarded";
  std::string AndroidBanner = "local-banner";
  /// Pre-bidding app id and slot keys; empty leaves pre-bidding off.
  std::string prebidAppId;
  std::string prebidInterstitialSlot;
  std::string prebidRewardedSlot;
  std::string prebidBannerSlot;
  /// Seconds between two interstitials.
  float InterstitialInterval = 60.f;
  /// A rewarded view restarts the interstitial cool-down.
  bool rewardedResetDelay = true;
  bool UseBanners = true;
  bool TransparentBannerBackground = false;
  /// Bit value 4 switches on the mediation SDK's verbose logging.
  int activeLogs = 0;
};

}  // namespace game
