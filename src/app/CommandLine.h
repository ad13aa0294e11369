#pragma once
// The command line of the game (tools and tests rely on it).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "platform/core/Clock.h"

namespace game {

struct AppOptions {
  bool headless = false;
  /// Game seconds to run; headless needs it, a window closes itself after it when given.
  std::optional<double> seconds;
  bool autoplay = false;
  /// `--autoplay=ads`: the autoplayer also watches every rewarded advertisement it is offered.
  bool autoplayAds = false;
  /// `--size WxH`: the window, or the headless screen and its screenshots, in pixels.
  std::optional<std::pair<int, int>> size;
  /// Empty: the platform's per-user data folder.
  std::string dataDir;
  std::optional<uint64_t> seed;
  std::string screenshot;
  /// "main" or "gallery".
  std::string scene = "main";
  /// Dev: a CSV of the run's progress events (written by report runs).
  std::string eventsFile;
  /// Balance report: the folder it is written to; empty when no report is asked for.
  std::string reportDir;
  int reportRuns = 8;
  double reportHours = 3.0;
  /// Report runs played side by side; nullopt: one per core, leaving one for the machine.
  std::optional<int> reportJobs;
  /// A README scene to reach before the screenshot (ScreenPose::Names()); empty: none.
  std::string pose;
  /// `--input FILE`: a script of timed presses, moves, releases and keys (InputScript); empty: none.
  std::string inputFile;
  /// Dev: the headless clock starts at this local time instead of the machine's (the report's
  /// short sessions with time between them).
  std::optional<platform::DateTime> startTime;
  /// `--lang CODE`: the language of this run, a shipped catalogue's code ("de", "pt_BR");
  /// empty: the saved one, else the system's.
  std::string lang;
};

/// Screen sides `--size` accepts, in pixels.
inline constexpr int kMinSide = 64;
inline constexpr int kMaxSide = 8192;
/// The most report runs `--jobs` lets play at once.
inline constexpr int kMaxReportJobs = 64;
/// "540x960" as (540, 960); empty when the text is not two whole numbers in range joined by x.
std::optional<std::pair<int, int>> ParseSize(const std::string& text);

/// Parsed options, or the exit code to leave with (0 after --help, 2 after one clear error line).
std::variant<AppOptions, int> ParseCommandLine(int argc, const char* const* argv);

}  // namespace game
