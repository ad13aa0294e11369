#pragma once
// The desktop stand-in for the mediation SDK: every ad is always loaded; a full-screen ad is
// presented by whatever the game hooks in (a panel with a countdown) and reports like the real SDK.

#include <functional>
#include <set>
#include <string>

#include "platform/sdk/AdsSdk.h"

namespace platform {

class AdsLocalSdk : public AdsSdk {
 public:
  /// Revenue reported per view: small enough that the facade collects a few before reporting.
  static constexpr double kRevenuePerView = 0.00004;

  /// Presents a full-screen ad and calls `closed(watchedToEnd)` when it goes away. Unset: every
  /// ad counts as watched at once.
  std::function<void(AdFormat format, std::function<void(bool watchedToEnd)> closed)> present;
  /// Opens the consent screen's stand-in (unset: logs).
  std::function<void()> presentConsent;
  std::string countryCode = "XX";

  std::string PlatformName() const override { return "Local"; }
  void SetUserId(const std::string& id) override { userId_ = id; }
  void SetVerboseLogging(bool on) override { verbose_ = on; }
  void Initialize() override;
  void Load(AdFormat format, const std::string& adUnitId) override;
  bool IsReady(AdFormat format, const std::string& adUnitId) const override;
  void Show(AdFormat format, const std::string& adUnitId) override;
  void CreateBanner(const std::string& adUnitId, const std::string& placement) override;
  void SetBannerShown(const std::string& adUnitId, bool shown) override;
  void ShowConsentScreen() override;

  bool bannerShown() const { return bannerShown_; }

 private:
  AdInfo Info(AdFormat format, const std::string& adUnitId) const;
  std::set<std::pair<AdFormat, std::string>> ready_;
  std::string userId_;
  bool verbose_ = false;
  bool showing_ = false;
  bool bannerShown_ = false;
};

}  // namespace platform
