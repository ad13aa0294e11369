#pragma once
// The engine's services and the frame loop that drives every scene.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenManager.h"

namespace platform {

class KeyValueStore;

/// Seconds spent in each part of the frames run while it is set (benches); the engine reads
/// no clock when none is set.
struct FrameTimes {
  double physics = 0;  ///< Box2D steps and the pose sync around them
  double layout = 0;   ///< canvas layout passes
  double render = 0;   ///< onRender
  double total = 0;    ///< the whole frame; update is what the others leave
  double update() const { return total - physics - layout - render; }
};

/// Owns the services; one engine is current at a time (components reach it through Get()).
class Engine {
 public:
  explicit Engine(uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The current engine; asserts that there is one.
  static Engine& Get();
  /// The current engine or null.
  static Engine* Current();

  Time time;
  Random random;
  Scheduler scheduler;
  TweenManager tweens;
  PhysicsWorld physics;
  Input input;
  SceneManager scenes;

  /// Local date-time source (not owned; the system clock when none is set).
  const Clock& clock() const { return *clock_; }
  void SetClock(const Clock* c) { clock_ = c ? c : &systemClock_; }
  /// The key-value store (not owned); null until the app sets one.
  KeyValueStore* store() const { return store_; }
  void SetStore(KeyValueStore* s) { store_ = s; }

  /// Called after LateUpdate and the deferred destroys (the renderer hooks in here).
  std::function<void()> onRender;
  /// Saves the current frame as a PNG (set by the app when it renders); false when it cannot.
  std::function<bool(const std::string& path)> captureScreen;
  /// The folder of the save data and of developer screenshots.
  std::string dataDir;
  /// The app is about to quit (window closed, headless run over): save what is pending.
  Event<> applicationQuit;
  /// The app goes to the background (true) or comes back (false).
  Event<bool> applicationPause;

  /// Runs one frame of `realDelta` seconds: fixed steps, input, Update, delayed calls, tweens,
  /// LateUpdate, deferred destroys, render.
  void Frame(float realDelta);
  /// Set by a bench to time the parts of each frame.
  FrameTimes* frameTimes = nullptr;
  /// Fixed steps that ran during the last frame.
  int lastFixedSteps() const { return lastFixedSteps_; }

 private:
  void FixedSteps();
  void FlushDestroys();
  SystemClock systemClock_;
  const Clock* clock_ = &systemClock_;
  KeyValueStore* store_ = nullptr;
  Engine* previous_ = nullptr;
  int lastFixedSteps_ = 0;
};

}  // namespace platform
