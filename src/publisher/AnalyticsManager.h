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

  /// Sends the event, or keeps it until collection is switched on (the SDK drops events before).
  void LogEvent(const std::string& name, const std::vector<platform::AnalyticsParam>& params);
  /// Collection is on (the SDK's dependency check answered): the kept events go out in order.
  void OnCollectionEnabled();
  bool collecting() const { return collecting_; }

  const Session& session() const { return session_; }
  Session& session() { return session_; }

 private:
  void Count(const std::string& name) { ++session_.adCounters[name]; }
  Session session_;
  bool collecting_ = false;
  struct Pending {
    std::string name;
    std::vector<platform::AnalyticsParam> params;
  };
  std::vector<Pending> pending_;
  /// More than this many kept events is a stuck SDK: the oldest are dropped with a log line.
  static constexpr size_t kMaxPending = 256;
};

}  // namespace game
