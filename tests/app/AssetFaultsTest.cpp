// The installed game with one of its files broken: a copy of the binary beside a copy of its
// assets, with one fault each.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "support/Process.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunProcess;
using testsupport::TempDir;

// Each row pairs one way to damage an installed copy with the exit code and the stderr text it
// must lead to. A single parameterized body installs the game into a temporary folder, applies the
// damage, plays twenty headless seconds and then splits on the expected code: a refused start must
// be brief, a run that carries on must not repeat itself.
struct AssetFault {
  const char* name;
  std::function<void(const fs::path& assets)> damage;
  int exitCode;
  const char* said;  // a line of stderr contains it
};

// Truncating keeps the file in place with unreadable content, so these cases differ from a missing
// file. The temporary stream closes at the end of the statement, before the game is launched.
void Scribble(const fs::path& p) { std::ofstream(p, std::ios::trunc) << "sprite\n%%% not what it should be\n{"; }

class AssetFaultTest : public testing::TestWithParam<AssetFault> {};

TEST_P(AssetFaultTest, OneBrokenFileCostsOnlyWhatItHolds) {
  const AssetFault& c = GetParam();
  TempDir dir;
  const fs::path root(dir.path());
  const fs::path exe = root / "orefall";
  fs::copy_file(OREFALL_EXE, exe);
  fs::copy(fs::path(OREFALL_BINARY_DIR) / "assets", root / "assets", fs::copy_options::recursive);
  // Runs after the copy, so the build's own assets stay whole for the other cases.
  c.damage(root / "assets");
  auto r = RunProcess(exe.string(), {"--headless", "--autoplay", "--seconds", "20", "--data", (root / "data").string(),
                                           "--screenshot", (root / "shot.png").string()});
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  if (c.exitCode != 0) {
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one clear line:\n" << r.err;
    return;
  }
  // Every missing name is told once, however often it is asked for.
  std::map<std::string, int> seen;
  std::istringstream lines(r.err);
  for (std::string line; std::getline(lines, line);) {
    // Cuts the prefix so that equal messages count together: in "[x] a" the match is at 2 and the
    // text starts at 4. A line without a prefix is kept whole.
    const size_t at = line.find("] ");
    const std::string text = at == std::string::npos ? line : line.substr(at + 2);
    if (text.find("not found") != std::string::npos) ++seen[text];
  }
  for (const auto& [text, n] : seen) EXPECT_EQ(n, 1) << text;
}

// The names become test name suffixes, so they must be unique and use only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Install, AssetFaultTest,
    testing::Values(
        AssetFault{"NoAssetsFolder", [](const fs::path& a) { fs::remove_all(a); }, 2, "no folder"},
        AssetFault{"NoMapsFolder", [](const fs::path& a) { fs::remove_all(a / "maps"); }, 2, "maps"},
        AssetFault{"FontIsNotAFont", [](const fs::path& a) { Scribble(a / "fonts" / "LilitaOne.woff2"); }, 0,
                   "is not a font"},
        AssetFault{"OneBrokenSpriteSheet", [](const fs::path& a) { Scribble(a / "sprites" / "ores.sprites"); }, 0,
                   "the sprites of ores.sprites are missing"},
        AssetFault{"OneBrokenSoundRecipe", [](const fs::path& a) { Scribble(a / "sounds" / "sounds.sfx"); }, 0,
                   "the sounds of sounds.sfx are missing"}),
    [](const testing::TestParamInfo<AssetFault>& info) { return std::string(info.param.name); });

}  // namespace
