/*
 * On the frame T goes down, asks the engine to capture the screen into a randomly numbered PNG and
 * logs the outcome.
 */
#include "feedback/ScreenshotController.h"

#include <SDL.h>
#include <fmt/format.h>

#include <filesystem>

#include "platform/Engine.h"
#include "platform/core/Log.h"

namespace game {

void ScreenshotController::Update() {
  auto& engine = platform::Engine::Get();
  if (!engine.input.GetKeyDown(SDLK_t)) return;
  int n = engine.random.Range(100, 1000);
  std::string name = fmt::format("text_{0}.png", n);
  // Without a data folder the bare name is used, relative to the working directory.
  std::string path = engine.dataDir.empty() ? name : (std::filesystem::path(engine.dataDir) / name).string();
  if (engine.captureScreen && engine.captureScreen(path))
    platform::LogInfo("Take screen: {}", name);
  else
    platform::LogWarning("Screenshot {} could not be written", name);
}

}  // namespace game
