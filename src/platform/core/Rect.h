#pragma once
// Axis-aligned rectangles: float for world and canvas space, int for pixels.

#include <algorithm>

#include "platform/core/Math.h"

namespace platform {

/// A rectangle from its minimum corner; y grows upwards in world and canvas space.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Min edges inclusive, max edges exclusive.
  constexpr bool Contains(Vector2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  constexpr bool Overlaps(const Rect& o) const {
    return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
  }
  /// Point at normalized coordinates (0,0 the min corner, 1,1 the max corner).
  constexpr Vector2 PointAt(Vector2 n) const { return {x + width * n.x, y + height * n.y}; }
  constexpr bool operator==(const Rect&) const = default;
};

/// Whole-pixel rectangle (atlas placements, viewports); y grows downwards like the screen.
struct RectInt {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const RectInt&) const = default;
};

}  // namespace platform
