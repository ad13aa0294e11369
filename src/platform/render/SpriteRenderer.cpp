/*
 * Places a sprite in the world by its pivot and the object's transform. Draw and GetBounds build
 * the same rectangle in the object's own space and map its corners through the transform. Without
 * a sprite, nothing is drawn and no bounds are given.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Affine2D.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderContext.h"
#include "platform/render/SpriteAtlas.h"

namespace platform {

bool SpriteRenderer::SetSprite(const SpriteAtlas& atlas, std::string_view name) {
  // A missing name also clears the sprite shown before, leaving the renderer with nothing to draw.
  sprite = atlas.Get(name);
  return sprite != nullptr;
}

Vector2 SpriteRenderer::size() const {
  if (!sprite) return {};
  Vector3 s = transform()->lossyScale();
  Vector2 w = sprite->WorldSize();
  return {w.x * s.x, w.y * s.y};
}

void SpriteRenderer::Draw(RenderContext& ctx) {
  if (!sprite) return;
  Affine2D m = Affine2D::Of(*transform());
  Vector2 w = sprite->WorldSize();
  // Corners in the object's own space around the sprite's pivot, then through the transform.
  float x0 = -sprite->pivot.x * w.x, y0 = -sprite->pivot.y * w.y;
  float x1 = x0 + w.x, y1 = y0 + w.y;
  // Swapping the corners mirrors the image within the same rectangle, so the pivot does not move
  // the result and GetBounds can ignore flips.
  if (flipX) std::swap(x0, x1);
  if (flipY) std::swap(y0, y1);
  ctx.DrawSpriteQuad(sprite, m(x0, y0), m(x0, y1), m(x1, y0), color);
}

bool SpriteRenderer::GetBounds(Rect& out) const {
  if (!sprite) return false;
  Affine2D m = Affine2D::Of(*transform());
  Vector2 w = sprite->WorldSize();
  float x0 = -sprite->pivot.x * w.x, y0 = -sprite->pivot.y * w.y;
  Vector2 c[4] = {m(x0, y0), m(x0, y0 + w.y), m(x0 + w.x, y0 + w.y), m(x0 + w.x, y0)};
  // A rotated sprite needs the extremes of all four corners: a 1 x 1 unit sprite turned by 45
  // degrees gets a box about 1.41 wide.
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
