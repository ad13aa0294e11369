#pragma once
// The desktop analytics sink: one JSON object per event, appended to a file in the data folder
// (or only to the debug log when there is no file).

#include <atomic>
#include <filesystem>

#include "platform/sdk/AnalyticsSdk.h"

namespace platform {

class AnalyticsJsonLines : public AnalyticsSdk {
 public:
  /// An empty path logs events at debug level only.
  explicit AnalyticsJsonLines(std::filesystem::path file = {}) : file_(std::move(file)) {}

  void CheckDependencies(std::function<void(bool ok)> done) override { done(true); }
  void SetCollectionEnabled(bool on) override { collecting_ = on; }
  void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override;

  /// The line written for an event: {"event":name,"params":{...}} in parameter order.
  static std::string Line(const std::string& name, const std::vector<AnalyticsParam>& params);

 private:
  std::filesystem::path file_;
  std::atomic<bool> collecting_{false};
};

}  // namespace platform
