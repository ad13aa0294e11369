/*
 * Keeps the tiles in a hash map, with two things derived from it: a bounding box and a sorted cell
 * list that is rebuilt on demand once stale. Edits store first and raise tilesChanged afterwards,
 * so a listener that reads the map sees the new tiles. A visit walks the cached list in place, so
 * edits made during it must leave that list alone. Position queries look up the Grid on each call
 * and pass between world and local space through the Transform.
 */
#include "platform/tilemap/Tilemap.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tilemap/Grid.h"

namespace platform {

Grid* Tilemap::layoutGrid() const {
  return gameObject() ? gameObject()->GetComponentInParent<Grid>() : nullptr;
}

const TileBase* Tilemap::GetTile(Vector3Int cell) const {
  auto it = cells_.find(cell);
  return it == cells_.end() ? nullptr : it->second.tile;
}

bool Tilemap::Put(Vector3Int cell, const TileBase* tile) {
  if (!tile) {
    if (cells_.erase(cell) == 0) return false;
    sortedDirty_ = true;
    return true;
  }
  auto [it, added] = cells_.try_emplace(cell);
  // Putting the same tile again leaves the cell's colour as it is.
  if (!added && it->second.tile == tile) return false;
  it->second = {tile, Color::White()};
  // Replacing a tile keeps the set of cells the same, so only a new cell affects the bounds and
  // the order.
  if (added) {
    bounds_.Encapsulate(cell);
    sortedDirty_ = true;
  }
  return true;
}

void Tilemap::SetTile(Vector3Int cell, const TileBase* tile) {
  if (!Put(cell, tile)) return;
  std::vector<Vector3Int> changed{cell};
  tilesChanged.Invoke(changed);
}

void Tilemap::SetTiles(const std::vector<Vector3Int>& cells, const std::vector<const TileBase*>& tiles) {
  if (cells.size() != tiles.size())
    LogWarning("Tilemap '{}': SetTiles got {} cells and {} tiles; setting the first {}",
               gameObject() ? gameObject()->name : "", cells.size(), tiles.size(),
               std::min(cells.size(), tiles.size()));
  size_t n = std::min(cells.size(), tiles.size());
  // A cell may come twice; it counts as changed when its final tile differs from the first one.
  std::vector<Vector3Int> touched;
  std::unordered_map<Vector3Int, const TileBase*, Vector3IntHash> before;
  touched.reserve(n);
  before.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    // The old tile is read before Put, and only at a cell's first entry. If a cell holds A and the
    // lists set it to B and then to A, it is not announced, though its colour is now white.
    if (before.try_emplace(cells[i], GetTile(cells[i])).second) touched.push_back(cells[i]);
    Put(cells[i], tiles[i]);
  }
  std::vector<Vector3Int> changed;
  changed.reserve(touched.size());
  for (const Vector3Int& c : touched)
    if (GetTile(c) != before[c]) changed.push_back(c);
  if (!changed.empty()) tilesChanged.Invoke(changed);
}

void Tilemap::ClearAllTiles() {
  // Copied before the clear: listeners get the removed cells, and SortedCells returns a reference
  // to a member.
  std::vector<Vector3Int> changed = SortedCells();
  cells_.clear();
  // A running visit is indexing sorted_, so then the list is only marked stale and keeps its
  // contents.
  if (visiting_ == 0) {
    sorted_.clear();
    sortedDirty_ = false;
  } else {
    sortedDirty_ = true;
  }
  bounds_ = {};
  if (!changed.empty()) tilesChanged.Invoke(changed);
}

Color Tilemap::GetColor(Vector3Int cell) const {
  auto it = cells_.find(cell);
  return it == cells_.end() ? Color::White() : it->second.color;
}

void Tilemap::SetColor(Vector3Int cell, Color c) {
  auto it = cells_.find(cell);
  if (it != cells_.end()) it->second.color = c;
}

void Tilemap::CompressBounds() {
  bounds_ = {};
  for (auto& [cell, data] : cells_) bounds_.Encapsulate(cell);
}

std::vector<const TileBase*> Tilemap::GetTilesBlock(const BoundsInt& box) const {
  std::vector<const TileBase*> out;
  if (box.empty()) return out;
  out.reserve(static_cast<size_t>(box.volume()));
  Vector3Int m = box.max();
  // The upper corner is exclusive: min (0,0,0) and max (2,2,1) give (0,0), (1,0), (0,1), (1,1).
  for (int z = box.min.z; z < m.z; ++z)
    for (int y = box.min.y; y < m.y; ++y)
      for (int x = box.min.x; x < m.x; ++x) out.push_back(GetTile({x, y, z}));
  return out;
}

const std::vector<Vector3Int>& Tilemap::SortedCells() const {
  // Rebuilding sorted_ here would change the list under the running visit. The flag stays set, so
  // the first call after the visit rebuilds the cached list.
  if (visiting_ > 0 && (sortedDirty_ || sorted_.size() != cells_.size())) {
    sortedAside_.clear();
    for (auto& [cell, data] : cells_) sortedAside_.push_back(cell);
    std::sort(sortedAside_.begin(), sortedAside_.end());
    return sortedAside_;
  }
  if (sortedDirty_ || sorted_.size() != cells_.size()) {
    sorted_.clear();
    sorted_.reserve(cells_.size());
    for (auto& [cell, data] : cells_) sorted_.push_back(cell);
    std::sort(sorted_.begin(), sorted_.end());
    sortedDirty_ = false;
  }
  return sorted_;
}

Vector3Int Tilemap::WorldToCell(Vector3 world) const {
  Vector3 local = transform() ? transform()->InverseTransformPoint(world) : world;
  Grid* g = layoutGrid();
  return Grid::FloorToCell(local, g ? g->cellSize : Vector3{1, 1, 0});
}

Vector3 Tilemap::CellToWorld(Vector3Int cell) const {
  Grid* g = layoutGrid();
  // Without a Grid the cell's z is dropped: cell (2,3,5) lies at local (2,3,0).
  Vector3 local = g ? g->CellToLocal(cell) : Vector3{float(cell.x), float(cell.y), 0.f};
  return transform() ? transform()->TransformPoint(local) : local;
}

Vector3 Tilemap::GetCellCenterWorld(Vector3Int cell) const {
  Grid* g = layoutGrid();
  Vector3 local = g ? g->GetCellCenterLocal(cell) : Vector3{cell.x + 0.5f, cell.y + 0.5f, 0.f};
  return transform() ? transform()->TransformPoint(local) : local;
}

Vector3 Tilemap::cellSizeWorld() const {
  Grid* g = layoutGrid();
  Vector3 size = g ? g->cellSize : Vector3{1, 1, 0};
  return transform() ? Vector3::Scale(size, transform()->lossyScale()) : size;
}

void Tilemap::KeepAlive(std::shared_ptr<const TileSet> set) {
  // Each set is stored once, however many times it is handed in; null is ignored.
  if (set && std::find(keepAlive_.begin(), keepAlive_.end(), set) == keepAlive_.end())
    keepAlive_.push_back(std::move(set));
}

}  // namespace platform
