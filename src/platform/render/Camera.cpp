/*
 * Converts between world units, screen pixels and viewport fractions, and picks the main camera.
 * PixelRect turns the viewport into pixels, ViewHalfHeight fits the view to that shape, and the
 * conversions build on the two. Only the Transform's position enters the maths, not its rotation
 * or scale.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"

namespace platform {

Camera::Camera() : Registered(this) {}

Camera* Camera::main() {
  Camera* tagged = nullptr;
  Camera* any = nullptr;
  for (Camera* c : All()) {
    if (!c->isActiveAndEnabled()) continue;
    // Equal depths are settled by the lower instance ID, so the choice does not depend on the
    // order of All().
    auto better = [&](Camera* cur) {
      return !cur || c->depth < cur->depth ||
             (c->depth == cur->depth && c->GetInstanceID() < cur->GetInstanceID());
    };
    if (c->gameObject()->CompareTag("MainCamera") && better(tagged)) tagged = c;
    if (better(any)) any = c;
  }
  return tagged ? tagged : any;
}

RectInt Camera::PixelRect() const {
  float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  // Edges are rounded rather than sizes, so viewports sharing an edge meet without a gap. The y
  // axis flips: on a 600-pixel-high screen, a viewport covering the lower half gives top 300 and
  // bottom 600.
  int x0 = static_cast<int>(std::lround(viewport.xMin() * sw));
  int x1 = static_cast<int>(std::lround(viewport.xMax() * sw));
  int top = static_cast<int>(std::lround((1.f - viewport.yMax()) * sh));
  int bottom = static_cast<int>(std::lround((1.f - viewport.yMin()) * sh));
  // At least one pixel each way keeps aspect() from dividing by zero.
  return {x0, top, std::max(1, x1 - x0), std::max(1, bottom - top)};
}

float Camera::aspect() const {
  RectInt r = PixelRect();
  return static_cast<float>(r.w) / static_cast<float>(r.h);
}

float Camera::ViewHalfHeight() const {
  float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
  const float a = aspect();
  // With size 5, minViewAspect 1 and aspect 0.5, size becomes 10; the width is 2 * 10 * 0.5 = 10,
  // as it would be at aspect 1.
  if (minViewAspect > 0.f && a < minViewAspect) size *= minViewAspect / a;
  return size;
}

float Camera::PixelsPerUnit() const { return static_cast<float>(PixelRect().h) / (2.f * ViewHalfHeight()); }

Rect Camera::WorldViewRect() const {
  Vector3 p = transform()->position();
  float h = 2.f * ViewHalfHeight(), w = h * aspect();
  return {p.x - w * 0.5f, p.y - h * 0.5f, w, h};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  RectInt r = PixelRect();
  float ppu = PixelsPerUnit();
  Vector3 p = transform()->position();
  float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
  // Screen y grows downwards, hence the subtraction. On 800 x 600 with size 5 and the camera at
  // the origin, ppu is 60 and pixel (460, 240) maps to (1, 1).
  return {p.x + (s.x - cx) / ppu, p.y - (s.y - cy) / ppu, p.z + s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
  RectInt r = PixelRect();
  float ppu = PixelsPerUnit();
  Vector3 p = transform()->position();
  return {r.x + r.w * 0.5f + (w.x - p.x) * ppu, r.y + r.h * 0.5f - (w.y - p.y) * ppu, w.z - p.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  Rect view = WorldViewRect();
  return {view.x + v.x * view.width, view.y + v.y * view.height, transform()->position().z + v.z};
}

}  // namespace platform
