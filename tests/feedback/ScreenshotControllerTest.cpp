// The developer screenshot key: T writes text_<n>.png (n from 100 to 999) into the data folder
// through the app's capture hook and logs its name.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <vector>

#include "feedback/ScreenshotController.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "support/PngHeader.h"
#include "support/Process.h"
#include "support/SceneFixture.h"

namespace {

namespace fs = std::filesystem;

class ScreenshotControllerTest : public ::testing::Test, public testsupport::SceneFixture {
 protected:
  ScreenshotControllerTest() {
    renderer = platform::Renderer::CreateSoftware(90, 160);
    engine.dataDir = dir.path();
    Create("Camera")->AddComponent<platform::Camera>();
    Create("Screenshot")->AddComponent<game::ScreenshotController>();
  }
  void HookCapture() {
    engine.captureScreen = [this](const std::string& path) { return renderer->SavePng(path); };
  }
  /// The file names in the data folder.
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path())) out.push_back(e.path().filename().string());
    return out;
  }

  testsupport::TempDir dir;
  std::unique_ptr<platform::Renderer> renderer;
};

TEST_F(ScreenshotControllerTest, KeyTWritesANumberedShotAndLogsIt) {
  ASSERT_TRUE(renderer);
  HookCapture();
  platform::LogCapture log;
  Step(3);
  EXPECT_TRUE(Files().empty()) << "nothing without the key";

  engine.input.QueueKeyDown(SDLK_t);
  Step();
  std::vector<std::string> files = Files();
  ASSERT_EQ(files.size(), 1u);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(files[0], m, std::regex(R"(text_(\d+)\.png)"))) << files[0];
  int n = std::stoi(m[1]);
  EXPECT_GE(n, 100);
  EXPECT_LE(n, 999);
  EXPECT_TRUE(log.Contains("Take screen: " + files[0]));
  auto png = testsupport::ReadPngHeader((fs::path(dir.path()) / files[0]).string());
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->width, 90);
  EXPECT_EQ(png->height, 160);

  // The key is an edge, not a held state: the next frame writes nothing, the next press does.
  Step();
  EXPECT_EQ(log.Count("Take screen: "), 1);
  engine.input.QueueKeyDown(SDLK_t);
  Step();
  EXPECT_EQ(log.Count("Take screen: "), 2);
}

TEST_F(ScreenshotControllerTest, WithoutACaptureHookItWarnsAndWritesNothing) {
  platform::LogCapture log;
  engine.input.QueueKeyDown(SDLK_t);
  Step();
  EXPECT_TRUE(Files().empty());
  EXPECT_FALSE(log.Contains("Take screen"));
  EXPECT_EQ(log.CountLevel(spdlog::level::warn), 1);
  EXPECT_TRUE(log.Contains("could not be written"));
}

}  // namespace
