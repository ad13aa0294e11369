/*
 * Tests the command line at two levels. The CommandLineTest cases hand argument lists to the
 * parser in-process and look at the variant it returns: filled options when the line is accepted,
 * an exit code when it is not. The HeadlessRunTest cases start the built executable and judge its
 * exit code, stdout, stderr and the files it leaves. Each run that plays gets a temporary folder
 * as data folder or home, so no save carries over between runs.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "base/Version.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "support/Process.h"

using testsupport::RunProcess;
using testsupport::TempDir;

namespace {

// Builds what main would receive, with the program name at index 0. The pointers are taken only
// after the insert, which moves the strings, and they stay valid through the call because args is
// this function's own copy. The array has no closing null pointer, so the count is its only bound.
std::variant<game::AppOptions, int> Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "orefall");
  std::vector<const char*> argv;
  for (auto& a : args) argv.push_back(a.c_str());
  return game::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

TEST(CommandLineTest, ParsesTheDocumentedForms) {
  auto r = Parse({"--headless", "--seconds", "300", "--autoplay", "--data", "/tmp/x", "--seed", "9", "--screenshot",
                  "a.png"});
  ASSERT_TRUE(std::holds_alternative<game::AppOptions>(r));
  auto& o = std::get<game::AppOptions>(r);
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.autoplay);
  EXPECT_DOUBLE_EQ(*o.seconds, 300);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(*o.seed, 9u);
  EXPECT_EQ(o.screenshot, "a.png");
}

// The mode of --autoplay is given only with "=", so a bare --autoplay leaves the next argument
// alone. "money" sets the same two flags as the bare form, and only "ads" turns on both. Sizes are
// accepted with "x" or "X", and after a space or "=".
TEST(CommandLineTest, AutoplayModesAndScreenSizes) {
  struct Case {
    std::vector<std::string> args;
    bool autoplay, ads;
    std::optional<std::pair<int, int>> size;
  };
  const std::vector<Case> cases = {
      {{"--headless", "--seconds", "5"}, false, false, std::nullopt},
      {{"--headless", "--autoplay", "--seconds", "5"}, true, false, std::nullopt},
      {{"--headless", "--seconds", "5", "--autoplay"}, true, false, std::nullopt},
      {{"--headless", "--autoplay=ads", "--seconds", "5"}, true, true, std::nullopt},
      {{"--headless", "--autoplay=money", "--seconds", "5"}, true, false, std::nullopt},
      {{"--headless", "--seconds", "5", "--size", "540x1200"}, false, false, std::make_pair(540, 1200)},
      {{"--size=960X540"}, false, false, std::make_pair(960, 540)},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    auto r = Parse(c.args);
    ASSERT_TRUE(std::holds_alternative<game::AppOptions>(r));
    auto& o = std::get<game::AppOptions>(r);
    EXPECT_EQ(o.autoplay, c.autoplay);
    EXPECT_EQ(o.autoplayAds, c.ads);
    EXPECT_EQ(o.size, c.size);
    // The row with only --size passes no --seconds, so there is no duration to compare.
    if (c.args[0] == "--headless") {
      EXPECT_DOUBLE_EQ(*o.seconds, 5) << "the mode must not swallow the next flag";
    }
  }
}

// The rows cover unknown flags, missing values, flags that need or exclude another, and values out
// of range or badly written. Forms such as " 5", "+5", "0x10", "inf" and "nan" are listed because
// the C library's number parsers take some or all of them, while this command line must not.
// 18446744073709551616 is 2^64, one more than a 64-bit seed can hold.
TEST(CommandLineTest, BadFlagsExitWithTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--headless"},
      {"--headless", "--seconds", "abc"},
      {"--headless", "--seconds", "-5"},
      {"--headless", "--seconds", "0"},
      {"--seed", "-1"},
      {"--scene", "nowhere"},
      {"--pose", "nowhere"},
      {"--headless", "--seconds", "1", "--screenshot", "shot.jpg"},
      {"--data"},
      {"--runs", "3"},
      {"--report", "/tmp/r", "--headless", "--seconds", "5"},
      {"--report", "/tmp/r", "--runs", "0"},
      {"--report", "/tmp/r", "--hours", "-1"},
      {"--jobs", "2"},
      {"--report", "/tmp/r", "--jobs", "0"},
      {"--report", "/tmp/r", "--jobs", "65"},
      {"--report", "/tmp/r", "--jobs", "two"},
      {"--report", "/tmp/r", "--jobs", "1.5"},
      {"--headless", "--seconds", "1", "--autoplay=everything"},
      {"--size", "540"},
      {"--size", "0x960"},
      {"--size", "540x960x2"},
      {"--size", "540x-960"},
      {"--size", "99999x540"},
      {"--size", "wide"},
      {"--seed", " -5"},
      {"--seed", "+5"},
      {"--seed", "0x10"},
      {"--seed", "18446744073709551616"},
      {"--seed", "99999999999999999999999"},
      {"--headless", "--seconds", " 5"},
      {"--headless", "--seconds", "5 "},
      {"--headless", "--seconds", "0x10"},
      {"--headless", "--seconds", "inf"},
      {"--headless", "--seconds", "nan"},
      {"--report", "/tmp/r", "--runs", " 3"},
      {"--report", "/tmp/r", "--hours", "0x2"},
      // A pose writes a posed game: never into the player's own folder.
      {"--headless", "--seconds", "3", "--pose", "wheel"},
      {"--headless", "--seconds", "1", "--input", "/nonexistent/orefall-input.txt"},
      {"--report", "/tmp/r", "--input", "/nonexistent/orefall-input.txt"},
      {"--headless", "--seconds", "1", "--start-time", "tomorrow"},
      {"--start-time", "2026-12-23T10:00:00"},
  };
  for (const auto& args : cases) {
    std::string line;
    for (const auto& a : args) line += "'" + a + "' ";
    auto r = Parse(args);
    // Asking std::get for the int when options are held would throw and end the test. Recording
    // the failure and moving on lets one run name every row that was wrongly accepted.
    if (!std::holds_alternative<int>(r)) {
      ADD_FAILURE() << "accepted: " << line;
      continue;
    }
    EXPECT_EQ(std::get<int>(r), 2) << line;
  }
}

// Without --jobs the option stays unset instead of taking a number, so later code can tell the two
// apart. 1 and 64 are the ends of the accepted range; their neighbours 0 and 65 are among the
// refused rows of BadFlagsExitWithTwo.
TEST(CommandLineTest, ReportJobsAreOptionalAndBounded) {
  struct Case {
    std::vector<std::string> args;
    std::optional<int> jobs;
  };
  for (const Case& c :
       {Case{{"--report", "/tmp/r"}, std::nullopt}, Case{{"--report", "/tmp/r", "--jobs", "1"}, 1},
        Case{{"--report", "/tmp/r", "--jobs=64", "--runs", "2"}, 64}}) {
    auto r = Parse(c.args);
    ASSERT_TRUE(std::holds_alternative<game::AppOptions>(r)) << c.args.size();
    EXPECT_EQ(std::get<game::AppOptions>(r).reportJobs, c.jobs);
  }
}

TEST(HeadlessRunTest, VersionIsTheProjectsOnOneLine) {
  auto r = RunProcess(OREFALL_EXE, {"--version"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Comparing the whole output, newline included, also rules out any extra line on stdout.
  EXPECT_EQ(r.out, "orefall " + std::string(game::kVersion) + "\n");
  EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST(HeadlessRunTest, PrintsOneSummaryLineAndErrorsGoToStderr) {
  TempDir dir;
  auto r = RunProcess(OREFALL_EXE, {"--headless", "--seconds", "2", "--data", dir.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Only the last line has to be JSON. If it is not, parse throws and the test fails.
  auto j = nlohmann::json::parse(testsupport::LastLine(r.out));
  for (const char* key : {"seconds", "world", "level", "balance", "tickets", "tiles_destroyed", "picks_spawned",
                          "ores_sold", "roulette_claims", "picks_bought", "capacity", "speed", "zone", "ads_rewarded",
                          "wheel_spins", "daily_claims", "away_coins", "frames", "wall_ms"})
    EXPECT_TRUE(j.contains(key)) << key;
  // Two seconds of play make 120 frames, so a headless run advances 60 frames per game second. The
  // level is 1 because the temporary folder held no save.
  EXPECT_EQ(j["frames"], 120);
  EXPECT_EQ(j["level"], 1);

  // Folders cannot be created under /proc even by root, so this run fails whichever user runs the
  // tests.
  auto bad = RunProcess(OREFALL_EXE, {"--headless", "--seconds", "1", "--data", "/proc/orefall-cannot-exist"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_TRUE(bad.out.empty());
  EXPECT_NE(bad.err.find("data folder"), std::string::npos) << bad.err;
  // Counts line ends: the message must be exactly one line.
  EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;
}

// The accepted side of the limits: seed 0, the largest 64-bit seed (2^64 - 1), a seed with leading
// zeros, fractional seconds, and values joined by "=".
TEST(CommandLineTest, NumbersInTheirPlainForms) {
  struct Case {
    std::vector<std::string> args;
    uint64_t seed;
    double seconds;
  };
  for (const Case& c : std::vector<Case>{
           {{"--headless", "--seconds", "2.5", "--seed", "0"}, 0, 2.5},
           {{"--headless", "--seconds", "600", "--seed", "18446744073709551615"}, 18446744073709551615u, 600},
           {{"--headless", "--seconds=90", "--seed=007"}, 7, 90}}) {
    SCOPED_TRACE(c.args[2]);
    auto r = Parse(c.args);
    ASSERT_TRUE(std::holds_alternative<game::AppOptions>(r));
    EXPECT_EQ(*std::get<game::AppOptions>(r).seed, c.seed);
    EXPECT_DOUBLE_EQ(*std::get<game::AppOptions>(r).seconds, c.seconds);
  }
}

// The XDG rule: a value that is empty or not an absolute path is no value, and the default
// ($HOME/.local/share) holds the save.
TEST(HeadlessRunTest, AnEmptyOrRelativeXdgDataHomeMeansTheDefault) {
  for (const char* value : {"", "relative/data"}) {
    SCOPED_TRACE(std::string("XDG_DATA_HOME='") + value + "'");
    TempDir home;
    // An empty value taken literally would put the save in "/Orefall". Whether that folder was
    // there must be noted before the run, so that the cleanup removes only what the run itself
    // made and never a folder that already existed.
    const bool rootHadIt = std::filesystem::exists("/Orefall");
    auto r = RunProcess(OREFALL_EXE, {"--headless", "--seconds", "1"},
                        {"HOME=" + home.path(), std::string("XDG_DATA_HOME=") + value}, -1, home.path());
    if (!rootHadIt) std::filesystem::remove_all("/Orefall");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(home.path() + "/.local/share/Orefall/Orefall/save.db")) << r.err;
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/relative")) << "a relative value is not a folder";
  }
}

TEST(HeadlessRunTest, SameSeedGivesTheSameSummaryButWallTime) {
  auto run = [](const std::string& seed) {
    // A new folder for each run: with a shared one, the second run would go on from the first
    // one's save and the summaries would differ.
    TempDir dir;
    // Autoplay makes the run touch everything: picks, tiles, ore, the sale and the shop.
    auto r = RunProcess(OREFALL_EXE,
                        {"--headless", "--autoplay", "--seconds", "90", "--seed", seed, "--data", dir.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto j = nlohmann::json::parse(testsupport::LastLine(r.out));
    // Real time varies between runs, so it is taken out. All the rest must match as text, which
    // works because nlohmann's default object keeps its keys sorted.
    j.erase("wall_ms");
    return j.dump();
  };
  EXPECT_EQ(run("11"), run("11"));
}
