#pragma once
// The narrow face of an ad mediation SDK: full-screen and banner formats, their events, the
// consent screen. The game talks to it only through its ad facade.

#include <string>

#include "platform/core/Event.h"

namespace platform {

enum class AdFormat { Interstitial, Rewarded, Banner };

/// The format's name as the mediation platform reports it ("INTER", "REWARDED", "BANNER").
const char* AdFormatText(AdFormat format);

/// What the SDK tells about one ad.
struct AdInfo {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  std::string networkName;
  std::string networkPlacement;
  std::string placement;
  std::string creativeId;
  /// In US dollars.
  double revenue = 0.0;
};

/// Received once the SDK finished initialising.
struct AdsSdkConfiguration {
  std::string countryCode;
  /// The user lives where a consent screen is required.
  bool consentRegion = false;
};

/// Every event arrives on the main thread.
class AdsSdk {
 public:
  virtual ~AdsSdk() = default;

  Event<const AdsSdkConfiguration&> initialized;
  Event<const AdInfo&> loaded;
  Event<const AdInfo&> loadFailed;
  Event<const AdInfo&> displayed;
  Event<const AdInfo&> displayFailed;
  Event<const AdInfo&> rewardReceived;
  Event<const AdInfo&> clicked;
  Event<const AdInfo&> hidden;
  Event<const AdInfo&> revenuePaid;

  /// Sent as "ad_platform" with revenue events.
  virtual std::string PlatformName() const = 0;
  virtual void SetUserId(const std::string& id) = 0;
  virtual void SetVerboseLogging(bool on) = 0;
  /// Starts initialising; `initialized` follows (maybe at once).
  virtual void Initialize() = 0;

  virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
  virtual bool IsReady(AdFormat format, const std::string& adUnitId) const = 0;
  /// Shows a loaded full-screen ad; `displayFailed` when none is loaded.
  virtual void Show(AdFormat format, const std::string& adUnitId) = 0;

  /// A banner at the bottom centre of the screen, hidden until shown.
  virtual void CreateBanner(const std::string& adUnitId, const std::string& placement) = 0;
  virtual void SetBannerShown(const std::string& adUnitId, bool shown) = 0;

  virtual void ShowConsentScreen() = 0;

  /// A local extra parameter of an ad unit (a pre-bid answer), read by its next load.
  virtual void SetLocalExtra(const std::string& /*adUnitId*/, const std::string& /*key*/,
                             const std::string& /*value*/) {}
};

}  // namespace platform
