/*
 * Runs banner, interstitial and rewarded ads over an ad SDK and passes their events to analytics.
 * Awake starts the SDK; its answer, in OnSdkInitialized, hooks up the other events and starts the
 * first loads. A show call only asks for an ad: the displayed event pauses the game, and the
 * hidden event resumes it, loads the next ad and runs the stored callback. A cool-down spaces the
 * interstitials, and revenue too small to report is summed until it is large enough.
 */
#include "publisher/AdsManager.h"

#include "base/RefUse.h"
#include "base/RunStats.h"
#include "platform/Engine.h"
#include "platform/core/Browser.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "publisher/KVManager.h"

namespace game {

using platform::AdFormat;
using platform::AdInfo;

namespace {

// Null while no KVManager exists, so callers test the result each time and go on without
// analytics.
AnalyticsManager* Analytics() {
  return KVManager::instance ? KVManager::instance->analyticsManager : nullptr;
}
KVDataManager* Data() {
  return KVManager::instance ? KVManager::instance->dataManager : nullptr;
}

}  // namespace

void AdsManager::Awake() {
  Instance = this;
  // Keeps an opener that was set before Awake.
  if (!openUrl) openUrl = [](const std::string& url) { platform::OpenInBrowser(url); };
  if (KVManager::instance) KVManager::instance->adsManager = this;
  if (platform::Image* b = iBanner.Get()) b->gameObject()->SetActive(false);
  SetShown(iInterstitial, false);

  // Without a single ad unit the SDK is never started; the _isEnable flags are then not set and
  // the load calls return early.
  if (config.AndroidInterstitial.empty() && config.AndroidRewarded.empty() && config.AndroidBanner.empty()) {
    platform::LogWarning("[Ads] not init");
    return;
  }
  platform::AdsSdk* s = Sdk();
  if (!s) {
    platform::LogWarning("[Ads] no ad SDK");
    return;
  }
  if (!config.prebidAppId.empty())
    if (platform::AdsPrebidSdk* p = Prebid()) p->Initialize(config.prebidAppId, s->PlatformName(), true);
  // Subscribed before Initialize below, so an answer that comes during that call is not missed.
  initSubscription_ =
      s->initialized.Add([this](const platform::AdsSdkConfiguration& c) { OnSdkInitialized(c); });
  s->SetUserId("desktop-" + std::to_string(platform::Engine::Get().random.Range(0, 1 << 30)));
  // Only the bit of value 4 counts here: 6 turns verbose logging on, 3 leaves it off.
  s->SetVerboseLogging((config.activeLogs & 4) != 0);
  s->Initialize();
}

void AdsManager::OnDestroy() {
  // The handlers capture this object, so they must be gone before it is. The stored event pointers
  // lead into the SDK and are followed only while it exists.
  if (platform::AdsSdk* s = Sdk()) {
    s->initialized.Remove(initSubscription_);
    for (auto& [event, id] : subscriptions_) event->Remove(id);
  }
  subscriptions_.clear();
  if (KVManager::instance && KVManager::instance->adsManager == this)
    KVManager::instance->adsManager = nullptr;
  if (Instance == this) Instance = nullptr;
}

void AdsManager::Update() {
  // Real time: the cool-down also runs while an ad or a panel has frozen the game.
  if (_delayInterstitial > 0.f) _delayInterstitial -= platform::Engine::Get().time.unscaledDeltaTime;
}

void AdsManager::Subscribe() {
  platform::AdsSdk* s = Sdk();
  // Keeps each event's address with its subscription id, which is what OnDestroy needs to undo it.
  auto on = [this](platform::Event<const AdInfo&>& event, std::function<void(const AdInfo&)> fn) {
    subscriptions_.push_back({&event, event.Add(std::move(fn))});
  };
  on(s->loadFailed, [this](const AdInfo& info) {
    // Game time: no retries pile up while the game is frozen.
    if (info.format == AdFormat::Interstitial) Invoke(kReloadDelay, [this] { LoadInterstitial(); });
    if (info.format == AdFormat::Rewarded) Invoke(kReloadDelay, [this] { LoadRewardedAd(); });
  });
  // Unlike a failed load, a failed display asks for another ad at once, without kReloadDelay.
  on(s->displayFailed, [this](const AdInfo& info) {
    if (info.format == AdFormat::Interstitial) LoadInterstitial();
    if (info.format == AdFormat::Rewarded) LoadRewardedAd();
  });
  on(s->displayed, [this](const AdInfo& info) { OnDisplayed(info); });
  on(s->rewardReceived, [this](const AdInfo& info) {
    // Only noted here; OnHidden hands the result to the caller once the ad has closed.
    if (info.format == AdFormat::Rewarded) _finishRewarded = true;
  });
  on(s->clicked, [](const AdInfo& info) {
    AnalyticsManager* a = Analytics();
    if (!a) return;
    if (info.format == AdFormat::Interstitial) a->InterstitialClick();
    if (info.format == AdFormat::Rewarded) a->RewardedClick();
    if (info.format == AdFormat::Banner) a->BannerClick();
  });
  // Banners are counted when they load, since OnDisplayed ignores them.
  on(s->loaded, [](const AdInfo& info) {
    if (info.format == AdFormat::Banner)
      if (AnalyticsManager* a = Analytics()) a->BannerShow();
  });
  on(s->hidden, [this](const AdInfo& info) { OnHidden(info); });
  on(s->revenuePaid, [this](const AdInfo& info) { OnRevenuePaid(info); });
}

void AdsManager::OnSdkInitialized(const platform::AdsSdkConfiguration& configuration) {
  // A second answer would subscribe every handler again, and each ad would then be counted twice.
  if (_initialized) return;
  _initialized = true;
  _sdkConfiguration = configuration;
  // Read before Subscribe: the first payment must add to the saved sums, or storing it would
  // overwrite them.
  _tooSmallRevenuesRR = Data() ? Data()->GetDivArodRevenue() : std::map<std::string, double>{};
  Subscribe();
  if (config.UseBanners) SetUpBanner();
  SetUpInterstitial();
  SetUpRewarded();
  sdkInitialized.Invoke();
}

void AdsManager::SetUpBanner() {
  ApplyBannerTransparency();
  if (config.AndroidBanner.empty()) return;
  // Must be set before HideBanner, which does nothing but warn while the banner is not enabled.
  _isEnableBanner = true;
  CreateBanner();
  HideBanner(false);
}

void AdsManager::SetUpInterstitial() {
  if (config.AndroidInterstitial.empty()) return;
  _isEnableInterstitial = true;
  // The cool-down starts full, so a run does not open with an interstitial unless the caller
  // ignores the delay.
  _delayInterstitial = GetInterstitialDelay();
  LoadInterstitial();
}

void AdsManager::SetUpRewarded() {
  if (config.AndroidRewarded.empty()) return;
  _isEnableRewarded = true;
  LoadRewardedAd();
}

void AdsManager::CreateBanner() {
  platform::AdsPrebidSdk* p = Prebid();
  if (config.prebidBannerSlot.empty() || !p) {
    Sdk()->CreateBanner(config.AndroidBanner, "MY_BANNER_PLACEMENT");
    return;
  }
  p->DisposeBanner();
  // The reply may come after this object is destroyed, so the callback holds a Ref and tests it
  // instead of capturing this.
  platform::Ref<AdsManager> self(this);
  p->RequestBanner(config.prebidBannerSlot, 320, 50, [self](const platform::PrebidResult& r) {
    AdsManager* m = self.Get();
    if (!m || !m->Sdk()) return;
    m->Sdk()->SetLocalExtra(m->config.AndroidBanner, r.ok ? kPrebidResponseKey : kPrebidErrorKey, r.payload);
    m->Sdk()->CreateBanner(m->config.AndroidBanner, "MY_BANNER_PLACEMENT");
  });
}

// Only the first load of a format asks for a bid; later ones go straight to the SDK. firstLoad
// refers to the caller's member and stays true while there is no slot or no Prebid.
void AdsManager::LoadFormat(AdFormat format, const std::string& adUnitId, const std::string& slot,
                            bool& firstLoad) {
  platform::AdsPrebidSdk* p = Prebid();
  if (!firstLoad || slot.empty() || !p) {
    Sdk()->Load(format, adUnitId);
    return;
  }
  firstLoad = false;
  // A failed bid never blocks: its error goes to the mediation SDK and the load goes on.
  platform::Ref<AdsManager> self(this);
  // The unit id is captured by value because the reply can outlive this call.
  p->RequestVideo(slot, 320, 480, [self, format, adUnitId](const platform::PrebidResult& r) {
    AdsManager* m = self.Get();
    if (!m || !m->Sdk()) return;
    m->Sdk()->SetLocalExtra(adUnitId, r.ok ? kPrebidResponseKey : kPrebidErrorKey, r.payload);
    m->Sdk()->Load(format, adUnitId);
  });
}

void AdsManager::LoadInterstitial() {
  if (!_isEnableInterstitial) return;
  LoadFormat(AdFormat::Interstitial, config.AndroidInterstitial, config.prebidInterstitialSlot,
             isInterstitialFirstLoad);
}

void AdsManager::LoadRewardedAd() {
  if (!_isEnableRewarded) return;
  LoadFormat(AdFormat::Rewarded, config.AndroidRewarded, config.prebidRewardedSlot, isRewardedFirstLoad);
}

bool AdsManager::IsRewardedAdReady() const {
  return _isEnableRewarded && Sdk() && Sdk()->IsReady(AdFormat::Rewarded, config.AndroidRewarded);
}

// True means the ad was requested, and the callback runs from OnHidden. False means the callback
// has already run with false.
bool AdsManager::ShowRewarded(std::function<void(bool)> callback) {
  aRewarded = std::move(callback);
  if (IsRewardedAdReady()) {
    // Cleared before showing, so a reward earned by an earlier ad cannot count for this one.
    _finishRewarded = false;
    Sdk()->Show(AdFormat::Rewarded, config.AndroidRewarded);
    return true;
  }
  if (aRewarded) aRewarded(false);
  return false;
}

// ignoreDelay skips the cool-down alone; the ad must still be enabled, armed and loaded.
bool AdsManager::IsInterstitial(bool ignoreDelay) const {
  return _canDisplayInterstitial && _isEnableInterstitial && (_delayInterstitial <= 0.f || ignoreDelay) &&
         Sdk() && Sdk()->IsReady(AdFormat::Interstitial, config.AndroidInterstitial);
}

// A negative override means the configured interval. Zero is a real override: no wait at all.
float AdsManager::GetInterstitialDelay() const {
  return delayInterstitialOverride >= 0.f ? delayInterstitialOverride : config.InterstitialInterval;
}

// The action runs either way: at once when no ad can show, otherwise from OnHidden after the ad
// closes. With a delay of 2, iInterstitial is shown first and the ad follows two seconds later.
bool AdsManager::ShowInterstitial(std::function<void()> action, float delay, bool force) {
  if (!IsInterstitial(force)) {
    // The first request of a run only arms the following ones.
    _canDisplayInterstitial = true;
    if (action) action();
    return false;
  }
  SetShown(iInterstitial, delay >= 0.f);
  aInterstitial = std::move(action);
  if (delay <= 0.f)
    _ShowInterstitial();
  else
    Invoke(delay, [this] { _ShowInterstitial(); });
  return true;
}

void AdsManager::_ShowInterstitial() {
  Sdk()->Show(AdFormat::Interstitial, config.AndroidInterstitial);
}

void AdsManager::OnDisplayed(const AdInfo& info) {
  // A banner leaves the game running, so it takes no pause and sets no visible flag.
  if (info.format == AdFormat::Banner) return;
  const bool rewarded = info.format == AdFormat::Rewarded;
  (rewarded ? rewardedVisible : interstitialVisible) = true;
  TimeScaleOff();
  if (AnalyticsManager* a = Analytics()) rewarded ? a->RewardedShow() : a->InterstitialShow();
  if (KVDataManager* d = Data()) rewarded ? d->IncrementRewardedsNb() : d->IncrementInterstitialsNb();
}

void AdsManager::OnHidden(const AdInfo& info) {
  if (info.format == AdFormat::Rewarded) {
    rewardedVisible = false;
    // The pause is released before the callback runs, so the callback is not held up by this ad's
    // own hold.
    TimeScaleOn();
    LoadRewardedAd();
    // Copied first: the callback may ask for the next ad.
    auto callback = aRewarded;
    if (_finishRewarded) ++RunStats::Get().adsRewarded;
    if (callback) callback(_finishRewarded);
    if (ResetsDelayAfterRewarded()) _delayInterstitial = GetInterstitialDelay();
  } else if (info.format == AdFormat::Interstitial) {
    interstitialVisible = false;
    TimeScaleOn();
    LoadInterstitial();
    SetShown(iInterstitial, false);
    auto action = aInterstitial;
    if (action) action();
    // Restarted at closing, so the interval runs from the end of one ad, not from its request.
    _delayInterstitial = GetInterstitialDelay();
  }
}

// The override wins in both directions; when it is neither True nor False, the configured value
// stands.
bool AdsManager::ResetsDelayAfterRewarded() const {
  if (config.rewardedResetDelay) return rewardedResetDelayOverride != BooleanOverride::False;
  return rewardedResetDelayOverride == BooleanOverride::True;
}

void AdsManager::TimeScaleOff() {
  // A hold, not a saved scale: a panel that closes under the advertisement must not have its
  // pause brought back when the advertisement closes.
  platform::Engine::Get().time.HoldPause(this);
}

// Releases the hold taken under the same key, this object; holds taken by others are left alone.
void AdsManager::TimeScaleOn() {
  platform::Engine::Get().time.ReleasePause(this);
}

void AdsManager::HideBanner(bool hide) {
  if (!_isEnableBanner) {
    platform::LogWarning("[Ads] not init");
    return;
  }
  _bannerHide = hide;
  Sdk()->SetBannerShown(config.AndroidBanner, !hide);
  // The image behind the banner follows it, so no empty strip stays on screen.
  if (platform::Image* b = iBanner.Get()) b->gameObject()->SetActive(!hide);
}

void AdsManager::SetBannerTransparencyOverride(BooleanOverride value) {
  _bannerTransparencyOverride = value;
  ApplyBannerTransparency();
}

void AdsManager::ApplyBannerTransparency() {
  bool transparent = config.TransparentBannerBackground;
  if (_bannerTransparencyOverride == BooleanOverride::True) transparent = true;
  if (_bannerTransparencyOverride == BooleanOverride::False) transparent = false;
  if (platform::Image* b = iBanner.Get())
    b->color = transparent ? platform::Color{0, 0, 0, 0} : platform::Color{1, 1, 1, 1};
}

void AdsManager::OnRevenuePaid(const AdInfo& info) {
  // Every payment goes into the session's list, even one too small for the event below.
  if (AnalyticsManager* a = Analytics()) {
    AnalyticsManager::AdData record{info.revenue,     _sdkConfiguration.countryCode,
                                    info.networkName, info.networkPlacement,
                                    info.placement,   info.adUnitId,
                                    info.creativeId};
    auto& s = a->session();
    (info.format == AdFormat::Interstitial ? s.ads_interstitial
     : info.format == AdFormat::Rewarded   ? s.ads_rewarded
                                           : s.ads_banner)
        .push_back(record);
  }

  const std::string format = platform::AdFormatText(info.format);
  // Small sums are kept apart by format, network and country, so one event never mixes them.
  const std::string key = format + info.networkName + _sdkConfiguration.countryCode;
  double value = info.revenue;
  auto it = _tooSmallRevenuesRR.find(key);
  if (it != _tooSmallRevenuesRR.end()) value += it->second;
  // With payments of 0.4 of the minimum, the first two are stored as 0.4 and 0.8; the third makes
  // 1.2 and is reported as one event with the whole sum.
  if (value < kMinReportedRevenue) {
    _tooSmallRevenuesRR[key] = value;
    if (KVDataManager* d = Data()) d->SetDivArodRevenue(_tooSmallRevenuesRR);
    return;
  }
  // Removed once reported, or the next payment would add the same money again; the shortened map
  // is saved below.
  if (it != _tooSmallRevenuesRR.end()) _tooSmallRevenuesRR.erase(it);
  if (AnalyticsManager* a = Analytics())
    a->LogEvent("ad_impression", {{"ad_platform", Sdk()->PlatformName()},
                                  {"ad_source", info.networkName},
                                  {"ad_unit_name", info.adUnitId},
                                  {"ad_format", format},
                                  {"value", value},
                                  {"currency", std::string("USD")}});
  if (KVDataManager* d = Data()) d->SetDivArodRevenue(_tooSmallRevenuesRR);
}

// Inside the consent region the SDK shows its own screen; elsewhere the privacy page opens through
// openUrl.
void AdsManager::DisplayGDPR() {
  if (!_sdkConfiguration.consentRegion) {
    const std::string url = privacyUrl ? privacyUrl() : std::string();
    if (url.empty())
      platform::LogError("[Ads] no privacy-policy address set");
    else if (openUrl)
      openUrl(url);
    return;
  }
  if (platform::AdsSdk* s = Sdk()) s->ShowConsentScreen();
}

}  // namespace game
