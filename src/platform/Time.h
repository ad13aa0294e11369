#pragma once
// Frame time as the game reads it.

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
};

}  // namespace platform
