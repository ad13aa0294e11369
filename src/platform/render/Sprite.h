#pragma once
// A named image placed in a sprite atlas.

#include <string>

#include "platform/core/Math.h"
#include "platform/core/Rect.h"

namespace platform {

class SpriteAtlas;

/// 9-slice border in source pixels, in the order left, bottom, right, top.
struct SpriteBorder {
  int left = 0, bottom = 0, right = 0, top = 0;
  constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
  constexpr bool operator==(const SpriteBorder&) const = default;
};

struct Sprite {
  std::string name;
  /// Size in source pixels.
  int width = 0, height = 0;
  /// Source pixels per world unit (16: one tile per unit).
  float pixelsPerUnit = 16.f;
  SpriteBorder border;
  /// Normalized point the sprite is placed by (0.5, 0.5 its centre; y up).
  Vector2 pivot{0.5f, 0.5f};
  /// Placement in the atlas texture (valid once the atlas is packed), and of its desaturated twin.
  RectInt rect;
  RectInt greyRect;
  /// The atlas holding the pixels.
  SpriteAtlas* atlas = nullptr;

  /// Size in world units.
  Vector2 WorldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

}  // namespace platform
