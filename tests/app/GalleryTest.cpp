// The gallery scene as a black box: a headless run writes a screenshot of the window's size and
// the usual summary line, with every sprite it names found.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/PngHeader.h"
#include "support/Process.h"

using testsupport::LastLine;
using testsupport::ReadPngHeader;
using testsupport::RunProcess;
using testsupport::TempDir;

TEST(GalleryTest, HeadlessRunWritesAScreenshotOfTheWindowSize) {
  TempDir dir;
  std::string shot = (std::filesystem::path(dir.path()) / "gallery.png").string();
  auto r = RunProcess(OREFALL_EXE, {"--headless", "--scene", "gallery", "--seconds", "2", "--screenshot",
                                    shot, "--data", dir.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;

  // The header alone shows the size and format. Colour type 6 with 8 bits is PNG's red, green,
  // blue and alpha, one byte each.
  auto png = ReadPngHeader(shot);
  ASSERT_TRUE(png.has_value()) << "no PNG at " << shot;
  EXPECT_EQ(png->width, 540);
  EXPECT_EQ(png->height, 960);
  EXPECT_EQ(png->bitDepth, 8);
  EXPECT_EQ(png->colorType, 6);

  // With exceptions turned off, bad JSON gives a discarded value, so the check below can print the
  // output that failed to parse.
  auto summary = nlohmann::json::parse(LastLine(r.out), nullptr, false);
  ASSERT_FALSE(summary.is_discarded()) << r.out;
  EXPECT_EQ(summary["frames"], 120);
  EXPECT_EQ(r.err.find("not found"), std::string::npos) << "a sprite the gallery names is missing:\n"
                                                        << r.err;
}

TEST(GalleryTest, ScreenshotIntoAMissingFolderIsRefusedAtStart) {
  TempDir dir;
  const std::filesystem::path file = std::filesystem::path(dir.path()) / "a-file";
  // The unnamed stream closes at the end of this statement, so the file exists before the loop
  // uses it as a folder.
  std::ofstream(file) << "x";
  // Two ways for the target folder to be unusable: nothing has that name, or a plain file does.
  for (const std::filesystem::path& folder : {std::filesystem::path(dir.path()) / "no-such-folder", file}) {
    SCOPED_TRACE(folder.string());
    std::string shot = (folder / "gallery.png").string();
    // A run of 600 seconds is asked for, yet the empty output below shows that the refusal comes
    // before any of it is played.
    auto r = RunProcess(OREFALL_EXE, {"--headless", "--scene", "gallery", "--seconds", "600", "--screenshot",
                                      shot, "--data", dir.path()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("does not exist"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "refused before the run, so no summary";
    EXPECT_FALSE(std::filesystem::exists(shot));
  }
}
