#pragma once
// Frame time as the game reads it.

#include <algorithm>
#include <vector>

namespace platform {

struct Time {
  /// Scaled seconds of this frame (the fixed step inside FixedUpdate).
  float deltaTime = 0.f;
  /// Real seconds of this frame.
  float unscaledDeltaTime = 0.f;
  /// 0 stops physics steps and game-time timers; real-time ones go on.
  float timeScale = 1.f;
  /// Scaled seconds since start.
  double time = 0.0;
  /// Real seconds since start.
  double unscaledTime = 0.0;
  double realtimeSinceStartup = 0.0;
  float fixedDeltaTime = 0.02f;
  double fixedTime = 0.0;
  long long frameCount = 0;
  /// Longest real frame time taken into account (the window clamps to this).
  float maximumDeltaTime = 0.1f;
  bool inFixedStep = false;
  /// Scaled time not yet consumed by fixed steps.
  double fixedAccumulator = 0.0;

  /// Stops the world for `holder` (a panel, an advertisement). Holds overlap: the scale found by
  /// the first holder comes back only when the last one lets go, whatever order they close in.
  void HoldPause(const void* holder) {
    if (IsPauseHeld(holder)) return;
    if (pauseHolders_.empty()) scaleBeforePause_ = timeScale;
    pauseHolders_.push_back(holder);
    timeScale = 0.f;
  }
  /// Lets go of `holder`'s pause; a holder that holds none changes nothing.
  void ReleasePause(const void* holder) {
    auto it = std::find(pauseHolders_.begin(), pauseHolders_.end(), holder);
    if (it == pauseHolders_.end()) return;
    pauseHolders_.erase(it);
    if (pauseHolders_.empty()) timeScale = scaleBeforePause_;
  }
  bool IsPauseHeld(const void* holder) const {
    return std::find(pauseHolders_.begin(), pauseHolders_.end(), holder) != pauseHolders_.end();
  }
  bool IsPaused() const { return !pauseHolders_.empty(); }
  /// Forgets every hold and runs at `scale` (a scene reload starts afresh).
  void ResetPauses(float scale = 1.f) {
    pauseHolders_.clear();
    scaleBeforePause_ = scale;
    timeScale = scale;
  }

 private:
  std::vector<const void*> pauseHolders_;
  float scaleBeforePause_ = 1.f;
};

}  // namespace platform
