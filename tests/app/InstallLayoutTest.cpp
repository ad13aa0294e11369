// The game copied into each layout it is installed in, played from there: it finds its assets,
// font and the balance report's script from its own folder, never from the build it came from.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/Process.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunProcess;
using testsupport::TempDir;

struct Layout {
  const char* name;
  const char* bin;    // the binary's folder
  const char* share;  // the folder of assets/ and report.py
};

/// `layout` made under `root`, from what the build put beside its own binary; the binary's path.
fs::path Install(const fs::path& root, const Layout& layout, bool withScript = true) {
  const fs::path bin = root / layout.bin, share = root / layout.share;
  fs::create_directories(bin);
  fs::create_directories(share);
  fs::copy_file(OREFALL_EXE, bin / "orefall");
  fs::copy(fs::path(OREFALL_BINARY_DIR) / "assets", share / "assets", fs::copy_options::recursive);
  if (withScript) fs::copy_file(fs::path(OREFALL_BINARY_DIR) / "report.py", share / "report.py");
  return bin / "orefall";
}

class InstallLayoutTest : public testing::TestWithParam<Layout> {};

TEST_P(InstallLayoutTest, PlaysAndReportsFromWhereItIs) {
  TempDir dir;
  const fs::path root(dir.path());
  const fs::path exe = Install(root, GetParam());
  const fs::path share = (root / GetParam().share).lexically_normal();

  auto run = RunProcess(exe.string(), {"--headless", "--seconds", "3", "--data", (root / "data").string(),
                                       "--screenshot", (root / "shot.png").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("[warning]"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
  if (fs::exists(share / "assets" / "fonts" / "LilitaOne.woff2")) {
    EXPECT_NE(run.err.find("using the font " + (share / "assets" / "fonts" / "LilitaOne.woff2").string()),
              std::string::npos)
        << run.err;
  }

  const fs::path report = root / "report";
  auto rep = RunProcess(exe.string(),
                        {"--report", report.string(), "--runs", "1", "--hours", "0.01", "--jobs", "2"});
  ASSERT_EQ(rep.exitCode, 0) << rep.out << rep.err;
  EXPECT_TRUE(fs::exists(report / "runs" / "money-seed1.csv"));
  EXPECT_TRUE(fs::exists(report / "summary.md")) << rep.out << rep.err;
}

INSTANTIATE_TEST_SUITE_P(Install, InstallLayoutTest,
                         testing::Values(Layout{"BuildFolder", ".", "."},
                                         Layout{"Prefix", "bin", "share/orefall"},
                                         Layout{"DebianGames", "games", "share/orefall"}),
                         [](const testing::TestParamInfo<Layout>& info) {
                           return std::string(info.param.name);
                         });

// Without its script the report says so before playing anything, and writes nothing.
TEST(InstallLayoutTest, AReportWithoutItsScriptStopsBeforeAnyRun) {
  TempDir dir;
  const fs::path root(dir.path());
  const fs::path exe = Install(root, Layout{"Prefix", "bin", "share/orefall"}, /*withScript=*/false);
  const fs::path report = root / "report";
  auto r = RunProcess(exe.string(), {"--report", report.string(), "--runs", "1", "--hours", "0.01"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("share/orefall/report.py"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(report));
}

}  // namespace
