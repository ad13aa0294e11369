#pragma once
// Calls the game's frames: a loop on the desktop, the page's own frames in a browser.

#include <functional>

namespace platform {

enum class FramePace {
  /// About 60 frames a second: vsync, or a short sleep when a frame came early.
  Display,
  /// As fast as the machine allows (headless runs); a browser page still gets its turns.
  Fast,
};

/// Calls `frame` until it returns false, then `done` once. On the desktop this returns after
/// `done`. In a browser it returns at once: the page calls the frames (a page that blocks gets
/// no input and draws nothing), and `done` runs after the last one. Both functions are kept
/// until then, so whatever they hold lives as long as the loop.
void RunFrameLoop(FramePace pace, std::function<bool()> frame, std::function<void()> done);

}  // namespace platform
