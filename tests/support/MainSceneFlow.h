#pragma once
// The real game, headless, on a save written beforehand, built by the game's own builder and
// played only by pointer input and keys; and a look at what the screen shows.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/core/Scene.h"
#include "support/Process.h"

namespace platform {
class RecordingAudioBackend;
class Text;
}  // namespace platform
namespace game {
class GameManager;
class RouletteLevel;
class Slot;
}  // namespace game

namespace testsupport {

/// One frame as the player sees it: R,G,B,A bytes, rows top to bottom.
struct ScreenFrame {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  /// The colour at a pixel (transparent black off the frame).
  platform::Color At(int x, int y) const;
  /// Pixels inside `area` (clipped to the frame) within `tolerance` of `colour` on each channel.
  int CountNear(platform::RectInt area, platform::Color colour, float tolerance = 0.08f) const;
  /// Pixels inside `area` that differ from `other` by more than `tolerance` on some channel.
  int CountChanged(const ScreenFrame& other, platform::RectInt area, float tolerance = 0.04f) const;
};

class MainSceneFlow {
 public:
  /// How the game is started; set with the chained setters: Options().Seed(5).Size({720, 1280}).
  struct Options {
    uint64_t seed = 3;
    /// The screen in pixels; the default phone when unset.
    std::optional<std::pair<int, int>> size;
    /// `--input`: a script played before each frame.
    std::string inputFile;
    /// `--autoplay`: the game plays itself as a person would.
    bool autoplay = false;
    /// `--events`: the CSV of progress events to write, as a report run does (none when empty).
    std::string eventsFile;
    /// Stored texts written into the save beside the integers (dates, JSON).
    std::map<std::string, std::string> texts;

    Options& Seed(uint64_t s) {
      seed = s;
      return *this;
    }
    Options& Size(std::pair<int, int> s) {
      size = s;
      return *this;
    }
    Options& Input(std::string file) {
      inputFile = std::move(file);
      return *this;
    }
    Options& Autoplay() {
      autoplay = true;
      return *this;
    }
    Options& Events(std::string file) {
      eventsFile = std::move(file);
      return *this;
    }
    Options& Text(const std::string& key, std::string value) {
      texts[key] = std::move(value);
      return *this;
    }
  };
  explicit MainSceneFlow(const std::map<std::string, int>& save) : MainSceneFlow(save, Options{}) {}
  MainSceneFlow(const std::map<std::string, int>& save, const Options& options);
  ~MainSceneFlow();

  bool started = false;
  platform::Engine& engine() { return app_->engine(); }
  game::GameApp& app() { return *app_; }
  platform::Scene* scene() { return engine().scenes.GetActiveScene(); }
  void Run(double seconds) { app_->RunHeadless(seconds); }
  platform::GameObject* Find(const char* name) { return scene()->Find(name); }
  static platform::Vector2 Center(platform::GameObject* g);
  void Press(platform::Vector2 at);
  void MoveTo(platform::Vector2 at);
  void Release(platform::Vector2 at);
  void Tap(platform::Vector2 at);
  /// A key press (SDL keycode) in the next frame.
  void Key(int key);
  /// Taps the named control where it is on screen; false when it is not shown.
  bool TapOn(const char* name);
  /// The topmost interface element under a point is `target` or inside it.
  bool TopmostIs(platform::Vector2 at, platform::GameObject* target);
  const std::string& dir() const { return dir_.path(); }
  /// With OREFALL_SHOT_DIR set, saves what the screen shows there (to be looked at).
  void Shot(const std::string& name);
  /// Draws what the screen shows now.
  ScreenFrame Frame();
  /// Where an interface element lies on screen, in pixels from the top left.
  static platform::RectInt Bounds(platform::GameObject* g);
  game::GameManager* hub();
  game::Slot* Cell(int id);
  int Stored();
  int Balance();
  float TimeScale() { return engine().time.timeScale; }
  game::RouletteLevel* Roulette();
  /// From here on every sound the game plays is recorded (and the record starts empty).
  platform::RecordingAudioBackend& RecordSounds();
  /// Every text shown under the named object, joined by '|'.
  std::string TextsOf(const char* name);
  bool RouletteShown();
  /// Pixels of the text's colour inside its rectangle on a frame drawn now: it is on screen.
  int DrawnPixelsOf(platform::Text* text);

  /// Taps the ore in the mine until the storage holds `count` (it moves to the sell view by
  /// itself once full). False when it never gets there.
  bool CollectOre(int count);
  /// In the sell view, holds a finger over the sale point until the storage is empty.
  void PourAll();
  /// Sells a storage of ore on a save one sale short of its level; true once the roulette shows.
  bool CompleteLevelBySale();
  /// Closes the offer a level-up puts up, if one is shown.
  void CloseOffers();
  /// Lets a stand-in advertisement that has come up run its course and closes it.
  void DismissAd();
  /// Runs until `done` holds (at most `seconds`); true when it did.
  template <class F>
  bool RunUntil(F&& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Run(1.0 / 60);
    }
    return done();
  }

  /// Where taps find ore in the mine, and where a finger pours in the sell view (default screen).
  static constexpr platform::Vector2 kMinePoint{270, 300};
  static constexpr platform::Vector2 kPourPoint{270, 560};

 private:
  TempDir dir_;
  std::unique_ptr<game::GameApp> app_;
  platform::RecordingAudioBackend* recorder_ = nullptr;
  std::pair<int, int> size_{540, 960};
};

}  // namespace testsupport
