#pragma once
// A small scene for the ad tests: the toolkit's manager with a recording analytics SDK, the ad
// facade over a scripted ad SDK, and optionally the balance.

#include <map>
#include <string>
#include <vector>

#include "balance/BalanceController.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/AnalyticsRecorder.h"
#include "publisher/AdsConfig.h"
#include "publisher/AdsManager.h"
#include "publisher/KVManager.h"
#include "support/SceneFixture.h"

namespace adstest {

/// An ad SDK the test drives: what is ready, what was shown, how the shown ad closes.
class ScriptedAdsSdk : public platform::AdsSdk {
 public:
  /// Loads fill at once unless set false.
  bool fillOnLoad = true;
  std::map<platform::AdFormat, bool> readyByFormat;
  std::map<platform::AdFormat, int> loads;
  std::vector<platform::AdFormat> shows;
  bool bannerShown = false;
  bool bannerCreated = false;
  platform::AdsSdkConfiguration configuration{"DE", false};

  std::string PlatformName() const override { return "Scripted"; }
  void SetUserId(const std::string&) override {}
  void SetVerboseLogging(bool) override {}
  void Initialize() override { initialized.Invoke(configuration); }
  void Load(platform::AdFormat f, const std::string& unit) override {
    ++loads[f];
    if (fillOnLoad) {
      readyByFormat[f] = true;
      loaded.Invoke(Info(f, unit));
    } else {
      loadFailed.Invoke(Info(f, unit));
    }
  }
  bool IsReady(platform::AdFormat f, const std::string&) const override {
    auto it = readyByFormat.find(f);
    return it != readyByFormat.end() && it->second;
  }
  void Show(platform::AdFormat f, const std::string& unit) override {
    shows.push_back(f);
    if (!IsReady(f, unit)) {
      displayFailed.Invoke(Info(f, unit));
      return;
    }
    readyByFormat[f] = false;
    showing_ = Info(f, unit);
    displayed.Invoke(showing_);
  }
  void CreateBanner(const std::string&, const std::string&) override { bannerCreated = true; }
  void SetBannerShown(const std::string&, bool shown) override { bannerShown = shown; }
  void ShowConsentScreen() override { ++consentScreens; }
  void SetLocalExtra(const std::string& unit, const std::string& key, const std::string& value) override {
    extras.push_back(unit + "|" + key + "|" + value);
  }
  std::vector<std::string> extras;
  int consentScreens = 0;

  /// Closes the ad on screen, watched to the end or not.
  void Close(bool watchedToEnd) {
    if (watchedToEnd && showing_.format == platform::AdFormat::Rewarded) rewardReceived.Invoke(showing_);
    hidden.Invoke(showing_);
  }
  void PayRevenue(platform::AdFormat f, double revenue, const std::string& network = "NetA") {
    platform::AdInfo info = Info(f, "unit");
    info.revenue = revenue;
    info.networkName = network;
    revenuePaid.Invoke(info);
  }

 private:
  static platform::AdInfo Info(platform::AdFormat f, const std::string& unit) {
    platform::AdInfo info;
    info.format = f;
    info.adUnitId = unit;
    info.networkName = "NetA";
    return info;
  }
  platform::AdInfo showing_;
};

/// A pre-bidding SDK whose answers the test gives.
class ScriptedPrebid : public platform::AdsPrebidSdk {
 public:
  struct Request {
    std::string slot;
    int width, height;
    std::function<void(const platform::PrebidResult&)> done;
  };
  std::vector<Request> requests;
  std::string appId;
  int disposed = 0;
  void Initialize(const std::string& id, const std::string&, bool) override { appId = id; }
  void RequestVideo(const std::string& slot, int w, int h,
                    std::function<void(const platform::PrebidResult&)> done) override {
    requests.push_back({slot, w, h, std::move(done)});
  }
  void RequestBanner(const std::string& slot, int w, int h,
                     std::function<void(const platform::PrebidResult&)> done) override {
    requests.push_back({slot, w, h, std::move(done)});
  }
  void DisposeBanner() override { ++disposed; }
};

struct AdsWorld : testsupport::SceneFixture {
  // The scene goes first: its components unsubscribe from the SDKs below.
  ~AdsWorld() override { engine.scenes.UnloadAll(); }

  ScriptedAdsSdk ads;
  ScriptedPrebid prebid;
  platform::AnalyticsRecorder analytics;
  game::KVManager* kv = nullptr;
  game::AdsManager* manager = nullptr;
  game::BalanceController* balance = nullptr;

  /// Builds the toolkit and the facade; `edit` changes the facade's settings before it wakes.
  template <class F>
  void BuildAds(F&& edit, bool withBalance = true) {
    Build([&](platform::Scene&) {
      kv = Create("KV")->AddComponent<game::KVManager>();
      kv->analyticsSdk = &analytics;
      if (withBalance) balance = Create("Balance")->AddComponent<game::BalanceController>();
      manager = Create("Ads")->AddComponent<game::AdsManager>();
      manager->config = game::kAdsConfig;
      manager->sdk = &ads;
      manager->prebid = &prebid;
      edit(*manager);
    });
    Step();
  }
  void BuildAds() {
    BuildAds([](game::AdsManager&) {});
  }
};

}  // namespace adstest
