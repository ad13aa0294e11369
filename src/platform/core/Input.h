#pragma once
// The primary pointer (mouse and touch as one) and keys, as the game polls them each frame.

#include <functional>
#include <set>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

enum class PointerAction { Down, Move, Up };

/// One raw pointer event in screen pixels (origin at the top left).
struct PointerInput {
  PointerAction action;
  Vector2 screen;
};

class Input {
 public:
  /// Queues a pointer event for the next input phase.
  void QueuePointer(PointerAction action, Vector2 screen) { queue_.push_back({action, screen}); }
  void QueueKeyDown(int key) { keyQueue_.push_back(key); }

  /// Pressed during this frame.
  bool GetMouseButtonDown(int button = 0) const { return button == 0 && down_; }
  /// Held (including the frame of the press).
  bool GetMouseButton(int button = 0) const { return button == 0 && held_; }
  /// Released during this frame.
  bool GetMouseButtonUp(int button = 0) const { return button == 0 && up_; }
  /// Last pointer position in screen pixels, origin at the top left.
  Vector2 mousePosition() const { return position_; }
  bool GetKeyDown(int key) const { return keysDown_.count(key) > 0; }
  /// True while the current press started over the interface (world input ignores it).
  bool pressStartedOverUI() const { return pressOverUI_; }

  /// Interface hook: sees each pointer event first; returns true when the interface took it.
  std::function<bool(const PointerInput&)> uiHandler;

  /// The input phase: clears last frame's edges, then applies the queued events.
  void BeginFrame();

 private:
  std::vector<PointerInput> queue_;
  std::vector<PointerInput> events_;
  std::vector<int> keyQueue_;
  std::set<int> keysDown_;
  bool down_ = false, held_ = false, up_ = false, pressOverUI_ = false;
  Vector2 position_{};
};

}  // namespace platform
