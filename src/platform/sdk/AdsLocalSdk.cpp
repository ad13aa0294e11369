/*
 * Plays the ad flow locally: Load marks a unit as ready, Show uses up that mark and reports the ad
 * as displayed, and closing it reports any reward, then revenue, then hidden. Events fire inside
 * the calls, so handlers run before the call returns. The showing_ flag allows one full-screen ad
 * at a time.
 */
#include "platform/sdk/AdsLocalSdk.h"

#include "platform/core/Log.h"

namespace platform {

const char* AdFormatText(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "INTER";
    case AdFormat::Rewarded:
      return "REWARDED";
    case AdFormat::Banner:
      return "BANNER";
  }
  return "";
}

AdInfo AdsLocalSdk::Info(AdFormat format, const std::string& adUnitId) const {
  AdInfo info;
  info.format = format;
  info.adUnitId = adUnitId;
  info.networkName = "LocalHouseAds";
  info.networkPlacement = "local";
  info.creativeId = "standin";
  info.revenue = kRevenuePerView;
  return info;
}

void AdsLocalSdk::Initialize() {
  if (verbose_) LogDebug("[LocalAds] initialised for user '{}'", userId_);
  initialized.Invoke(AdsSdkConfiguration{countryCode, false});
}

void AdsLocalSdk::Load(AdFormat format, const std::string& adUnitId) {
  ready_.insert({format, adUnitId});
  loaded.Invoke(Info(format, adUnitId));
}

bool AdsLocalSdk::IsReady(AdFormat format, const std::string& adUnitId) const {
  // While an ad is open, no unit counts as ready, even a loaded one.
  return !showing_ && ready_.count({format, adUnitId}) > 0;
}

void AdsLocalSdk::Show(AdFormat format, const std::string& adUnitId) {
  const AdInfo info = Info(format, adUnitId);
  if (!IsReady(format, adUnitId)) {
    displayFailed.Invoke(info);
    return;
  }
  // Erased before any event fires, so a handler that loads the same unit again keeps its new mark.
  ready_.erase({format, adUnitId});
  showing_ = true;
  displayed.Invoke(info);
  // Holds its own copy of the info because it may run long after Show returns; it also uses this
  // object, which must still exist then.
  auto closed = [this, info](bool watchedToEnd) {
    if (!showing_) return;  // a second close of the same ad
    // Cleared before the events, so a handler can show the next loaded ad.
    showing_ = false;
    if (watchedToEnd && info.format == AdFormat::Rewarded) rewardReceived.Invoke(info);
    revenuePaid.Invoke(info);
    hidden.Invoke(info);
  };
  if (present)
    present(format, closed);
  else
    closed(true);
}

void AdsLocalSdk::CreateBanner(const std::string& adUnitId, const std::string& placement) {
  if (verbose_) LogDebug("[LocalAds] banner {} at {}", adUnitId, placement);
  // No banner is drawn on desktop; it loads at once like a filled request.
  AdInfo info = Info(AdFormat::Banner, adUnitId);
  info.placement = placement;
  loaded.Invoke(info);
}

void AdsLocalSdk::SetBannerShown(const std::string&, bool shown) {
  // Just remembered for bannerShown(); the ad unit makes no difference.
  bannerShown_ = shown;
}

void AdsLocalSdk::ShowConsentScreen() {
  if (presentConsent)
    presentConsent();
  else
    LogInfo("[LocalAds] consent screen (no stand-in)");
}

}  // namespace platform
