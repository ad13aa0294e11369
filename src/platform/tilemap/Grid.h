#pragma once
// The cell layout shared by the tile maps placed on its child objects.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

/// Rectangular cells of `cellSize` in the object's local space; its Transform places, scales and
/// rotates the whole grid. Cell (x, y) covers [x, x + 1) x [y, y + 1) cells from the local origin.
class Grid : public Component {
 public:
  /// Size of a cell in local units. A z of 0 puts every position into layer z = 0.
  Vector3 cellSize{1, 1, 0};

  /// The cell holding a local position (rounded down, so -0.25 is in cell -1).
  Vector3Int LocalToCell(Vector3 local) const { return FloorToCell(local, cellSize); }
  /// The same for any cell size.
  static Vector3Int FloorToCell(Vector3 local, Vector3 size);
  /// Local position of a cell's lower-left corner.
  Vector3 CellToLocal(Vector3Int cell) const;
  Vector3 GetCellCenterLocal(Vector3Int cell) const;

  /// The same through this object's Transform.
  Vector3Int WorldToCell(Vector3 world) const;
  Vector3 CellToWorld(Vector3Int cell) const;
  Vector3 GetCellCenterWorld(Vector3Int cell) const;
};

}  // namespace platform
