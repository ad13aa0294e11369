/*
 * Keeps tiles in an owning vector sorted by id and in a map from id to the same objects; Add fills
 * both together.
 */
#include "platform/tilemap/Tile.h"

#include <algorithm>

namespace platform {

TileBase::~TileBase() = default;

TileBase* TileSet::Add(int tileId, std::unique_ptr<TileBase> tile) {
  if (!tile || tileId < 0 || byId_.count(tileId)) return nullptr;
  tile->id = tileId;
  TileBase* raw = tile.get();
  auto at = std::upper_bound(tiles_.begin(), tiles_.end(), tileId,
                             [](int v, const std::unique_ptr<TileBase>& t) { return v < t->id; });
  // Inserting moves the unique_ptrs, not the tiles, so pointers in byId_ stay valid.
  tiles_.insert(at, std::move(tile));
  byId_.emplace(tileId, raw);
  return raw;
}

const TileBase* TileSet::Find(int tileId) const {
  auto it = byId_.find(tileId);
  return it == byId_.end() ? nullptr : it->second;
}

const TileBase* TileSet::FindByName(std::string_view tileName) const {
  for (auto& t : tiles_)
    if (t->name == tileName) return t.get();
  return nullptr;
}

}  // namespace platform
