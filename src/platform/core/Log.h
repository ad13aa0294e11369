#pragma once
// The debug log: one spdlog logger for the whole game, with a capturing sink for tests.

#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The game's logger ("orefall"), writing to stderr. Created on first use.
spdlog::logger& Logger();

template <class... Args>
void LogInfo(fmt::format_string<Args...> f, Args&&... args) {
  Logger().info(f, std::forward<Args>(args)...);
}
template <class... Args>
void LogWarning(fmt::format_string<Args...> f, Args&&... args) {
  Logger().warn(f, std::forward<Args>(args)...);
}
template <class... Args>
void LogError(fmt::format_string<Args...> f, Args&&... args) {
  Logger().error(f, std::forward<Args>(args)...);
}
template <class... Args>
void LogDebug(fmt::format_string<Args...> f, Args&&... args) {
  Logger().debug(f, std::forward<Args>(args)...);
}

/// Sets the minimum level written to stderr (captures always see everything).
void SetLogLevel(spdlog::level::level_enum level);

/// One captured log line.
struct LogLine {
  spdlog::level::level_enum level;
  std::string text;
};

/// While alive, records every log line (tests read it). Nested captures each see all lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// Lines seen so far, oldest first.
  std::vector<LogLine> Lines() const;
  /// True when some line contains `needle`.
  bool Contains(std::string_view needle) const;
  /// Number of lines containing `needle` (any level).
  int Count(std::string_view needle) const;
  /// Number of lines at `level`.
  int CountLevel(spdlog::level::level_enum level) const;
  void Clear();

 private:
  struct Sink;
  std::shared_ptr<Sink> sink_;
};

}  // namespace platform
