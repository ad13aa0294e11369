#pragma once
// The ad facade: the one place that talks to the ad SDK. It freezes the game while an ad covers
// the screen, spaces interstitials apart on real time, reloads failed ads, and reports ad revenue.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneCheck.h"
#include "platform/sdk/AdsPrebidSdk.h"
#include "platform/sdk/AdsSdk.h"
#include "publisher/KVConfig.h"

namespace game {

class AdsManager : public platform::Component {
 public:
  static inline AdsManager* Instance = nullptr;

  enum class BooleanOverride { NoOverride = 0, True = 1, False = 2 };

  /// Revenue below this is held back and added to the next one of the same key.
  static constexpr double kMinReportedRevenue = 0.0001;
  static constexpr float kReloadDelay = 2.f;

  void DeclareRequired(platform::RequiredRefs& r) const override { OREFALL_NEEDS(r, privacyUrl, openUrl); }
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Set before the scene wakes.
  KVConfig config;
  /// The SDK (not owned); when null at wake, `ownedSdk` is used.
  platform::AdsSdk* sdk = nullptr;
  std::unique_ptr<platform::AdsSdk> ownedSdk;
  /// The pre-bidding SDK (not owned); when null at wake, `ownedPrebid` is used (may be null too).
  platform::AdsPrebidSdk* prebid = nullptr;
  std::unique_ptr<platform::AdsPrebidSdk> ownedPrebid;
  /// The local extra keys under which the mediation SDK reads a pre-bid answer.
  static constexpr const char* kPrebidResponseKey = "prebid_response";
  static constexpr const char* kPrebidErrorKey = "prebid_error";
  /// The privacy-policy page shown outside the consent region (the scene sets the game's one),
  /// asked at each press: it follows the language shown.
  std::function<std::string()> privacyUrl;
  /// Opens an address in the system browser (unset at wake: platform::OpenInBrowser).
  std::function<void(const std::string& url)> openUrl;

  // Scene data.
  platform::Ref<platform::GameObject> iInterstitial;
  platform::Ref<platform::Image> iBanner;

  bool rewardedVisible = false;
  bool interstitialVisible = false;
  std::function<void(bool)> aRewarded;
  std::function<void()> aInterstitial;
  float delayInterstitialOverride = -1.f;
  BooleanOverride rewardedResetDelayOverride = BooleanOverride::NoOverride;
  bool isInterstitialFirstLoad = true;
  bool isRewardedFirstLoad = true;
  bool isConsentFlowShown = false;
  int consentFlowStatus = 0;

  /// The SDK finished initialising (the boosts re-apply the ads-removed state here).
  platform::Event<> sdkInitialized;

  /// Calls `callback` once: true when the reward was earned, false when the ad was closed early
  /// or (at once) when none is ready. Returns whether an ad was shown.
  bool ShowRewarded(std::function<void(bool)> callback);
  bool IsRewardedAdReady() const;
  bool IsRewardBasedVideo() const { return IsRewardedAdReady(); }
  /// Shows an interstitial when the gate is open (`force` ignores the cool-down), `delay` seconds
  /// of game time later when > 0. A closed gate runs `action` at once and arms the next request.
  bool ShowInterstitial(std::function<void()> action, float delay = -1.f, bool force = false);
  bool IsInterstitial(bool ignoreDelay) const;
  void HideBanner(bool hide);
  void TimeScaleOff();
  void TimeScaleOn();
  void DisplayGDPR();
  bool IsInterstitialOrRewardedVisible() const { return rewardedVisible || interstitialVisible; }
  std::string GetAppTrackingStatus() const { return {}; }
  float delayInterstitial() const { return _delayInterstitial; }
  BooleanOverride bannerTransparencyOverride() const { return _bannerTransparencyOverride; }
  void SetBannerTransparencyOverride(BooleanOverride value);
  float GetInterstitialDelay() const;

  bool isEnableRewarded() const { return _isEnableRewarded; }
  bool isEnableInterstitial() const { return _isEnableInterstitial; }
  bool isEnableBanner() const { return _isEnableBanner; }
  bool bannerHidden() const { return _bannerHide; }
  bool canDisplayInterstitial() const { return _canDisplayInterstitial; }
  const std::map<std::string, double>& pendingRevenues() const { return _tooSmallRevenuesRR; }

  void LoadInterstitial();
  void LoadRewardedAd();

 private:
  platform::AdsSdk* Sdk() const { return sdk ? sdk : ownedSdk.get(); }
  platform::AdsPrebidSdk* Prebid() const { return prebid ? prebid : ownedPrebid.get(); }
  /// Loads a full-screen format, the first time through a pre-bid when its slot is set.
  void LoadFormat(platform::AdFormat format, const std::string& adUnitId, const std::string& slot,
                  bool& firstLoad);
  void CreateBanner();
  void Subscribe();
  void OnSdkInitialized(const platform::AdsSdkConfiguration& configuration);
  void SetUpBanner();
  void SetUpInterstitial();
  void SetUpRewarded();
  void _ShowInterstitial();
  void OnDisplayed(const platform::AdInfo& info);
  void OnHidden(const platform::AdInfo& info);
  void OnRevenuePaid(const platform::AdInfo& info);
  void ApplyBannerTransparency();
  bool ResetsDelayAfterRewarded() const;

  float _delayInterstitial = 0.f;
  BooleanOverride _bannerTransparencyOverride = BooleanOverride::NoOverride;
  bool _isEnableRewarded = false;
  bool _isEnableInterstitial = false;
  bool _isEnableBanner = false;
  bool _bannerHide = true;
  bool _canDisplayInterstitial = false;
  bool _finishRewarded = false;
  bool _initialized = false;
  platform::AdsSdkConfiguration _sdkConfiguration;
  std::map<std::string, double> _tooSmallRevenuesRR;
  std::vector<std::pair<platform::Event<const platform::AdInfo&>*, uint64_t>> subscriptions_;
  uint64_t initSubscription_ = 0;
};

}  // namespace game
