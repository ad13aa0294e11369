#pragma once
// Clips the children of an element to its rectangle (drawing and pointer hits).

#include "platform/core/Component.h"

namespace platform {

/// Clips to the screen-aligned bounds of the rectangle (rotated masks clip to their bounds).
class RectMask2D : public Component {
 public:
  static constexpr Kind kComponentKind = kKindRectMask;
  using ComponentKindOwner = RectMask2D;
  RectMask2D() { AddKind(kComponentKind); }
};

}  // namespace platform
