#pragma once
// An axis-aligned box of tile map cells.

#include <algorithm>

#include "platform/core/Math.h"

namespace platform {

/// Cells from `min` (inclusive) over `size` cells on each axis; a box with a size of 0 on any
/// axis holds no cell.
struct BoundsInt {
  Vector3Int min{};
  Vector3Int size{};

  constexpr BoundsInt() = default;
  constexpr BoundsInt(Vector3Int min_, Vector3Int size_) : min(min_), size(size_) {}

  /// One past the last cell on each axis.
  constexpr Vector3Int max() const { return {min.x + size.x, min.y + size.y, min.z + size.z}; }
  constexpr bool empty() const { return size.x <= 0 || size.y <= 0 || size.z <= 0; }
  /// Number of cells in the box.
  constexpr long long volume() const {
    return empty() ? 0 : static_cast<long long>(size.x) * size.y * size.z;
  }
  constexpr bool Contains(Vector3Int c) const {
    Vector3Int m = max();
    return c.x >= min.x && c.x < m.x && c.y >= min.y && c.y < m.y && c.z >= min.z && c.z < m.z;
  }
  /// Grows the box to hold `c` (an empty box becomes that one cell).
  constexpr void Encapsulate(Vector3Int c) {
    if (empty()) {
      min = c;
      size = {1, 1, 1};
      return;
    }
    Vector3Int m = max();
    Vector3Int lo{std::min(min.x, c.x), std::min(min.y, c.y), std::min(min.z, c.z)};
    Vector3Int hi{std::max(m.x, c.x + 1), std::max(m.y, c.y + 1), std::max(m.z, c.z + 1)};
    min = lo;
    size = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
  }
  constexpr bool operator==(const BoundsInt&) const = default;
};

}  // namespace platform
