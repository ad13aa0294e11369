#pragma once
// Plays the game as a person would: looks at what is on screen and answers with presses and
// drags through the engine's input queue. It never calls game code.

#include <deque>
#include <string>

#include "platform/Math.h"

namespace platform {
class Engine;
}

namespace game {

class AutoPlayer {
 public:
  explicit AutoPlayer(platform::Engine& engine) : engine_(engine) {}

  /// Queues this frame's pointer input; call before each engine frame.
  void BeforeFrame();
  /// What it did, for the log.
  int drags() const { return drags_; }
  int taps() const { return taps_; }

 private:
  struct Step {
    int action;  // 0 down, 1 move, 2 up, 3 wait
    platform::Vector2 at;
  };
  void Decide();
  bool PlanBoardMove();
  bool PlanButtons();
  void PlanTap(platform::Vector2 at);
  /// Press, sweep for `frames` frames, release.
  void PlanHold(platform::Vector2 at, int frames);
  void PlanDrag(platform::Vector2 from, platform::Vector2 to);

  platform::Engine& engine_;
  std::deque<Step> plan_;
  double nextDecision_ = 1.0;
  int drags_ = 0, taps_ = 0;
  int idleInSellView_ = 0;
  /// When the advertisement on screen appeared (real seconds), or -1.
  double adSeenAt_ = -1;
  static constexpr double kWatchAdSeconds = 6.0;
};

}  // namespace game
