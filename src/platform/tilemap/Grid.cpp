/*
 * Converts positions to cells and back, dividing or multiplying by the cell size on each axis. The
 * world variants go through the object's Transform when there is one and otherwise treat world
 * positions as local.
 */
#include "platform/tilemap/Grid.h"

#include <climits>
#include <cmath>

#include "platform/core/Transform.h"

namespace platform {

namespace {

// Floor of v / size as an int; a bad position (NaN, far out) lands in a valid cell, not in UB.
int FloorCell(float v, float size) {
  // A size of 0 puts the axis in cell 0 and avoids the division; the default z size relies on
  // this.
  if (size <= 0.f) return 0;
  double f = std::floor(static_cast<double>(v) / size);
  if (!std::isfinite(f)) return 0;
  // Clamped before the cast, because converting an out-of-range double to int is undefined.
  if (f <= INT_MIN) return INT_MIN;
  if (f >= INT_MAX) return INT_MAX;
  return static_cast<int>(f);
}

}  // namespace

Vector3Int Grid::FloorToCell(Vector3 local, Vector3 size) {
  return {FloorCell(local.x, size.x), FloorCell(local.y, size.y), FloorCell(local.z, size.z)};
}

Vector3 Grid::CellToLocal(Vector3Int cell) const {
  return {cell.x * cellSize.x, cell.y * cellSize.y, cell.z * cellSize.z};
}

Vector3 Grid::GetCellCenterLocal(Vector3Int cell) const {
  return CellToLocal(cell) + Vector3{cellSize.x * 0.5f, cellSize.y * 0.5f, cellSize.z * 0.5f};
}

Vector3Int Grid::WorldToCell(Vector3 world) const {
  return LocalToCell(transform() ? transform()->InverseTransformPoint(world) : world);
}

Vector3 Grid::CellToWorld(Vector3Int cell) const {
  Vector3 local = CellToLocal(cell);
  return transform() ? transform()->TransformPoint(local) : local;
}

Vector3 Grid::GetCellCenterWorld(Vector3Int cell) const {
  Vector3 local = GetCellCenterLocal(cell);
  return transform() ? transform()->TransformPoint(local) : local;
}

}  // namespace platform
