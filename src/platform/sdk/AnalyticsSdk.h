#pragma once
// The narrow face of an analytics SDK: named events with typed parameters.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

struct AnalyticsParam {
  std::string name;
  std::variant<std::string, double, int64_t> value;
};

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  /// Checks (and fixes) what the SDK needs; `done` may run on another thread.
  virtual void CheckDependencies(std::function<void(bool ok)> done) = 0;
  /// Events before collection is enabled are dropped.
  virtual void SetCollectionEnabled(bool on) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) = 0;
};

}  // namespace platform
