#pragma once
// A rectangle of a world object that the pointer can press, without a physics collider.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/core/Registered.h"

namespace platform {

/// When the pointer misses every canvas, the event system looks for the topmost area under it
/// (highest `order`, then made last) through Camera::main() and routes the press, click and
/// drags to that object's pointer components, as for interface elements. World presses stay
/// visible to world input (they are not "over the interface").
class PointerArea2D : public Component, public Registered<PointerArea2D> {
 public:
  PointerArea2D();

  /// Size and centre offset in the object's local units (scaled and turned with it).
  Vector2 size{1.f, 1.f};
  Vector2 offset{0.f, 0.f};
  int order = 0;

  bool Contains(Vector2 worldPoint) const;
};

}  // namespace platform
