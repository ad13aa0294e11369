/*
 * Turns sprites, solid shapes and text given in a y-up space into SDL draw calls in screen pixels.
 * SetSpace fixes the mapping for the calls that follow, while PushClip and PopClip keep a stack of
 * pixel rectangles in step with SDL's clip. Quads go through DrawTexturePx, which picks a plain
 * copy, a turned copy or clipped triangles; sprite parts that cut through source pixels go to
 * DrawTriangles instead. Text comes from the text cache as laid-out segments and is placed as
 * textured quads. When recording is set, the draws are appended to it as well.
 */
#include "platform/render/RenderContext.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextLayout.h"

namespace platform {

namespace {

// Clamps, then rounds to the nearest step: 0.5 gives 127.5 and so 128, and values outside 0..1 end
// at 0 or 255.
Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// The tolerance absorbs float error from the uv arithmetic in DrawSpriteQuad, so 31.9999 still
// counts as pixel 32.
bool Whole(float v) {
  return std::fabs(v - std::round(v)) < 1e-3f;
}

}  // namespace

Color Desaturate(Color c) {
  // Matches the atlas' grey twins: luma, lifted a little.
  float l = 0.30f * c.r + 0.59f * c.g + 0.11f * c.b;
  // Luma 0..1 lands on 40..240 out of 255, so black turns to about 0.16 and white to about 0.94.
  float v = (40.f + l * 200.f) / 255.f;
  return {v, v, v, c.a};
}

RenderContext::RenderContext(Renderer& renderer, SDL_Renderer* sdl, TextCache& text)
    : renderer_(renderer), sdl_(sdl), text_(text) {}

// Empties the context's own clip list without touching SDL's clip rectangle; Renderer::Draw clears
// that one itself before calling this.
void RenderContext::Reset() {
  origin_ = {0, 0};
  ppu_ = 1.f;
  clips_.clear();
  drawCalls_ = 0;
}

void RenderContext::SetSpace(Vector2 originPixels, float pixelsPerUnit) {
  origin_ = originPixels;
  // ToSpace and DrawText divide by this scale, so a zero or negative one is raised to a tiny
  // positive value.
  ppu_ = pixelsPerUnit > 1e-6f ? pixelsPerUnit : 1e-6f;
}

Rect RenderContext::VisibleRect() const {
  RectInt r = clips_.empty() ? RectInt{0, 0, renderer_.gameRect().w, renderer_.gameRect().h} : clips_.back();
  // The y axis flips, so the bottom pixel edge gives the minimum. With a 720x1280 screen, origin
  // (360, 640) and 128 pixels per unit, the bottom-left corner (0, 1280) becomes (-2.8125, -5).
  Vector2 a = ToSpace({static_cast<float>(r.x), static_cast<float>(r.y + r.h)});
  Vector2 b = ToSpace({static_cast<float>(r.x + r.w), static_cast<float>(r.y)});
  return Rect::MinMax(a.x, a.y, b.x, b.y);
}

// Finds the texture and source rectangle to draw from. A null sprite, one without an atlas, or one
// whose atlas texture cannot be had falls back to the white texture with a 1x1 rectangle, so the
// shape still shows in its plain tint.
RenderContext::SpriteSource RenderContext::Source(const Sprite* sprite, bool grey) {
  SpriteSource s;
  if (sprite && sprite->atlas) {
    s.texture = renderer_.AtlasTexture(*sprite->atlas);
    if (s.texture) {
      const RectInt& r = grey ? sprite->greyRect : sprite->rect;
      s.rect = {r.x, r.y, r.w, r.h};
      s.pageW = sprite->atlas->pageWidth();
      s.pageH = sprite->atlas->pageHeight();
      return s;
    }
  }
  s.texture = renderer_.WhiteTexture();
  return s;
}

void RenderContext::DrawTexturePx(SDL_Texture* tex, const SDL_Rect& src, Vector2 bl, Vector2 tl, Vector2 br,
                                  Color color) {
  if (!tex || color.a <= 0.f) return;
  // The right and up edges of the quad in pixels; the fourth corner follows from them, so the
  // shape is always a parallelogram.
  Vector2 eu = br - bl, ev = tl - bl;
  if (!clips_.empty()) {
    // Across a clip edge, SDL's copy would clip the source in whole texels (a stretched
    // one-pixel source vanishes); triangles are clipped per screen pixel.
    Vector2 tr = tl + eu;
    float x0 = std::min({bl.x, tl.x, br.x, tr.x}), x1 = std::max({bl.x, tl.x, br.x, tr.x});
    float y0 = std::min({bl.y, tl.y, br.y, tr.y}), y1 = std::max({bl.y, tl.y, br.y, tr.y});
    const RectInt& c = clips_.back();
    // Quads wholly outside the clip stop here, and those wholly inside it fall through to the
    // copies below; only quads crossing an edge become triangles.
    if (x1 <= c.x || y1 <= c.y || x0 >= c.x + c.w || y0 >= c.y + c.h) return;
    if (x0 < c.x || y0 < c.y || x1 > c.x + c.w || y1 > c.y + c.h) {
      int tw = 1, th = 1;
      SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
      // SDL_RenderGeometry wants texture coordinates as fractions of the whole texture: a
      // 16-pixel-wide part at x 32 of a 128-pixel page runs from 0.25 to 0.375.
      float u0 = static_cast<float>(src.x) / tw, u1 = static_cast<float>(src.x + src.w) / tw;
      float v0 = static_cast<float>(src.y) / th, v1 = static_cast<float>(src.y + src.h) / th;
      SDL_Color col{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
      SDL_Vertex v[4] = {{{bl.x, bl.y}, col, {u0, v1}},
                         {{tl.x, tl.y}, col, {u0, v0}},
                         {{tr.x, tr.y}, col, {u1, v0}},
                         {{br.x, br.y}, col, {u1, v1}}};
      static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
      ++drawCalls_;
      SDL_RenderGeometry(sdl_, tex, v, 4, kQuad, 6);
      if (recording) {
        RecordedDraw& d = recording->emplace_back();
        d.texture = tex;
        d.geometry = true;
        d.vertices.assign(v, v + 4);
        d.indices.assign(kQuad, kQuad + 6);
      }
      return;
    }
  }
  SDL_SetTextureColorMod(tex, Byte(color.r), Byte(color.g), Byte(color.b));
  SDL_SetTextureAlphaMod(tex, Byte(color.a));
  ++drawCalls_;
  if (std::fabs(eu.y) < 0.01f && std::fabs(ev.x) < 0.01f) {
    // Axis-aligned: whole-pixel edges, so neighbouring quads (tiles, slices) meet without seams.
    int x0 = static_cast<int>(std::lround(std::min(bl.x, br.x)));
    // Each edge is rounded by itself, not the width: a quad from 10.4 to 20.6 covers 10 to 21, and
    // a neighbour that starts at 20.6 also starts at 21.
    int x1 = static_cast<int>(std::lround(std::max(bl.x, br.x)));
    int y0 = static_cast<int>(std::lround(std::min(bl.y, tl.y)));
    int y1 = static_cast<int>(std::lround(std::max(bl.y, tl.y)));
    if (x1 <= x0 || y1 <= y0) return;
    SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
    // Pixel y grows downwards, so an upright quad has a negative ev.y; a positive one means the
    // sprite's top lies below its bottom.
    int flip = (eu.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (ev.y > 0 ? SDL_FLIP_VERTICAL : 0);
    if (flip == 0)
      SDL_RenderCopy(sdl_, tex, &src, &dst);
    else
      SDL_RenderCopyEx(sdl_, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    if (recording) {
      RecordedDraw& d = recording->emplace_back();
      d.texture = tex;
      d.src = src;
      d.dst = {static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w),
               static_cast<float>(dst.h)};
      d.flip = flip;
      d.mod = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    }
    return;
  }
  float w = eu.Magnitude(), h = ev.Magnitude();
  if (w < 0.01f || h < 0.01f) return;
  Vector2 c = bl + (eu + ev) * 0.5f;
  // Unmirrored, the up edge turns counter-clockwise from the right edge on screen (y down).
  float cross = eu.x * ev.y - eu.y * ev.x;
  // SDL flips the image before turning it, so a mirrored quad is measured along the reversed right
  // edge. For eu (-1, 0) and ev (0, -1) the cross is 1, dir is (1, 0), and the copy is flipped at
  // angle 0.
  Vector2 dir = cross > 0 ? -eu : eu;
  double angle = std::atan2(dir.y, dir.x) * 180.0 / 3.14159265358979;
  SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
  SDL_RenderCopyExF(sdl_, tex, &src, &dst, angle, nullptr, cross > 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  if (recording) {
    RecordedDraw& d = recording->emplace_back();
    d.texture = tex;
    d.src = src;
    d.dst = dst;
    d.angle = angle;
    d.flip = cross > 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    d.mod = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
  }
}

void RenderContext::DrawSpriteQuad(const Sprite* sprite, Vector2 bl, Vector2 tl, Vector2 br, Color color,
                                   Rect uv, bool grey) {
  if (color.a <= 0.f) return;
  SpriteSource s = Source(sprite, grey);
  // uv counts upwards while texture rows count downwards, so the v range is turned over: for a
  // rectangle at y 10 and 20 high, v 0..0.5 picks rows 20 to 30, its lower half.
  float sx0 = s.rect.x + uv.xMin() * s.rect.w, sx1 = s.rect.x + uv.xMax() * s.rect.w;
  float sy0 = s.rect.y + (1.f - uv.yMax()) * s.rect.h, sy1 = s.rect.y + (1.f - uv.yMin()) * s.rect.h;
  // SDL's copies take whole source pixels only. A 10-pixel-wide sprite cut at half ends on pixel 5
  // and can be copied; cut at a third it ends at 3.33 and needs triangles.
  if (!sprite || (Whole(sx0) && Whole(sx1) && Whole(sy0) && Whole(sy1))) {
    SDL_Rect src{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)),
                 static_cast<int>(std::lround(sx1 - sx0)), static_cast<int>(std::lround(sy1 - sy0))};
    if (!sprite) src = s.rect;
    if (src.w <= 0 || src.h <= 0) return;
    DrawTexturePx(s.texture, src, ToScreen(bl), ToScreen(tl), ToScreen(br), color);
    return;
  }
  // A part that cuts through source pixels (a fill bar between whole pixels): textured triangles.
  Vector2 tr = tl + (br - bl);
  RenderVertex v[4] = {{bl, {uv.xMin(), uv.yMin()}, color},
                       {tl, {uv.xMin(), uv.yMax()}, color},
                       {tr, {uv.xMax(), uv.yMax()}, color},
                       {br, {uv.xMax(), uv.yMin()}, color}};
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  DrawTriangles(sprite, v, 4, kQuad, 6, grey);
}

void RenderContext::DrawSprite(const Sprite* sprite, Vector2 center, Vector2 size, float rotation,
                               Color color, bool flipX, bool flipY) {
  float r = rotation * Mathf::Deg2Rad;
  Vector2 ax{std::cos(r) * size.x, std::sin(r) * size.x};
  // ax and ay are the sprite's full width and height as turned vectors. At 90 degrees a 2x1 sprite
  // has ax (0, 2) and ay (-1, 0).
  Vector2 ay{-std::sin(r) * size.y, std::cos(r) * size.y};
  if (flipX) ax = -ax;
  if (flipY) ay = -ay;
  // Worked out after the flips, so negating an axis mirrors the sprite about its centre instead of
  // moving it.
  Vector2 bl = center - ax * 0.5f - ay * 0.5f;
  DrawSpriteQuad(sprite, bl, bl + ay, bl + ax, color);
}

void RenderContext::FillRect(const Rect& r, Color color) {
  DrawSpriteQuad(nullptr, r.min(), {r.xMin(), r.yMax()}, {r.xMax(), r.yMin()}, color);
}

void RenderContext::DrawTriangles(const Sprite* sprite, const RenderVertex* vertices, int vertexCount,
                                  const int* indices, int indexCount, bool grey) {
  if (!vertices || vertexCount < 3) return;
  SpriteSource s = Source(sprite, grey);
  scratch_.resize(static_cast<size_t>(vertexCount));
  for (int i = 0; i < vertexCount; ++i) {
    const RenderVertex& v = vertices[i];
    Vector2 p = ToScreen(v.position);
    scratch_[i].position = {p.x, p.y};
    scratch_[i].color = {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)};
    // Without a sprite the vertex uv is ignored and the middle of the white texel is sampled, so
    // the vertex colour alone shows.
    float u = sprite ? (s.rect.x + v.uv.x * s.rect.w) / s.pageW : 0.5f;
    float t = sprite ? (s.rect.y + (1.f - v.uv.y) * s.rect.h) / s.pageH : 0.5f;
    scratch_[i].tex_coord = {u, t};
  }
  SDL_SetTextureColorMod(s.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(s.texture, 255);
  ++drawCalls_;
  // SDL reads the vertices in order when the index pointer is null, so the count passed is then 0.
  SDL_RenderGeometry(sdl_, s.texture, scratch_.data(), vertexCount, indices, indices ? indexCount : 0);
  if (recording) {
    RecordedDraw& d = recording->emplace_back();
    d.texture = s.texture;
    d.geometry = true;
    d.vertices.assign(scratch_.begin(), scratch_.begin() + vertexCount);
    if (indices) d.indices.assign(indices, indices + indexCount);
  }
}

void RenderContext::DrawTextLayout(const TextLayout& layout, Vector2 boxPixels, Vector2 bl, Vector2 tl,
                                   Vector2 br, TextAnchor anchor, Color color, float outlinePixels,
                                   Color outlineColor, bool grey) {
  if (layout.segments.empty()) return;
  Vector2 sbl = ToScreen(bl), stl = ToScreen(tl), sbr = ToScreen(br);
  Vector2 eu = sbr - sbl, ev = stl - sbl;
  // Layout pixels map onto the quad through the box, so scaling and turning the quad carry the text.
  float boxW = boxPixels.x, boxH = boxPixels.y;
  if (boxW < 1e-3f || boxH < 1e-3f) return;
  Vector2 f = AnchorFractions(anchor);
  // Layout y runs down from the top of the box, so a fraction of 0 puts the block at the top and 1
  // at the bottom.
  float blockY = (boxH - layout.height) * f.y;
  int outline = static_cast<int>(std::lround(outlinePixels));
  if (grey) {
    color = Desaturate(color);
    outlineColor = Desaturate(outlineColor);
  }
  // Places a texture given in layout pixels by turning its edges into fractions of the box and
  // walking those along the quad's edges. In a box 200 wide, a 100-wide piece at x 50 spans 0.25
  // to 0.75 of eu, whatever the quad's size or angle.
  auto place = [&](SDL_Texture* tex, int w, int h, float x0, float y0, Color c) {
    float u0 = x0 / boxW, u1 = (x0 + w) / boxW;
    float vTop = 1.f - y0 / boxH, vBottom = 1.f - (y0 + h) / boxH;
    Vector2 qbl = sbl + eu * u0 + ev * vBottom;
    DrawTexturePx(tex, SDL_Rect{0, 0, w, h}, qbl, sbl + eu * u0 + ev * vTop, sbl + eu * u1 + ev * vBottom, c);
  };
  // All outlines are drawn before any fill, so the outline of one segment cannot cover the letters
  // of its neighbour. Their alpha is multiplied by the text's, so both fade together.
  if (outline > 0 && outlineColor.a > 0.f) {
    Color oc{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * color.a};
    for (const TextSegment& s : layout.segments) {
      const TextCache::Entry* e = text_.Get(s.face, layout.pixelSize, outline, s.text);
      if (!e) continue;
      float x = (boxW - layout.lines[s.line].width) * f.x + s.x;
      // The outlined texture reaches further out by the outline width on each side, so it starts
      // that much earlier to stay centred behind the fill.
      place(e->texture.get(), e->w, e->h, x - outline, blockY + s.y - outline, oc);
    }
  }
  for (const TextSegment& s : layout.segments) {
    const TextCache::Entry* e = text_.Get(s.face, layout.pixelSize, 0, s.text);
    if (!e) continue;
    Color c = color;
    if (s.hasColor) {
      // A segment's own colour replaces the text colour, but the text's alpha still scales it so
      // that fading the whole block works.
      c = {s.color.r, s.color.g, s.color.b, s.color.a * color.a};
      if (grey) c = Desaturate(c);
    }
    float x = (boxW - layout.lines[s.line].width) * f.x + s.x;
    place(e->texture.get(), e->w, e->h, x, blockY + s.y, c);
  }
}

void RenderContext::DrawText(std::string_view text, Vector2 position, float size,
                             const TextDrawStyle& style) {
  int px = static_cast<int>(std::lround(size * ppu_));
  if (px < 1 || text.empty()) return;
  const TextLayout& layout = text_.Layout(text, px);
  if (layout.segments.empty()) return;
  // The text is laid out in whole pixels and its size turned back into units: size 0.5 at 128
  // pixels per unit is laid out at 64 pixels.
  float w = layout.width / ppu_, h = layout.height / ppu_;
  Vector2 f = AnchorFractions(style.anchor);
  float left = position.x - w * f.x, top = position.y + h * f.y;
  // The box is exactly the block, so here the anchor only aligns shorter lines inside it; the
  // block itself was placed through left and top.
  DrawTextLayout(layout, {layout.width, layout.height}, {left, top - h}, {left, top}, {left + w, top - h},
                 style.anchor, style.color, style.outlineWidth * ppu_, style.outlineColor);
}

void RenderContext::PushClip(RectInt r) {
  if (!clips_.empty()) {
    const RectInt& c = clips_.back();
    int x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
    int x1 = std::min(r.x + r.w, c.x + c.w), y1 = std::min(r.y + r.h, c.y + c.h);
    // Nested clips can only shrink: 50,50,100,100 inside 0,0,100,100 leaves 50,50,50,50.
    // Rectangles that do not meet give a size of 0, not a negative one.
    r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  clips_.push_back(r);
  SDL_Rect s{r.x, r.y, r.w, r.h};
  SDL_RenderSetClipRect(sdl_, &s);
}

// Each PushClip needs one PopClip, which brings back the enclosing rectangle or, after the last,
// turns SDL's clipping off. A pop on an empty stack does nothing.
void RenderContext::PopClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  if (clips_.empty()) {
    SDL_RenderSetClipRect(sdl_, nullptr);
  } else {
    SDL_Rect s{clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h};
    SDL_RenderSetClipRect(sdl_, &s);
  }
}

}  // namespace platform
