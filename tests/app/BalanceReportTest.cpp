// The balance report's casual player: sessions one after the other on one save, the clock moved
// on by the time the game stays closed, so the second session is paid for the time away.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/Process.h"

namespace {

namespace fs = std::filesystem;

nlohmann::json Summary(const fs::path& json) {
  std::ifstream in(json);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(testsupport::LastLine(text.str()));
}

/// The first value of a CSV row's column, by header name.
std::string Column(const fs::path& csv, int row, const std::string& name) {
  std::ifstream in(csv);
  std::string header, line;
  std::getline(in, header);
  for (int i = 0; i <= row; ++i) std::getline(in, line);
  std::stringstream h(header), l(line);
  std::string key, value;
  while (std::getline(h, key, ',') && std::getline(l, value, ','))
    if (key == name) return value;
  return "";
}

TEST(BalanceReportTest, TheCasualPlayersSessionsFollowOneAnotherOnOneSaveWithTheClockMovedOn) {
  testsupport::TempDir dir;
  const fs::path report = fs::path(dir.path()) / "report";
  // Long runs of 20 minutes leave room for two casual sessions of ten.
  auto r = testsupport::RunProcess(
      OREFALL_EXE, {"--report", report.string(), "--runs", "1", "--hours", "0.34", "--jobs", "2"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const fs::path runs = report / "runs";
  ASSERT_TRUE(fs::exists(runs / "casual-seed1-s1.csv"));
  ASSERT_TRUE(fs::exists(runs / "casual-seed1-s2.csv"));
  EXPECT_FALSE(fs::exists(runs / "casual-seed1-s3.csv")) << "no more play than a long run";
  const auto first = Summary(runs / "casual-seed1-s1.json");
  const auto second = Summary(runs / "casual-seed1-s2.json");
  EXPECT_EQ(first["away_coins"], 0) << "a fresh save";
  EXPECT_GT(second["away_coins"], 0) << "four and a half hours closed";
  EXPECT_EQ(Column(runs / "casual-seed1-s2.csv", 0, "balance"), std::to_string(first["balance"].get<int>()))
      << "the second session starts on the first one's save";
  std::ifstream md(report / "summary.md");
  std::stringstream text;
  text << md.rdbuf();
  EXPECT_NE(text.str().find("## Casual player"), std::string::npos);
  EXPECT_TRUE(fs::exists(report / "casual.png"));
}

}  // namespace
