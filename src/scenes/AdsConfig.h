#pragma once
// The publisher toolkit's settings for advertising. Desktop builds use placeholder keys that only
// the local stand-in SDK understands.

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

}  // namespace game
