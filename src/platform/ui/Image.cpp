/*
 * Draws an element's rectangle as one quad, as up to nine border pieces or as a triangle fan.
 * DrawUi settles the colour and rectangle, returns early when nothing would show, then picks the
 * way to draw. Straight fills cut the rectangle and its texture range by the same share, so the
 * picture is cropped, not squeezed. Shapes are built in the rectangle's local space and mapped
 * through the Frame when drawn.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/RenderContext.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

// The largest rectangle of the sprite's proportions inside r, placed by the pivot.
Rect FitAspect(const Rect& r, const Sprite& s, Vector2 pivot) {
  // Without an area on both sides there is no proportion to keep, and the divisions below could be
  // by zero.
  if (s.width <= 0 || s.height <= 0 || r.width <= 0 || r.height <= 0) return r;
  float spriteAspect = static_cast<float>(s.width) / s.height;
  float w = r.width, h = r.height;
  // A rectangle too wide is limited by its height: 200 x 100 with a square sprite gives 100 x 100,
  // and a pivot of 0.5 leaves 50 on each side.
  if (w / h > spriteAspect)
    w = h * spriteAspect;
  else
    h = w / spriteAspect;
  return {r.x + (r.width - w) * pivot.x, r.y + (r.height - h) * pivot.y, w, h};
}

}  // namespace

bool Image::SetSprite(const SpriteAtlas& atlas, std::string_view name) {
  // A null from the atlas replaces the old sprite too, so a failed lookup leaves a solid
  // rectangle.
  sprite = atlas.Get(name);
  return sprite != nullptr;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!sprite || !rt) return;
  // With both anchors at one point, sizeDelta is the size itself: 16 pixels at a pixelScale of 6
  // become 96 units.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = {sprite->width * pixelScale, sprite->height * pixelScale};
}

void Image::DrawUi(RenderContext& ctx, const UiDrawState& st) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Color c = DrawColor(st);
  if (c.a <= 0.f) return;
  bool grey = st.grey;
  if (grey) c = Desaturate(c);  // the tint too, not only the sprite's grey twin
  Rect r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return;
  Frame f = DrawFrame(st);

  if (type == Type::Sliced && sprite && !sprite->border.IsZero()) {
    DrawSliced(ctx, f, r, c, grey);
    return;
  }
  // A sliced image gets here only without a sprite or borders, and is then stretched over the
  // whole rectangle.
  if (preserveAspect && sprite && type != Type::Sliced) r = FitAspect(r, *sprite, rt->pivot);

  Rect uv{0, 0, 1, 1};
  if (type == Type::Filled) {
    float a = Mathf::Clamp01(fillAmount);
    if (a <= 0.f) return;
    // A full radial fill covers the whole rectangle, so it falls through to the plain quad.
    if (fillMethod == FillMethod::Radial360 && a < 1.f) {
      DrawRadial(ctx, f, r, c, grey);
      return;
    }
    if (fillMethod == FillMethod::Horizontal) {
      if (fillOrigin == FillOrigin::Right) {
        // With a = 0.25 and a width of 200, this keeps the last 50 units and the texture from 0.75
        // to 1.
        r = Rect::MinMax(r.xMax() - r.width * a, r.yMin(), r.xMax(), r.yMax());
        uv = Rect::MinMax(1.f - a, 0, 1, 1);
      } else {
        r.width *= a;
        uv.width = a;
      }
    } else if (fillMethod == FillMethod::Vertical) {
      if (fillOrigin == FillOrigin::Top) {
        r = Rect::MinMax(r.xMin(), r.yMax() - r.height * a, r.xMax(), r.yMax());
        uv = Rect::MinMax(0, 1.f - a, 1, 1);
      } else {
        r.height *= a;
        uv.height = a;
      }
    }
  }
  ctx.DrawSpriteQuad(sprite, f.At(r.xMin(), r.yMin()), f.At(r.xMin(), r.yMax()), f.At(r.xMax(), r.yMin()), c,
                     uv, grey);
}

void Image::DrawSliced(RenderContext& ctx, const Frame& f, const Rect& r, Color c, bool grey) {
  const SpriteBorder& b = sprite->border;
  float left = b.left * pixelScale, right = b.right * pixelScale;
  float bottom = b.bottom * pixelScale, top = b.top * pixelScale;
  // A rectangle smaller than its borders squeezes them in proportion.
  if (left + right > r.width && left + right > 0) {
    // Borders of 60 and 30 in a width of 45 are halved to 30 and 15, which leaves no middle
    // column.
    float k = r.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > r.height && bottom + top > 0) {
    float k = r.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
  const float w = static_cast<float>(sprite->width), h = static_cast<float>(sprite->height);
  // Texture cuts stay in source pixels, untouched by pixelScale or the squeeze, so a squeezed
  // border still shows all its art.
  const float us[4] = {0, b.left / w, 1.f - b.right / w, 1};
  const float vs[4] = {0, b.bottom / h, 1.f - b.top / h, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      // Skips pieces with no area, such as the side of a zero border or a middle that was squeezed
      // away.
      if (xs[i + 1] - xs[i] <= 0.f || ys[j + 1] - ys[j] <= 0.f) continue;
      if (us[i + 1] - us[i] <= 0.f || vs[j + 1] - vs[j] <= 0.f) continue;
      ctx.DrawSpriteQuad(sprite, f.At(xs[i], ys[j]), f.At(xs[i], ys[j + 1]), f.At(xs[i + 1], ys[j]), c,
                         Rect::MinMax(us[i], vs[j], us[i + 1], vs[j + 1]), grey);
    }
}

void Image::DrawRadial(RenderContext& ctx, const Frame& f, const Rect& r, Color c, bool grey) {
  // A fan from the centre over the part of the square's outline the sweep covers; the corners
  // it passes are vertices, so every triangle is exact.
  float start = fillOrigin == FillOrigin::Right  ? 0.f
                : fillOrigin == FillOrigin::Top  ? 90.f
                : fillOrigin == FillOrigin::Left ? 180.f
                                                 : 270.f;
  // Angles grow counter-clockwise from the right, so a clockwise sweep is negative.
  float sweep = Mathf::Clamp01(fillAmount) * 360.f * (fillClockwise ? -1.f : 1.f);
  auto edgePoint = [](float deg) {
    float a = deg * Mathf::Deg2Rad;
    float dx = std::cos(a), dy = std::sin(a);
    // Stretches the ray until its longer part is 0.5, which puts it on the outline of the unit
    // square: 45 degrees gives (1, 1).
    float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return Vector2{0.5f + dx * k, 0.5f + dy * k};
  };
  std::vector<float> angles{start};
  float end = start + sweep;
  float step = sweep < 0 ? -90.f : 90.f;
  // The first corner (at 45 + k * 90 degrees) strictly past the start in the sweep's direction.
  float corner = sweep < 0 ? std::ceil((start - 45.f) / 90.f) * 90.f + 45.f - 90.f
                           : std::floor((start - 45.f) / 90.f) * 90.f + 45.f + 90.f;
  // Half a clockwise fill from the top runs from 90 to -90 and passes corners 45 and -45. A corner
  // exactly at the end is left out, because the end is added next.
  for (; sweep < 0 ? corner > end : corner < end; corner += step) angles.push_back(corner);
  angles.push_back(end);

  std::vector<RenderVertex> v;
  v.reserve(angles.size() + 1);
  // One unit-square point gives both position and texture coordinate, so the sweep stretches with
  // an oblong rectangle.
  auto vertex = [&](Vector2 uv) {
    return RenderVertex{f.At(r.x + uv.x * r.width, r.y + uv.y * r.height), uv, c};
  };
  v.push_back(vertex({0.5f, 0.5f}));
  for (float a : angles) v.push_back(vertex(edgePoint(a)));
  std::vector<int> idx;
  // Each triangle joins the centre, vertex 0, to two neighbouring outline points: the 4 angles of
  // a half fill make 3 triangles.
  for (size_t i = 1; i + 1 < v.size(); ++i) {
    idx.push_back(0);
    idx.push_back(static_cast<int>(i));
    idx.push_back(static_cast<int>(i + 1));
  }
  ctx.DrawTriangles(sprite, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()),
                    grey);
}

}  // namespace platform
