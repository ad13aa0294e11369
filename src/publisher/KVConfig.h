#pragma once
// The ad facade's settings: ad-unit keys and intervals. The values come from the scene builder;
// an empty key turns a format off.

#include <string>

namespace game {

struct KVConfig {
  std::string AndroidInterstitial;
  std::string AndroidRewarded;
  std::string AndroidBanner;
  /// Pre-bidding app id and slot keys; empty leaves pre-bidding off.
  std::string prebidAppId;
  std::string prebidInterstitialSlot;
  std::string prebidRewardedSlot;
  std::string prebidBannerSlot;
  /// Seconds between two interstitials.
  float InterstitialInterval = 0.f;
  /// A rewarded view restarts the interstitial cool-down.
  bool rewardedResetDelay = false;
  bool UseBanners = false;
  bool TransparentBannerBackground = false;
  /// Bit value 4 switches on the mediation SDK's verbose logging.
  int activeLogs = 0;
};

}  // namespace game
