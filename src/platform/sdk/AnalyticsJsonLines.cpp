#include "platform/sdk/AnalyticsJsonLines.h"

#include <fstream>
#include <set>
#include <string>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace platform {

std::string AnalyticsJsonLines::Line(const std::string& name, const std::vector<AnalyticsParam>& params) {
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  // Each value keeps its own type: an int64_t 3 prints as 3, a double 3 as 3.0. A repeated name
  // overwrites the earlier value.
  for (const auto& param : params) std::visit([&](const auto& v) { p[param.name] = v; }, param.value);
  nlohmann::ordered_json j;
  j["event"] = name;
  j["params"] = std::move(p);
  return j.dump();
}

void AnalyticsJsonLines::LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) {
  if (!collecting_) return;
  const std::string line = Line(name, params);
  LogDebug("[Analytics] {}", line);
  if (file_.empty()) return;
  // A data folder deleted under the game fails every event, in every sink made for the file as
  // scenes load again; one line says so until the file takes events again.
  static std::set<std::string> failing;
  std::ofstream out(file_, std::ios::app);
  if (!out) {
    if (failing.insert(file_.string()).second)
      LogWarning("[Analytics] cannot append to {}; events are not written until it can be", file_.string());
    return;
  }
  failing.erase(file_.string());
  out << line << '\n';
}

}  // namespace platform
