#pragma once
// An analytics SDK that only remembers what it was sent (tests read it).

#include <string>
#include <vector>

#include "platform/sdk/AnalyticsSdk.h"

namespace platform {

class AnalyticsRecorder : public AnalyticsSdk {
 public:
  struct Entry {
    std::string name;
    std::vector<AnalyticsParam> params;
  };
  std::vector<Entry> events;
  bool collecting = false;

  void CheckDependencies(std::function<void(bool ok)> done) override { done(true); }
  void SetCollectionEnabled(bool on) override { collecting = on; }
  void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override {
    events.push_back({name, params});
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& e : events) n += e.name == name;
    return n;
  }
};

}  // namespace platform
