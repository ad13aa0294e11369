#pragma once
// Where text (or a block of children) sits inside its rectangle.

#include "platform/core/Math.h"

namespace platform {

/// Row by row from the top-left; AnchorFractions relies on the order.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// The anchor as fractions of the free space: x 0 left .. 1 right, y 0 top .. 1 bottom.
inline Vector2 AnchorFractions(TextAnchor a) {
  int i = static_cast<int>(a);
  return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

}  // namespace platform
