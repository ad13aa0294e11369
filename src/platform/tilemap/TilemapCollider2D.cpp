/*
 * Mirrors the map's Grid-type tiles as box fixtures, remembered by cell in boxes_. BuildFixtures
 * makes them all in one visit of the map, and while the collider is attached each tilesChanged
 * event replaces just the cells it names. The subscription lasts from OnEnable to OnDisable.
 */
#include "platform/tilemap/TilemapCollider2D.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tilemap/Grid.h"

namespace platform {

void TilemapCollider2D::OnEnable() {
  if (!tilemap_) {
    tilemap_ = GetComponent<Tilemap>();
    if (!tilemap_) LogWarning("TilemapCollider2D on '{}': no Tilemap on the object", gameObject()->name);
  }
  // A handler_ of 0 means not subscribed, so enabling twice adds no second listener. The map is
  // found before the base class is enabled, because BuildFixtures makes nothing without it.
  if (Tilemap* map = tilemap_.Get(); map && handler_ == 0)
    handler_ = map->tilesChanged.Add([this](const std::vector<Vector3Int>& cells) { OnTilesChanged(cells); });
  Collider2D::OnEnable();
}

void TilemapCollider2D::OnDisable() {
  if (Tilemap* map = tilemap_.Get(); map && handler_ != 0) map->tilesChanged.Remove(handler_);
  handler_ = 0;
  Collider2D::OnDisable();
  boxes_.clear();
}

void TilemapCollider2D::BuildFixtures() {
  boxes_.clear();
  const Tilemap* map = tilemap_.Get();
  if (!map) return;
  map->ForEachTile([this](Vector3Int cell, const TileBase* tile, Color) { AddBox(cell, tile); });
}

void TilemapCollider2D::AddBox(Vector3Int cell, const TileBase* tile) {
  if (!tile || tile->colliderType != TileColliderType::Grid) return;
  const Tilemap* map = tilemap_.Get();
  const Grid* grid = map->layoutGrid();
  // Fixtures take the object's local space, which is where the map lays its cells out.
  const Vector3 center = grid ? grid->GetCellCenterLocal(cell) : Vector3(cell.x + 0.5f, cell.y + 0.5f, 0.f);
  const Vector3 size = grid ? grid->cellSize : Vector3(1.f, 1.f, 0.f);
  // Only a fixture that was really made is recorded, so boxCount and HasBox leave out failed ones.
  if (b2Fixture* f = AddBoxFixture({center.x, center.y}, {size.x, size.y})) boxes_[cell] = f;
}

void TilemapCollider2D::OnTilesChanged(const std::vector<Vector3Int>& cells) {
  if (!attached()) return;  // rebuilt whole when enabled again
  const Tilemap* map = tilemap_.Get();
  if (!map) return;
  for (const Vector3Int& cell : cells) {
    // The old box goes first even if the new tile needs one too. For a removed cell GetTile gives
    // null and AddBox then does nothing.
    if (auto it = boxes_.find(cell); it != boxes_.end()) {
      DestroyFixture(it->second);
      boxes_.erase(it);
    }
    AddBox(cell, map->GetTile(cell));
  }
}

}  // namespace platform
