#pragma once
// A layer of tiles on a Grid: cell -> tile asset, with a colour per cell.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/BoundsInt.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/tilemap/Tile.h"

namespace platform {

class Grid;

/// Hash of a cell, for maps keyed by cell.
struct Vector3IntHash {
  size_t operator()(const Vector3Int& c) const noexcept {
    uint64_t k = (static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32) ^ static_cast<uint32_t>(c.y);
    k ^= static_cast<uint64_t>(static_cast<uint32_t>(c.z)) * 0x9E3779B97F4A7C15ull;
    k = (k ^ (k >> 30)) * 0xBF58476D1CE4E5B9ull;
    k = (k ^ (k >> 27)) * 0x94D049BB133111EBull;
    return static_cast<size_t>(k ^ (k >> 31));
  }
};

/// Tiles by cell. Sits on a child of the Grid object (or on it); positions go through this
/// object's Transform and the Grid's cell size, and without a Grid through unit cells.
/// Tiles are borrowed: whoever sets them keeps their TileSet alive (or hands it to KeepAlive).
class Tilemap : public Component {
 public:
  /// Tint of the whole map, multiplied with each cell's colour when drawn.
  Color color = Color::White();

  /// Fired after SetTile, SetTiles and ClearAllTiles with the cells whose tile changed (each once).
  /// A renderer and a collider listen; colour changes are not announced.
  Event<const std::vector<Vector3Int>&> tilesChanged;

  /// The Grid on this object or the nearest parent; null when there is none.
  Grid* layoutGrid() const;

  const TileBase* GetTile(Vector3Int cell) const;
  /// The tile when it is a T (a TileOre, say), else null.
  template <class T>
  const T* GetTile(Vector3Int cell) const {
    return dynamic_cast<const T*>(GetTile(cell));
  }
  bool HasTile(Vector3Int cell) const { return cells_.count(cell) != 0; }

  /// Puts `tile` in the cell (null removes it). A cell that gets a different tile turns white.
  void SetTile(Vector3Int cell, const TileBase* tile);
  /// Sets many cells with a single tilesChanged. Pairs cells[i] with tiles[i]; a later entry for
  /// the same cell wins.
  void SetTiles(const std::vector<Vector3Int>& cells, const std::vector<const TileBase*>& tiles);
  /// Removes every tile (one tilesChanged) and empties the bounds.
  void ClearAllTiles();

  /// The cell's colour (white for a new tile and for an empty cell).
  Color GetColor(Vector3Int cell) const;
  /// Sets the colour of the tile in the cell; does nothing on an empty cell.
  void SetColor(Vector3Int cell, Color c);

  /// Number of cells holding a tile.
  int tileCount() const { return static_cast<int>(cells_.size()); }
  /// Box around every cell that held a tile since the last CompressBounds (removing a tile does
  /// not shrink it).
  const BoundsInt& cellBounds() const { return bounds_; }
  /// Shrinks cellBounds to the cells that hold a tile now.
  void CompressBounds();
  /// Tiles of every cell of `box`, x fastest, then y, then z; null for empty cells.
  std::vector<const TileBase*> GetTilesBlock(const BoundsInt& box) const;

  /// Calls fn(cell, tile, colour) for every tile, ordered by x, then y, then z. fn may set tiles:
  /// the visit goes over the cells present when it began and skips those removed meanwhile.
  template <class Fn>
  void ForEachTile(Fn&& fn) const {
    if (visiting_ > 0) {
      // Inside another visit: a copy, the outer visit keeps its order.
      std::vector<Vector3Int> order = SortedCells();
      for (const Vector3Int& c : order) {
        auto it = cells_.find(c);
        if (it != cells_.end()) fn(c, it->second.tile, it->second.color);
      }
      return;
    }
    // The cached order itself (drawn every frame: no copy); changes during the visit only mark
    // it stale, so the visit still goes over the cells present when it began.
    const std::vector<Vector3Int>& order = SortedCells();
    ++visiting_;
    for (size_t i = 0; i < order.size(); ++i) {
      const Vector3Int c = order[i];
      auto it = cells_.find(c);
      if (it != cells_.end()) fn(c, it->second.tile, it->second.color);
    }
    --visiting_;
  }

  Vector3Int WorldToCell(Vector3 world) const;
  /// World position of the cell's lower-left corner.
  Vector3 CellToWorld(Vector3Int cell) const;
  Vector3 GetCellCenterWorld(Vector3Int cell) const;
  /// World size of one cell (the Grid's cell size times this object's scale).
  Vector3 cellSizeWorld() const;

  /// Keeps a tile set alive as long as this map (for maps whose tiles come from a loaded file).
  void KeepAlive(std::shared_ptr<const TileSet> set);

 private:
  struct CellData {
    const TileBase* tile = nullptr;
    Color color = Color::White();
  };
  // Returns true when the cell's tile changed.
  bool Put(Vector3Int cell, const TileBase* tile);
  const std::vector<Vector3Int>& SortedCells() const;

  std::unordered_map<Vector3Int, CellData, Vector3IntHash> cells_;
  BoundsInt bounds_;
  mutable std::vector<Vector3Int> sorted_;
  mutable bool sortedDirty_ = false;
  mutable int visiting_ = 0;
  /// The fresh order asked for during a visit (the cached one is being walked).
  mutable std::vector<Vector3Int> sortedAside_;
  std::vector<std::shared_ptr<const TileSet>> keepAlive_;
};

}  // namespace platform
