#pragma once
// What a pointer handler is told about a press, click or drag.

#include "platform/core/Math.h"

namespace platform {

class GameObject;

struct PointerEventData {
  int pointerId = 0;
  /// Screen position in window pixels, origin at the top left.
  Vector2 position{};
  /// Movement since the last drag event, in screen pixels.
  Vector2 delta{};
  /// Where the press began.
  Vector2 pressPosition{};
  /// The object the press went to, and the object being dragged (either may be null).
  GameObject* pointerPress = nullptr;
  GameObject* pointerDrag = nullptr;
  bool dragging = false;
  /// Set by a handler to stop the event from reaching world input.
  bool used = false;
};

}  // namespace platform
