/*
 * Draws the map by turning each cell into a world-space quad, culling it against the visible
 * rectangle and only then looking up its sprite. Lookups are cached per tile for the current
 * atlas. Both drawing and bounds go through the map's CellToWorld, so they follow its Grid and
 * Transform.
 */
#include "platform/tilemap/TilemapRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/RenderContext.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/tilemap/Tilemap.h"

namespace platform {

Tilemap* TilemapRenderer::map() const {
  if (!map_) map_ = GetComponent<Tilemap>();
  return map_.Get();
}

const Sprite* TilemapRenderer::SpriteOf(const TileBase* tile) {
  // Cached sprites belong to one atlas, so another atlas empties the cache. Names already reported
  // in missing_ stay silent even then.
  if (cachedFor_ != atlas) {
    sprites_.clear();
    cachedFor_ = atlas;
  }
  auto it = sprites_.find(tile);
  if (it != sprites_.end()) return it->second;
  const Sprite* s = atlas->Find(tile->sprite);
  if (!s && missing_.insert(tile->sprite).second)
    LogWarning("TilemapRenderer on '{}': no sprite '{}' for tile '{}'", gameObject()->name, tile->sprite,
               tile->name);
  // A null result is cached too, so a missing sprite is not searched for on every draw.
  sprites_.emplace(tile, s);
  return s;
}

void TilemapRenderer::Draw(RenderContext& ctx) {
  // Reset before the early return, so a draw without a map or atlas counts 0 cells.
  lastDrawn_ = 0;
  Tilemap* m = map();
  if (!m || !atlas) return;
  const Rect visible = ctx.VisibleRect();
  const Color mapColor = m->color;
  m->ForEachTile([&](Vector3Int cell, const TileBase* tile, Color cellColor) {
    if (!tile) return;
    // Corners through the map's transform, so a moved, scaled or turned grid draws right.
    const Vector2 bl = m->CellToWorld(cell);
    const Vector2 tl = m->CellToWorld({cell.x, cell.y + 1, cell.z});
    const Vector2 br = m->CellToWorld({cell.x + 1, cell.y, cell.z});
    // A cell is a parallelogram, so the fourth corner follows from three: bl (0,0), tl (0,1) and
    // br (1,0) give (1,1).
    const Vector2 tr = tl + (br - bl);
    const Rect box = Rect::MinMax(std::min({bl.x, tl.x, br.x, tr.x}), std::min({bl.y, tl.y, br.y, tr.y}),
                                  std::max({bl.x, tl.x, br.x, tr.x}), std::max({bl.y, tl.y, br.y, tr.y}));
    if (!box.Overlaps(visible)) return;
    const Sprite* sprite = SpriteOf(tile);
    if (!sprite) return;
    ctx.DrawSpriteQuad(sprite, bl, tl, br, tile->color * cellColor * mapColor);
    ++lastDrawn_;
  });
}

bool TilemapRenderer::GetBounds(Rect& out) const {
  Tilemap* m = map();
  if (!m || m->tileCount() == 0) return false;
  const BoundsInt& b = m->cellBounds();
  const Vector3Int lo = b.min, hi = b.max();
  // The upper corner is exclusive, so it is already the outer edge of the last cell. All four
  // corners are needed because a turned map can have its extremes at any of them.
  const Vector2 c[4] = {m->CellToWorld({lo.x, lo.y, lo.z}), m->CellToWorld({hi.x, lo.y, lo.z}),
                        m->CellToWorld({lo.x, hi.y, lo.z}), m->CellToWorld({hi.x, hi.y, lo.z})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  out = Rect::MinMax(x0, y0, x1, y1);
  return true;
}

}  // namespace platform
