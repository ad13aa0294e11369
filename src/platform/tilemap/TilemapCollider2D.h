#pragma once
// A collider with one box per tile of the Tilemap on the same object.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/Collider2D.h"
#include "platform/tilemap/Tilemap.h"

namespace platform {

/// Every tile whose colliderType is Grid gets a box the size of its cell. Listens to the map's
/// tilesChanged, so a removed tile stops colliding at once and a new one collides from the next
/// step. Without a Rigidbody2D it sits on a static body of its own at the object; contacts come
/// from this collider, so they arrive as collisions with the map's object. Add the Tilemap first.
class TilemapCollider2D : public Collider2D {
 public:
  /// Number of boxes in the world now.
  int boxCount() const { return static_cast<int>(boxes_.size()); }
  /// True when the cell has a box.
  bool HasBox(Vector3Int cell) const { return boxes_.count(cell) != 0; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void BuildFixtures() override;

 private:
  void OnTilesChanged(const std::vector<Vector3Int>& cells);
  void AddBox(Vector3Int cell, const TileBase* tile);

  Ref<Tilemap> tilemap_;
  uint64_t handler_ = 0;
  std::unordered_map<Vector3Int, b2Fixture*, Vector3IntHash> boxes_;
};

}  // namespace platform
