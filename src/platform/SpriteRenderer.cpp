/*
 * Places a sprite in the world through the object's transform, for drawing and for measuring. Draw
 * and GetBounds derive the same rectangle from the sprite's world size and pivot, so a change to
 * one must be matched in the other. A null sprite is a valid state that draws nothing and has no
 * bounds.
 */
#include "platform/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/RenderContext.h"
#include "platform/SpriteAtlas.h"

namespace platform {

bool SpriteRenderer::SetSprite(const SpriteAtlas& atlas, std::string_view name) {
  sprite = atlas.Get(name);
  return sprite != nullptr;
}

Vector2 SpriteRenderer::size() const {
  if (!sprite) return {};
  // Rotation is not counted, so a turned sprite's GetBounds box can be larger than this.
  Vector3 s = transform()->lossyScale();
  Vector2 w = sprite->WorldSize();
  return {w.x * s.x, w.y * s.y};
}

void SpriteRenderer::Draw(RenderContext& ctx) {
  if (!sprite) return;
  const Transform& t = *transform();
  Vector2 w = sprite->WorldSize();
  // Corners in the object's own space around the sprite's pivot, then through the transform.
  float x0 = -sprite->pivot.x * w.x, y0 = -sprite->pivot.y * w.y;
  float x1 = x0 + w.x, y1 = y0 + w.y;
  // Swapping corners mirrors the picture inside the same rectangle: pivot 0.25 and width 4 span -1
  // to 3 either way, which is why GetBounds can ignore the flips.
  if (flipX) std::swap(x0, x1);
  if (flipY) std::swap(y0, y1);
  Vector2 bl = t.TransformPoint({x0, y0, 0}), tl = t.TransformPoint({x0, y1, 0}), br = t.TransformPoint({x1, y0, 0});
  ctx.DrawSpriteQuad(sprite, bl, tl, br, color);
}

bool SpriteRenderer::GetBounds(Rect& out) const {
  if (!sprite) return false;
  const Transform& t = *transform();
  Vector2 w = sprite->WorldSize();
  float x0 = -sprite->pivot.x * w.x, y0 = -sprite->pivot.y * w.y;
  Vector2 c[4] = {t.TransformPoint({x0, y0, 0}), t.TransformPoint({x0, y0 + w.y, 0}),
                  t.TransformPoint({x0 + w.x, y0 + w.y, 0}), t.TransformPoint({x0 + w.x, y0, 0})};
  float xMin = c[0].x, xMax = c[0].x, yMin = c[0].y, yMax = c[0].y;
  for (const Vector2& p : c) {
    xMin = std::min(xMin, p.x);
    xMax = std::max(xMax, p.x);
    yMin = std::min(yMin, p.y);
    yMax = std::max(yMax, p.y);
  }
  out = Rect::MinMax(xMin, yMin, xMax, yMax);
  return true;
}

}  // namespace platform
