#pragma once
// Runs the game: services, scenes, the headless loop and the summary line.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "platform/Engine.h"
#include "platform/Forward.h"
#include "platform/core/Clock.h"
#include "platform/store/KeyValueStore.h"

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
  /// One headless frame of 1/60 s.
  void HeadlessFrame();
  /// Opens the window (a page's canvas), the sound device and haptics; false (one line on
  /// stderr) when there is no display.
  bool OpenWindow();
  /// One frame in the window: its events, the game's frame and the drawing. False once the
  /// game is over: the window closed, Ctrl+Q, or `seconds` of game time played when given.
  bool WindowFrame();
  /// After the window's last frame: writes the screenshot asked for; returns the exit code.
  int FinishWindow();
  /// Plays in a window until it is closed (or `seconds` of game time, when given): the frame
  /// loop over WindowFrame, on the desktop only (a page returns at once). Returns the exit code.
  int RunWindow();
  /// Going to the background (a hidden tab or window, a phone's home button) pauses the game and
  /// saves, and in a browser the save reaches the browser's storage at once; coming back resumes.
  /// Only a change does anything.
  void SetBackground(bool background);
  /// Draws the last frame into an off-screen renderer of the window's size and writes a PNG.
  bool SaveScreenshot(const std::string& path);
  /// Tells every component the app quits (they save what is pending).
  void Quit();
  /// Writes what the store still holds in memory. When the disk will not take it, says so (on
  /// stderr, and in a window with a chance to free space and try again) and returns false.
  bool SaveOnQuit();
  /// The summary JSON line of the run.
  std::string SummaryLine(double wallMs) const;
  /// What a script outside the game may ask of the running game, as JSON (the browser tests
  /// find controls with it, then press them with a finger): `where NAME` gives the output-pixel
  /// centre of the first shown element of that name, `slot N` the centre of board or pipe cell
  /// N and the item it holds, `stats` the summary line's fields, `stored KEY` the text the save
  /// holds under KEY, `frames` the milliseconds each of the last window frames took (oldest
  /// first; the bench reads them); null when there is no such thing.
  std::string Probe(std::string_view query);

  platform::Engine& engine() { return *engine_; }
  platform::KeyValueStore* store() { return store_.get(); }
  long long frames() const { return frames_; }

 private:
  /// The window, or the headless screen, in pixels (`--size`, else a 540 x 960 phone).
  int ScreenWidth() const;
  int ScreenHeight() const;
  /// One clear line on stderr, and a message box when playing in a window.
  void Fail(const platform::Message& message) const;
  /// A message box with "Try again" and "Quit without saving"; true for the first.
  bool AskToTryAgain(const platform::Message& message) const;
  /// Loads the catalogues and picks a language for what may go wrong before the save opens.
  void LoadLanguages();
  /// Sets the run's language from the save (saving the first start's choice).
  void StartLanguage();

  AppOptions options_;
  std::unique_ptr<platform::FolderLock> lock_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<platform::EventSystem> events_;
  std::unique_ptr<platform::SimulatedClock> simClock_;
  std::unique_ptr<platform::KeyValueStore> store_;
  /// The store on disk (store_ itself); null before Start.
  platform::SqliteStore* sqlite_ = nullptr;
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
  std::chrono::steady_clock::time_point began_;
  /// The steady clock after each step of the way to the first frame, logged with it.
  std::vector<std::pair<const char*, std::chrono::steady_clock::time_point>> startup_;
  void Mark(const char* step) { startup_.emplace_back(step, std::chrono::steady_clock::now()); }
  /// The window's clock at the end of the last frame.
  uint64_t lastCounter_ = 0;
  bool background_ = false;
  /// What the last window frames cost, in milliseconds: a ring, next_ the oldest once full.
  std::vector<float> frameMs_;
  size_t frameNext_ = 0;
};

/// The whole program: parse, run, print; returns the exit code.
int RunMain(int argc, const char* const* argv);

}  // namespace game
