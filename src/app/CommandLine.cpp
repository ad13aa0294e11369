/*
 * Turns the argument vector into either checked AppOptions or an exit code, so the alternative
 * held by the variant tells the caller whether to go on. It works in two stages: CLI11 sorts the
 * arguments into strings and flags, then the code converts the text and tests how options combine.
 * The first problem found prints one line to stderr and yields 2, while help and version print to
 * stdout and yield 0. A balance report leaves early through a branch of its own, and the games it
 * starts come back through this same parser with the arguments the report wrote for them.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <fast_float/fast_float.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>

#include "app/InputScript.h"
#include "app/LanguageChoice.h"
#include "app/ScreenPose.h"
#include "base/Version.h"
#include "platform/i18n/Localization.h"
#include "platform/render/Assets.h"

namespace game {

namespace {

/// A whole number written plainly: digits only (no sign, space or base prefix), in range.
template <class T>
std::optional<T> PlainWhole(const std::string& text) {
  // The digit test has to come first because from_chars would take a leading minus for a signed T.
  // After it, only overflow can fail: 2147483648 read as a 32-bit int gives nullopt. Leading zeros
  // are harmless, so 007 is 7.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// A number written plainly: digits with at most one decimal point (no sign, space, exponent,
/// base prefix, inf or nan).
std::optional<double> PlainDecimal(const std::string& text) {
  // A point needs a digit on both sides: 300 and 2.5 pass, while .5, 5. and 1.2.3 do not.
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos ||
      std::count(text.begin(), text.end(), '.') > 1 || text.front() == '.' || text.back() == '.')
    return std::nullopt;
  double value = 0;
  // fast_float: the browser toolchain's library reads no floating point with from_chars.
  const auto [end, ec] =
      fast_float::from_chars(text.data(), text.data() + text.size(), value, fast_float::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  // The fourth conversion exists to catch leftovers, so exactly three must succeed: 540x960 fills
  // three, 540x stops at two and 540x960p fills all four. The separator may be either case of x.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) return std::nullopt;
  // Both limits are inclusive and hold for each side on its own; the shape of the screen is not
  // restricted.
  if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide) return std::nullopt;
  return std::make_pair(w, h);
}

std::variant<AppOptions, int> ParseCommandLine(int argc, const char* const* argv) {
  AppOptions o;
  CLI::App cli{"Orefall: an idle mining and merge game", "orefall"};
  // Numbers are read as text and checked here: CLI11 would take " -5" for a seed (wrapping it
  // to 2^64 - 5), saturate an overlong one, and accept " 5" or 0x10 for seconds.
  std::string secondsText, seedText, runsText, hoursText;
  // The returned option pointer is kept because it tests true only when the option was given. That
  // separates an absent --seconds from one with empty text, which must be refused.
  auto* secondsOpt = cli.add_option("--seconds", secondsText, "Game seconds to run");
  auto* seedOpt = cli.add_option("--seed", seedText, "Seed of the run's randomness");
  cli.add_flag("--headless", o.headless, "Run without a window and print a summary line");
  std::string autoplay;
  // The value is optional: a bare --autoplay leaves the text empty, which later counts as money
  // just as =money does.
  auto* autoplayOpt = cli.add_option("--autoplay", autoplay,
                                     "Play by pointer input as a person would; =ads also watches every "
                                     "rewarded advertisement offered")
                          ->expected(0, 1)
                          ->check(CLI::IsMember({"ads", "money"}));
  std::string size;
  auto* sizeOpt = cli.add_option("--size", size, "Screen size in pixels, WxH (default 540x960)");
  auto* dataOpt = cli.add_option("--data", o.dataDir, "Folder of the save data");
  cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame");
  cli.add_option("--scene", o.scene, "Scene to start")->check(CLI::IsMember({"main", "gallery"}));
  cli.add_option("--report", o.reportDir, "Write a balance report of seeded autoplay runs to this folder");
  auto* runsOpt = cli.add_option("--runs", runsText, "Runs of the balance report (each mode)");
  auto* hoursOpt = cli.add_option("--hours", hoursText, "Game hours of each report run");
  std::string jobsText;
  auto* jobsOpt =
      cli.add_option("--jobs", jobsText, "Report runs played at once (default: one per core but one)");
  cli.set_version_flag("--version", "orefall " + std::string(kVersion));
  // An empty group keeps an option out of the help text while it still parses. The balance report
  // passes this one and --start-time to its child runs.
  cli.add_option("--events", o.eventsFile, "CSV of progress events")->group("");
  std::string startTime;
  auto* startOpt =
      cli.add_option("--start-time", startTime, "Local time the headless clock starts at (ISO 8601)")->group("");
  auto* langOpt = cli.add_option("--lang", o.lang, "Language of this run: en or a catalogue's code (de, pt_BR, ...)");
  cli.add_option("--pose", o.pose, "Reach a README scene first (use a fresh --data folder)")
      ->check(CLI::IsMember(ScreenPose::Names()));
  cli.add_option("--input", o.inputFile,
                 "Play a script of timed presses, moves, releases and keys (see the README)");
  // CLI11 reports help and version by throwing too, and both types derive from ParseError. Their
  // handlers must stay ahead of the general one, or --help would end as an error with code 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    std::string msg = e.what();
    std::fprintf(stderr, "orefall: %s (see --help)\n", msg.c_str());
    return 2;
  }
  if (*secondsOpt) {
    const std::optional<double> seconds = PlainDecimal(secondsText);
    // PlainDecimal lets no minus through, so the lower test is there for zero, such as 0 or 0.0.
    if (!seconds || !(*seconds > 0) || *seconds > 1e7) {
      std::fprintf(stderr,
                   "orefall: --seconds needs a positive number of seconds such as 300 or 2.5 (got '%s')\n",
                   secondsText.c_str());
      return 2;
    }
    o.seconds = seconds;
  }
  if (*seedOpt) {
    o.seed = PlainWhole<uint64_t>(seedText);
    if (!o.seed) {
      std::fprintf(stderr, "orefall: --seed needs a whole number from 0 to %llu (got '%s')\n",
                   static_cast<unsigned long long>(std::numeric_limits<uint64_t>::max()), seedText.c_str());
      return 2;
    }
  }
  if (*runsOpt) {
    const std::optional<int> runs = PlainWhole<int>(runsText);
    // Unreadable text becomes 0, which the range check under --report refuses, so abc and 0 get
    // the same message. Hours do likewise with -1.
    o.reportRuns = runs.value_or(0);
  }
  if (*hoursOpt) {
    const std::optional<double> hours = PlainDecimal(hoursText);
    o.reportHours = hours.value_or(-1);
  }
  if (*startOpt) {
    o.startTime = platform::DateTime::ParseIso(startTime);
    if (!o.startTime) {
      std::fprintf(stderr, "orefall: --start-time needs a local time like 2026-12-23T14:05:09 (got '%s')\n",
                   startTime.c_str());
      return 2;
    }
  }
  if (*langOpt) {
    const std::vector<std::string> shipped = ShippedLanguages(platform::Assets::Dir() / "lang");
    // An empty result is taken as no match. Otherwise the code it returns replaces what was typed.
    std::string code = platform::CanonicalLanguage(o.lang, shipped);
    if (code.empty()) {
      std::string list;
      for (const std::string& s : shipped) list += (list.empty() ? "" : ", ") + s;
      std::fprintf(stderr, "orefall: --lang needs one of %s (got '%s')\n", list.c_str(), o.lang.c_str());
      return 2;
    }
    o.lang = code;
  }
  if (*dataOpt && o.dataDir.empty()) {
    // An empty folder would mean the player's own save.
    std::fprintf(stderr, "orefall: --data needs a folder name\n");
    return 2;
  }
  if (!o.pose.empty() && !*dataOpt) {
    // A pose writes a posed game: never into the player's own folder.
    std::fprintf(stderr, "orefall: --pose needs a fresh folder given with --data DIR\n");
    return 2;
  }
  if (*autoplayOpt) {
    o.autoplay = true;
    o.autoplayAds = autoplay == "ads";
  }
  if (*sizeOpt) {
    o.size = ParseSize(size);
    if (!o.size) {
      std::fprintf(stderr, "orefall: --size needs WxH in pixels, each from %d to %d (got '%s')\n", kMinSide,
                   kMaxSide, size.c_str());
      return 2;
    }
  }
  if (o.reportDir.empty() && (*runsOpt || *hoursOpt || *jobsOpt)) {
    std::fprintf(stderr, "orefall: --runs, --hours and --jobs belong to --report DIR\n");
    return 2;
  }
  // The report's options are judged here, defaults included, and the branch returns before the
  // rules for a single game.
  if (!o.reportDir.empty()) {
    if (!o.inputFile.empty()) {
      std::fprintf(stderr, "orefall: --input belongs to one game, not to --report\n");
      return 2;
    }
    if (o.headless) {
      std::fprintf(stderr, "orefall: --report runs its own headless games; leave out --headless\n");
      return 2;
    }
    if (o.reportRuns < 1 || o.reportRuns > 256) {
      std::fprintf(stderr, "orefall: --runs needs a number from 1 to 256\n");
      return 2;
    }
    // The longest report run is 48 * 3600 = 172800 seconds, well within the 1e7 that --seconds
    // accepts when a child parses it.
    if (!(o.reportHours > 0) || o.reportHours > 48) {
      std::fprintf(stderr, "orefall: --hours needs a positive number of hours, at most 48\n");
      return 2;
    }
    if (*jobsOpt) {
      // Without --jobs the field stays unset, and RunBalanceReport then chooses the number from
      // the machine's cores.
      const int jobs = PlainWhole<int>(jobsText).value_or(0);
      if (jobs < 1 || jobs > kMaxReportJobs) {
        std::fprintf(stderr, "orefall: --jobs needs a number from 1 to %d\n", kMaxReportJobs);
        return 2;
      }
      o.reportJobs = jobs;
    }
    return o;
  }
  if (o.startTime && !o.headless) {
    std::fprintf(stderr, "orefall: --start-time sets the clock of a --headless run only\n");
    return 2;
  }
  // This rule is why the report's probe for an autoplay mode passes --seconds 1 along with
  // --headless.
  if (o.headless && !o.seconds) {
    std::fprintf(stderr, "orefall: --headless needs --seconds N\n");
    return 2;
  }
  // The length test also guards substr, since a name shorter than four characters would wrap the
  // start position. It demands a character before the ending: a.png passes, .png does not, and
  // neither does a.PNG.
  if (!o.screenshot.empty() && (o.screenshot.size() < 5 || o.screenshot.substr(o.screenshot.size() - 4) != ".png")) {
    std::fprintf(stderr, "orefall: --screenshot needs a file name ending in .png\n");
    return 2;
  }
  if (!o.inputFile.empty()) {
    // A wrong line is found now, not when the run reaches it.
    std::string why;
    // Loaded only to test it: the result is dropped and the options carry just the file name.
    if (!InputScript::Load(o.inputFile, &why)) {
      std::fprintf(stderr, "orefall: --input '%s': %s\n", o.inputFile.c_str(), why.c_str());
      return 2;
    }
  }
  if (!o.screenshot.empty()) {
    // Found now rather than after the whole run.
    std::filesystem::path folder = std::filesystem::path(o.screenshot).parent_path();
    std::error_code ec;
    // A bare name such as shot.png has no parent path and skips the test. With the error code, a
    // failed lookup counts as no folder instead of throwing.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
      std::fprintf(stderr, "orefall: --screenshot folder '%s' does not exist\n", folder.string().c_str());
      return 2;
    }
  }
  return o;
}

}  // namespace game
