#pragma once
// The autoplayer's hand in the mini game: takes the free game when the mini-game button offers
// it, presses start, keeps a finger on the field under the falling picks, and collects the purse.
// Like the autoplayer it only reads what is on screen and answers with pointer input.

#include "platform/Forward.h"

namespace game {

class MiniGameAutoPlay {
 public:
  /// Call before each frame while the autoplayer has no plan of its own running. True when this
  /// frame's input is the mini game's (the autoplayer then waits).
  static bool BeforeFrame(platform::Engine& engine);
};

}  // namespace game
