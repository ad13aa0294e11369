#pragma once
// The toolkit's analytics manager: the session's custom counters, ad counters and ad records,
// and named events handed to the analytics SDK.

#include <map>
#include <string>
#include <vector>

#include "platform/sdk/AnalyticsSdk.h"

namespace game {

class AnalyticsManager {
 public:
  /// One ad's revenue record.
  struct AdData {
    double revenue = 0.0;
    std::string country_code;
    std::string network_name;
    std::string network_placement;
    std::string placement;
    std::string ad_unit_id;
    std::string creative_id;
  };

  /// What the toolkit collects during one run.
  struct Session {
    std::map<std::string, int> customEvents;
    /// RewardedShow, InterstitialClick, ... by name.
    std::map<std::string, int> adCounters;
    std::vector<AdData> ads_interstitial;
    std::vector<AdData> ads_rewarded;
    std::vector<AdData> ads_banner;
    int gamesStarted = 0;
    int gamesFinished = 0;
    int lastLevel = 0;
  };

  /// Not owned; null sends nothing out (the session still counts).
  platform::AnalyticsSdk* sdk = nullptr;

  /// Adds `value` to the counter "custom_event_<id>"; ids outside 0..63 are refused with an error.
  void AddCustomEvent(int id, int value);
  int CustomEvent(int id) const;

  void RewardedShow() { Count("RewardedShow"); }
  void RewardedClick() { Count("RewardedClick"); }
  void InterstitialShow() { Count("InterstitialShow"); }
  void InterstitialClick() { Count("InterstitialClick"); }
  void BannerShow() { Count("BannerShow"); }
  void BannerClick() { Count("BannerClick"); }

  void GameStarted(int level);
  void GameFinished(bool win, int score);

  void LogEvent(const std::string& name, const std::vector<platform::AnalyticsParam>& params);

  const Session& session() const { return session_; }
  Session& session() { return session_; }

 private:
  void Count(const std::string& name) { ++session_.adCounters[name]; }
  Session session_;
};

}  // namespace game
