#pragma once
// Runs the game: services, scenes, the headless loop and the summary line.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "platform/Engine.h"
#include "platform/core/Clock.h"
#include "platform/store/KeyValueStore.h"

namespace platform {
class Assets;
class FolderLock;
}  // namespace platform
namespace game {
class AutoPlayer;
class EventRecorder;
class InputScript;
class ScreenPose;
}  // namespace game
namespace platform {
class EventSystem;
class Renderer;
}  // namespace platform

namespace game {

/// The data folder to use: the option's, or the platform's per-user folder. Creates it.
/// Empty with one clear line on stderr when it cannot be used.
std::optional<std::filesystem::path> ResolveDataDir(const std::string& option);

/// One run of the game with its engine and store.
class GameApp {
 public:
  explicit GameApp(const AppOptions& options);
  ~GameApp();

  /// Opens the store and loads the first scene; false (with one line on stderr) when it cannot.
  bool Start();
  /// Simulates `seconds` of game time in 1/60 s frames, as fast as the machine allows.
  void RunHeadless(double seconds);
  /// Plays in a window until it is closed (or `seconds` of game time, when given).
  /// Returns the exit code.
  int RunWindow();
  /// Draws the last frame into an off-screen renderer of the window's size and writes a PNG.
  bool SaveScreenshot(const std::string& path);
  /// Tells every component the app quits (they save what is pending).
  void Quit();
  /// The summary JSON line of the run.
  std::string SummaryLine(double wallMs) const;

  platform::Engine& engine() { return *engine_; }
  platform::KeyValueStore* store() { return store_.get(); }
  long long frames() const { return frames_; }

 private:
  /// The window, or the headless screen, in pixels (`--size`, else a 540 x 960 phone).
  int ScreenWidth() const;
  int ScreenHeight() const;
  /// One clear line on stderr, and a message box when playing in a window.
  void Fail(const std::string& line) const;
  /// Loads the catalogues and sets the run's language (saving the first start's choice).
  void StartLanguage();

  AppOptions options_;
  std::unique_ptr<platform::FolderLock> lock_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<platform::EventSystem> events_;
  std::unique_ptr<platform::SimulatedClock> simClock_;
  std::unique_ptr<platform::KeyValueStore> store_;
  std::unique_ptr<platform::Assets> assets_;
  std::unique_ptr<platform::Renderer> renderer_;
  std::unique_ptr<AutoPlayer> autoPlayer_;
  /// With --events: watches the store's writes (the engine's store then is the recorder).
  std::unique_ptr<EventRecorder> recorder_;
  std::FILE* eventsOut_ = nullptr;
  std::unique_ptr<ScreenPose> pose_;
  /// `--input`: played into the input queue before each frame.
  std::unique_ptr<InputScript> input_;
  long long frames_ = 0;
  double simulated_ = 0;
};

/// The whole program: parse, run, print; returns the exit code.
int RunMain(int argc, const char* const* argv);

}  // namespace game
