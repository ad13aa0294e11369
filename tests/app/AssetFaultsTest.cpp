// The installed game with one of its files broken: a copy of the binary beside a copy of its
// assets, with one fault each.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "support/Process.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunProcess;
using testsupport::TempDir;

// One row of the table below. An exit code of 0 means the game must play on without the broken
// part, and any other means it must refuse to start. `check` may stay empty, and it runs only for
// rows that expect 0.
struct AssetFault {
  const char* name;
  std::function<void(const fs::path& assets)> damage;
  int exitCode;
  const char* said;  // a line of stderr contains it
  // What else stderr must show (or not) for this fault.
  std::function<void(const std::string& err)> check = {};
};

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Replaces the first `from` of a file with `to`.
void Edit(const fs::path& p, const std::string& from, const std::string& to) {
  std::string text = ReadText(p);
  const size_t at = text.find(from);
  // Fails the test when the asset no longer holds the text to replace; otherwise the game would
  // run on an undamaged file. The assertion leaves only this function, so the caller still goes on
  // to launch the game.
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  // The stream is a temporary, closed at the end of the statement, so the text is on file before
  // the game starts.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

void Scribble(const fs::path& p) { std::ofstream(p, std::ios::trunc) << "sprite\n%%% not what it should be\n{"; }

class AssetFaultTest : public testing::TestWithParam<AssetFault> {};

TEST_P(AssetFaultTest, OneBrokenFileCostsOnlyWhatItHolds) {
  const AssetFault& c = GetParam();
  TempDir dir;
  const fs::path root(dir.path());
  const fs::path exe = root / "orefall";
  fs::copy_file(OREFALL_EXE, exe);
  fs::copy(fs::path(OREFALL_BINARY_DIR) / "assets", root / "assets", fs::copy_options::recursive);
  // Must come after the copying and before the launch. Only this case's copy is damaged, so the
  // cases cannot affect each other or the build's own assets.
  c.damage(root / "assets");
  // The save data and the screenshot go into the case's folder too, so each run starts with no
  // earlier save.
  auto r = RunProcess(exe.string(), {"--headless", "--autoplay", "--seconds", "20", "--data", (root / "data").string(),
                                           "--screenshot", (root / "shot.png").string()});
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  // A refused start prints nothing to stdout and exactly one line to stderr. The checks further
  // down are for a run that went on, hence the return.
  if (c.exitCode != 0) {
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one clear line:\n" << r.err;
    return;
  }
  // Every missing name is told once, however often it is asked for.
  std::map<std::string, int> seen;
  std::istringstream lines(r.err);
  for (std::string line; std::getline(lines, line);) {
    // Drops everything through the first "] ", so that repeats of a message count as the same text
    // even if their prefixes differ. A line without that mark is kept whole.
    const size_t at = line.find("] ");
    const std::string text = at == std::string::npos ? line : line.substr(at + 2);
    if (text.find("not found") != std::string::npos) ++seen[text];
  }
  // A run that reports nothing as not found passes here, since the map is then empty.
  for (const auto& [text, n] : seen) EXPECT_EQ(n, 1) << text;
  if (c.check) c.check(r.err);
}

// Each row becomes a test of its own, named after its `name` field, so the names must be unique
// and hold only characters that GoogleTest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(
    Install, AssetFaultTest,
    testing::Values(
        AssetFault{"NoAssetsFolder", [](const fs::path& a) { fs::remove_all(a); }, 2, "no folder"},
        AssetFault{"NoMapsFolder", [](const fs::path& a) { fs::remove_all(a / "maps"); }, 2, "maps"},
        AssetFault{"FontIsNotAFont", [](const fs::path& a) { Scribble(a / "fonts" / "LilitaOne.woff2"); }, 0,
                   "is not a font",
                   [](const std::string& err) {
                     EXPECT_EQ(Count(err, "missing"), 0) << "the font is there, only not a font:\n" << err;
                   }},
        AssetFault{"OneBrokenSpriteSheet",
                   [](const fs::path& a) { Scribble(a / "sprites" / "ores.sprites"); }, 0,
                   "the sprites of ores.sprites are missing"},
        AssetFault{"OneBrokenSoundRecipe", [](const fs::path& a) { Scribble(a / "sounds" / "sounds.sfx"); },
                   0, "the sounds of sounds.sfx are missing"},
        AssetFault{"OneBadSpriteRow",
                   [](const fs::path& a) {
                     // The extra row goes directly under the header of one sprite, leaving the
                     // rest of the sheet as it was.
                     Edit(a / "sprites" / "ui.sprites", "sprite icon_gear\n",
                          "sprite icon_gear\n...............kk\n");
                   },
                   0, "icon_gear",
                   [](const std::string& err) {
                     EXPECT_EQ(Count(err, "ui.sprites:"), 1) << "one line for the bad sprite:\n" << err;
                     // At most one rather than exactly one: the run need not ask for this sprite
                     // by name.
                     EXPECT_LE(Count(err, "not found"), 1) << "only the bad sprite is missing:\n" << err;
                   }},
        // Each field within its limits; together four minutes of sound.
        AssetFault{"SoundRecipeOfMinutes",
                   [](const fs::path& a) {
                     // Four notes, each 60 seconds after the last, add up to about 240 seconds,
                     // though no single value is out of range.
                     Edit(a / "sounds" / "sounds.sfx", "sound Pop volume=0.7\n",
                          "sound Pop volume=0.7\n  tone wave=sine notes=C5,C5,C5,C5 step=60 len=0.5\n");
                   },
                   0, "sound 'Pop' would last",
                   [](const std::string& err) {
                     EXPECT_EQ(Count(err, "sounds.sfx:"), 1) << "one line for the sound left out:\n" << err;
                     EXPECT_EQ(Count(err, "are missing"), 0) << "the other sounds still load:\n" << err;
                   }},
        AssetFault{"MineMapOfNinetyThousandCells",
                   [](const fs::path& a) {
                     auto map = nlohmann::json::parse(ReadText(a / "maps" / "world1.tmj"));
                     map["width"] = map["height"] = 300;
                     // The layers' sizes and data change along with the map's, 300 * 300 = 90000
                     // entries each, so the file stays consistent and its size is the only thing
                     // to object to.
                     for (auto& layer : map["layers"]) {
                       layer["width"] = layer["height"] = 300;
                       layer["data"] = std::vector<int>(300 * 300, 3);  // a stone tile in every cell
                     }
                     std::ofstream(a / "maps" / "world1.tmj", std::ios::trunc) << map.dump();
                   },
                   0, "too large",
                   [](const std::string& err) {
                     EXPECT_EQ(Count(err, "world1.tmj"), 1) << "one line, then the empty mine:\n" << err;
                   }}),
    [](const testing::TestParamInfo<AssetFault>& info) { return std::string(info.param.name); });

}  // namespace
