/*
 * Checks the lock map at the object's cell each frame and repaints the renderers when the answer
 * changes. Start records their colours first, so dimming works from the original colour and cannot
 * add up. Without a tile grid or lock map the cell counts as open.
 */
#include "mine/LockedDim.h"

#include "mine/TileController.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tilemap/Tilemap.h"

namespace game {

void LockedDim::Start() {
  own_.clear();
  // White fills the slot of a missing renderer, so indexes in both lists keep matching.
  for (auto& r : renderers) own_.push_back(r ? r->color : platform::Color::White());
}

void LockedDim::Update() {
  bool now = false;
  if (TileController* tiles = TileController::Instance)
    if (platform::Tilemap* lock = tiles->tilemapLockZone.Get())
      now = lock->HasTile(lock->WorldToCell(gameObject()->transform.position()));
  if (now == locked_) return;
  locked_ = now;
  for (size_t i = 0; i < renderers.size() && i < own_.size(); ++i) {
    platform::SpriteRenderer* r = renderers[i].Get();
    if (!r) continue;
    const platform::Color c = own_[i];
    r->color = now ? platform::Color(c.r * dim.r, c.g * dim.g, c.b * dim.b, c.a * dim.a) : c;
  }
}

}  // namespace game
