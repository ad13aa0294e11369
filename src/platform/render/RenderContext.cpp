/*
 * Turns sprite, fill, triangle and text calls made in a y-up space into SDL draw calls. Quads and
 * laid-out text meet in DrawTexturePx, which works in screen pixels; parts that cut through texels
 * go to DrawTriangles instead. Both append to one batch of vertices, indices and ops for the
 * current texture, and Flush hands the ops to Issue in the order they were added. A new texture or
 * a clip change flushes first, because queued ops hold neither. A frame starts with Reset and has
 * to end with Flush, or its last batch is lost.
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

// Clamping comes before scaling, so a channel above 1 saturates instead of wrapping: 1.2 gives
// 255, and 0.5 gives 127.5, rounded to 128.
Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

bool Whole(float v) {
  return std::fabs(v - std::round(v)) < 1e-3f;
}

}  // namespace

Color Desaturate(Color c) {
  // Matches the atlas' grey twins: luma, lifted a little.
  float l = 0.30f * c.r + 0.59f * c.g + 0.11f * c.b;
  // Black comes out as 40/255 and white as 240/255, so the result keeps clear of both ends of the
  // range.
  float v = (40.f + l * 200.f) / 255.f;
  return {v, v, v, c.a};
}

RenderContext::RenderContext(Renderer& renderer, SDL_Renderer* sdl, TextCache& text)
    : renderer_(renderer), sdl_(sdl), text_(text) {
  SDL_RendererInfo info{};
  // If the query fails, both switches stay off and everything turned goes out as triangles.
  turnedAsCopies_ = SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  softwareTwins_ = turnedAsCopies_;
}

// Queued ops are dropped here, not drawn, and SDL's own clip rectangle is left alone: the caller
// has to clear that itself. The batching and software switches keep their values.
void RenderContext::Reset() {
  origin_ = {0, 0};
  ppu_ = 1.f;
  clips_.clear();
  drawCalls_ = 0;
  sdlCalls_ = 0;
  // Textures may have gone with the last frame (a re-packed atlas): nothing of it is kept.
  texture_ = nullptr;
  vertices_.clear();
  indices_.clear();
  ops_.clear();
}

// No flush is needed here: vertices are converted to screen pixels as they are queued, so a new
// space affects later draws only.
void RenderContext::SetSpace(Vector2 originPixels, float pixelsPerUnit) {
  origin_ = originPixels;
  // The floor keeps ToSpace from dividing by zero; a negative scale ends up there too.
  ppu_ = pixelsPerUnit > 1e-6f ? pixelsPerUnit : 1e-6f;
}

Rect RenderContext::VisibleRect() const {
  RectInt r = clips_.empty() ? RectInt{0, 0, renderer_.gameRect().w, renderer_.gameRect().h} : clips_.back();
  // Screen y grows downwards, so the lower-left corner of the space is the clip's bottom edge, y +
  // h. With a 100x200 screen, origin (0, 200) and 2 pixels a unit, the corners come out as (0, 0)
  // and (50, 100).
  Vector2 a = ToSpace({static_cast<float>(r.x), static_cast<float>(r.y + r.h)});
  Vector2 b = ToSpace({static_cast<float>(r.x + r.w), static_cast<float>(r.y)});
  return Rect::MinMax(a.x, a.y, b.x, b.y);
}

// A null sprite, one without an atlas, or one whose page cannot be made falls back to the white
// texture with the default 1x1 rectangle and no atlas.
RenderContext::SpriteSource RenderContext::Source(const Sprite* sprite, bool grey) {
  SpriteSource s;
  if (sprite && sprite->atlas) {
    // This call may pack the atlas and may flush the batch through the renderer, so the rectangle
    // and page size are read only after it.
    s.texture = renderer_.AtlasTexture(*sprite->atlas);
    if (s.texture) {
      const RectInt& r = grey ? sprite->greyRect : sprite->rect;
      s.rect = {r.x, r.y, r.w, r.h};
      s.pageW = sprite->atlas->pageWidth();
      s.pageH = sprite->atlas->pageHeight();
      s.atlas = sprite->atlas;
      return s;
    }
  }
  s.texture = renderer_.WhiteTexture();
  return s;
}

// Finds a float u for which u * size gives x exactly, starting from the plain quotient. When the
// size is a power of two the quotient is already exact and the loop does not run.
bool RenderContext::TexelEdge(int x, int size, float& u) {
  // SDL's software renderer turns a coordinate back into a texel as (int)(u * size); the edge
  // must come back exactly, or a flipped copy loses a column.
  const float fs = static_cast<float>(size);
  u = static_cast<float>(x) / fs;
  // Each round moves u to the neighbouring float, up when the product is too small and down when
  // it is too large. The targets 2 and -1 lie outside 0..1, so they only set the direction. After
  // four rounds it gives up and the caller gets false.
  for (int i = 0; i < 4 && u * fs != static_cast<float>(x); ++i)
    u = std::nextafter(u, u * fs < static_cast<float>(x) ? 2.f : -1.f);
  return u * fs == static_cast<float>(x);
}

void RenderContext::Use(SDL_Texture* texture) {
  if (texture == texture_) return;
  // The flush has to come before texture_ changes, since Issue draws the queued ops with whatever
  // texture_ holds at that moment.
  Flush();
  texture_ = texture;
  // Starting from 1 keeps the divisions in AddQuad away from zero if the query fails.
  textureW_ = textureH_ = 1;
  SDL_QueryTexture(texture, nullptr, nullptr, &textureW_, &textureH_);
}

// Call it before pushing vertices: a new run takes its first vertex and index from the current
// buffer sizes. Triangles that follow a copy get a run of their own, which keeps the draw order
// between the two.
void RenderContext::BeginTriangles() {
  if (!ops_.empty() && !ops_.back().copy) return;
  BatchOp& op = ops_.emplace_back();
  op.firstVertex = static_cast<int>(vertices_.size());
  op.firstIndex = static_cast<int>(indices_.size());
}

void RenderContext::AddIndices(const int* indices, int count, int firstVertex) {
  BatchOp& op = ops_.back();
  // Issue passes SDL a pointer to the run's first vertex, so indices count from there and not from
  // the start of the buffer. With a run starting at vertex 8 and a quad at vertex 12, base is 4
  // and index 2 is stored as 6.
  const int base = firstVertex - op.firstVertex;
  for (int i = 0; i < count; ++i) indices_.push_back(indices[i] + base);
  op.indexCount += count;
  op.vertexCount = static_cast<int>(vertices_.size()) - op.firstVertex;
}

void RenderContext::AddUpright(const SDL_Rect& src, int x0, int y0, int x1, int y1, int flip, SDL_Color color) {
  float u0, u1, v0, v1;
  // A single & is used so that all four calls run: && would stop at the first false and leave the
  // later coordinates unset.
  const bool exact = TexelEdge(src.x, textureW_, u0) & TexelEdge(src.x + src.w, textureW_, u1) &
                     TexelEdge(src.y, textureH_, v0) & TexelEdge(src.y + src.h, textureH_, v1);
  // An edge that does not survive the round trip matters only to the software renderer, which then
  // gets a copy with whole-texel source edges. Otherwise the nearly exact coordinates are good
  // enough and the quad stays in the triangle run.
  if (!exact && turnedAsCopies_) {
    AddCopy(src, {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)},
            0.0, flip, color);
    return;
  }
  // Mirroring swaps texture coordinates and leaves the positions alone, so the corner order and
  // the diagonal below stay the same for all flips.
  if (flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
  if (flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
  BeginTriangles();
  const int first = static_cast<int>(vertices_.size());
  const float fx0 = static_cast<float>(x0), fx1 = static_cast<float>(x1);
  const float fy0 = static_cast<float>(y0), fy1 = static_cast<float>(y1);
  vertices_.push_back({{fx0, fy0}, color, {u0, v0}});
  vertices_.push_back({{fx1, fy0}, color, {u1, v0}});
  vertices_.push_back({{fx1, fy1}, color, {u1, v1}});
  vertices_.push_back({{fx0, fy1}, color, {u0, v1}});
  // The diagonal runs from the top-left corner to the bottom-right one: SDL's software renderer
  // then takes the two triangles for the rectangle they are and copies it whole.
  static const int kUpright[6] = {0, 1, 2, 0, 2, 3};
  AddIndices(kUpright, 6, first);
}

// The op takes its place in the batch without adding vertices. A null `from` means the batch's own
// texture, so Use must have been called for it first.
void RenderContext::AddCopy(const SDL_Rect& src, const SDL_FRect& dst, double angle, int flip, SDL_Color color,
                            SDL_Texture* from) {
  BatchOp& op = ops_.emplace_back();
  op.copy = true;
  op.from = from;
  op.src = src;
  op.dst = dst;
  op.angle = angle;
  op.flip = flip;
  op.color = color;
}

void RenderContext::Issue(const BatchOp& op) {
  ++sdlCalls_;
  if (op.copy) {
    SDL_Texture* tex = op.from ? op.from : texture_;
    // Colour and alpha modulation belong to the texture and outlast the call, so each copy sets
    // its own.
    SDL_SetTextureColorMod(tex, op.color.r, op.color.g, op.color.b);
    SDL_SetTextureAlphaMod(tex, op.color.a);
    // The null centre in the turned call makes SDL turn the copy about the middle of dst, which is
    // why DrawTexturePx builds dst around the quad's centre.
    if (op.angle == 0.0 && op.flip == 0)
      SDL_RenderCopyF(sdl_, tex, &op.src, &op.dst);
    else
      SDL_RenderCopyExF(sdl_, tex, &op.src, &op.dst, op.angle, nullptr, static_cast<SDL_RendererFlip>(op.flip));
    if (recording) {
      RecordedDraw& d = recording->emplace_back();
      d.texture = tex;
      d.src = op.src;
      d.dst = op.dst;
      d.angle = op.angle;
      d.flip = op.flip;
      d.mod = op.color;
    }
    return;
  }
  // Here the tint travels in the vertices, so whatever an earlier copy left on the texture is put
  // back to neutral.
  SDL_SetTextureColorMod(texture_, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture_, 255);
  const SDL_Vertex* v = vertices_.data() + op.firstVertex;
  const int* idx = indices_.data() + op.firstIndex;
  SDL_RenderGeometry(sdl_, texture_, v, op.vertexCount, idx, op.indexCount);
  if (recording) {
    RecordedDraw& d = recording->emplace_back();
    d.texture = texture_;
    d.geometry = true;
    // The record takes its own copies because Flush empties the shared buffers right after
    // issuing.
    d.vertices.assign(v, v + op.vertexCount);
    d.indices.assign(idx, idx + op.indexCount);
  }
}

// The texture stays current afterwards, so the next draw from it starts a new batch without
// querying its size again.
void RenderContext::Flush() {
  if (ops_.empty()) return;
  // A run can be left without indices when DrawTriangles turns a list away after opening the run;
  // such a run is skipped.
  for (const BatchOp& op : ops_)
    if (op.copy || op.indexCount > 0) Issue(op);
  ++drawCalls_;
  vertices_.clear();
  indices_.clear();
  ops_.clear();
}

// Chooses between three ways to draw the quad: unrounded triangles when it crosses the clip edge,
// a quad snapped to whole pixels when it is upright, and a turned copy or a parallelogram
// otherwise. An invisible tint or a quad wholly outside the clip returns before the batch is
// touched.
void RenderContext::DrawTexturePx(SDL_Texture* tex, const SDL_Rect& src, Vector2 bl, Vector2 tl, Vector2 br,
                                  Color color, TextureTwins twins) {
  if (!tex || color.a <= 0.f) return;
  Vector2 eu = br - bl, ev = tl - bl;
  const SDL_Color col{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
  if (!clips_.empty()) {
    // Across a clip edge, SDL's copy would clip the source in whole texels (a stretched
    // one-pixel source vanishes); triangles are clipped per screen pixel.
    Vector2 tr = tl + eu;
    float x0 = std::min({bl.x, tl.x, br.x, tr.x}), x1 = std::max({bl.x, tl.x, br.x, tr.x});
    float y0 = std::min({bl.y, tl.y, br.y, tr.y}), y1 = std::max({bl.y, tl.y, br.y, tr.y});
    const RectInt& c = clips_.back();
    // Merely touching the clip's edge counts as outside.
    if (x1 <= c.x || y1 <= c.y || x0 >= c.x + c.w || y0 >= c.y + c.h) return;
    if (x0 < c.x || y0 < c.y || x1 > c.x + c.w || y1 > c.y + c.h) {
      Use(tex);
      AddQuad(src, bl, tl, tr, br, col);
      if (!batching_) Flush();
      return;
    }
  }
  // Up to a hundredth of a pixel of slant still counts as upright, which covers rounding left over
  // from the corner arithmetic.
  if (std::fabs(eu.y) < 0.01f && std::fabs(ev.x) < 0.01f) {
    // Axis-aligned: whole-pixel edges, so neighbouring quads (tiles, slices) meet without seams.
    int x0 = static_cast<int>(std::lround(std::min(bl.x, br.x)));
    int x1 = static_cast<int>(std::lround(std::max(bl.x, br.x)));
    int y0 = static_cast<int>(std::lround(std::min(bl.y, tl.y)));
    int y1 = static_cast<int>(std::lround(std::max(bl.y, tl.y)));
    // A quad narrower than a pixel can round away altogether: 10.1..10.4 becomes 10..10 and
    // nothing is drawn.
    if (x1 <= x0 || y1 <= y0) return;
    // With y down, an unmirrored up edge has a negative y, so a positive one means the picture
    // stands on its head.
    int flip = (eu.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (ev.y > 0 ? SDL_FLIP_VERTICAL : 0);
    Use(tex);
    // The opaque twin is copied without blending, so it serves only when the tint is fully opaque
    // as well; a flipped quad takes the ordinary way.
    if (twins.opaque && flip == 0 && col.a == 255)
      AddCopy(src, {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)},
              0.0, 0, col, twins.opaque);
    else
      AddUpright(src, x0, y0, x1, y1, flip, col);
    if (!batching_) Flush();
    return;
  }
  float w = eu.Magnitude(), h = ev.Magnitude();
  if (w < 0.01f || h < 0.01f) return;
  Use(tex);
  if (turnedAsCopies_) {
    Vector2 c = bl + (eu + ev) * 0.5f;
    // Unmirrored, the up edge turns counter-clockwise from the right edge on screen (y down).
    float cross = eu.x * ev.y - eu.y * ev.x;
    // With unmirrored edges such as (10, 0) and (0, -5) the cross product is -50 and the right
    // edge gives the angle. Mirrored left to right, (-10, 0) and (0, -5) give 50: the edge is
    // negated and the copy flipped horizontally. A picture mirrored top to bottom gets the same
    // flip plus half a turn.
    Vector2 dir = cross > 0 ? -eu : eu;
    double angle = std::atan2(dir.y, dir.x) * 180.0 / 3.14159265358979;
    AddCopy(src, SDL_FRect{c.x - w * 0.5f, c.y - h * 0.5f, w, h}, angle,
            cross > 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE, col, twins.turned);
  } else {
    // The parallelogram itself, its corners carrying the source's corners.
    AddQuad(src, bl, tl, tl + eu, br, col);
  }
  if (!batching_) Flush();
}

void RenderContext::AddQuad(const SDL_Rect& src, Vector2 bl, Vector2 tl, Vector2 tr, Vector2 br, SDL_Color col) {
  // These divide by the size of the batch's texture, so Use has to have run for the texture `src`
  // refers to. Texture rows count downwards, so the bottom corners take v1.
  const float u0 = static_cast<float>(src.x) / textureW_, u1 = static_cast<float>(src.x + src.w) / textureW_;
  const float v0 = static_cast<float>(src.y) / textureH_, v1 = static_cast<float>(src.y + src.h) / textureH_;
  BeginTriangles();
  const int first = static_cast<int>(vertices_.size());
  vertices_.push_back({{bl.x, bl.y}, col, {u0, v1}});
  vertices_.push_back({{tl.x, tl.y}, col, {u0, v0}});
  vertices_.push_back({{tr.x, tr.y}, col, {u1, v0}});
  vertices_.push_back({{br.x, br.y}, col, {u1, v1}});
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  AddIndices(kQuad, 6, first);
}

void RenderContext::DrawSpriteQuad(const Sprite* sprite, Vector2 bl, Vector2 tl, Vector2 br, Color color,
                                   Rect uv, bool grey) {
  if (color.a <= 0.f) return;
  SpriteSource s = Source(sprite, grey);
  // The uv part becomes texel edges on the page, with v turned over because uv counts upwards. For
  // a sprite at x 10 and 40 wide, uv 0.25..0.5 gives 20..30, which is whole; ending at 0.51 gives
  // 30.4 and takes the triangle path below.
  float sx0 = s.rect.x + uv.xMin() * s.rect.w, sx1 = s.rect.x + uv.xMax() * s.rect.w;
  float sy0 = s.rect.y + (1.f - uv.yMax()) * s.rect.h, sy1 = s.rect.y + (1.f - uv.yMin()) * s.rect.h;
  if (!sprite || (Whole(sx0) && Whole(sx1) && Whole(sy0) && Whole(sy1))) {
    SDL_Rect src{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)),
                 static_cast<int>(std::lround(sx1 - sx0)), static_cast<int>(std::lround(sy1 - sy0))};
    if (!sprite) src = s.rect;
    if (src.w <= 0 || src.h <= 0) return;
    TextureTwins twins;
    if (s.atlas && softwareTwins_) {
      const Renderer::AtlasTwins t = renderer_.AtlasSoftwareTwins(*s.atlas);
      twins.turned = t.turned;
      // Both halves are needed: the tint must still be 255 after rounding to a byte, and the
      // source part itself must have no see-through pixels.
      if (Byte(color.a) == 255 && s.atlas->IsOpaque({src.x, src.y, src.w, src.h})) twins.opaque = t.opaque;
    }
    DrawTexturePx(s.texture, src, ToScreen(bl), ToScreen(tl), ToScreen(br), color, twins);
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
  // These are the sprite's full right and up edges after turning. At 90 degrees the right edge
  // points up and the up edge points left.
  Vector2 ax{std::cos(r) * size.x, std::sin(r) * size.x};
  Vector2 ay{-std::sin(r) * size.y, std::cos(r) * size.y};
  // Negating an edge keeps the centre in place and swaps the corners, which DrawTexturePx later
  // reads as a mirrored quad.
  if (flipX) ax = -ax;
  if (flipY) ay = -ay;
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
  if (!s.texture) return;
  // What SDL would refuse to draw is left out here, as a call of its own would have been, so
  // it cannot take the rest of the batch with it.
  const int count = indices ? indexCount : vertexCount;
  // A list whose length is not a multiple of three is dropped whole, not trimmed.
  if (count < 3 || count % 3 != 0) return;
  if (indices)
    for (int i = 0; i < indexCount; ++i)
      if (indices[i] < 0 || indices[i] >= vertexCount) return;
  Use(s.texture);
  BeginTriangles();
  const int first = static_cast<int>(vertices_.size());
  for (int i = 0; i < vertexCount; ++i) {
    const RenderVertex& v = vertices[i];
    Vector2 p = ToScreen(v.position);
    // A solid list samples the middle of the white pixel, whatever uv its vertices carry.
    float u = sprite ? (s.rect.x + v.uv.x * s.rect.w) / s.pageW : 0.5f;
    float t = sprite ? (s.rect.y + (1.f - v.uv.y) * s.rect.h) / s.pageH : 0.5f;
    // Written as a negated test so that a NaN coordinate, which fails every comparison, is turned
    // away too.
    if (!(u >= 0.f && u <= 1.f && t >= 0.f && t <= 1.f)) {
      // The vertices of this list added so far are taken back, leaving the batch as the earlier
      // draws filled it.
      vertices_.resize(static_cast<size_t>(first));
      return;
    }
    vertices_.push_back({{p.x, p.y}, {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)}, {u, t}});
  }
  if (indices) {
    AddIndices(indices, indexCount, first);
  } else {
    // A list without indices: every three vertices, in order.
    BatchOp& op = ops_.back();
    // The same rebasing as in AddIndices, with the vertices numbered in the order they came.
    for (int i = 0; i < vertexCount; ++i) indices_.push_back(first - op.firstVertex + i);
    op.indexCount += vertexCount;
    op.vertexCount = static_cast<int>(vertices_.size()) - op.firstVertex;
  }
  if (!batching_) Flush();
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
  // The spare height is shared out by the anchor: fraction 0 keeps the block at the top of the
  // box, 1 at the bottom. A block taller than its box gives a negative value and sticks out.
  float blockY = (boxH - layout.height) * f.y;
  int outline = static_cast<int>(std::lround(outlinePixels));
  if (grey) {
    color = Desaturate(color);
    outlineColor = Desaturate(outlineColor);
  }
  // Converts a rectangle in layout pixels, counted down from the box's top, into fractions of the
  // quad counted up from its bottom. In a box 100 high, an image at y 10 and 20 high spans 0.9
  // down to 0.7.
  auto place = [&](const TextCache::Entry& e, float x0, float y0, Color c) {
    float u0 = x0 / boxW, u1 = (x0 + e.w) / boxW;
    float vTop = 1.f - y0 / boxH, vBottom = 1.f - (y0 + e.h) / boxH;
    Vector2 qbl = sbl + eu * u0 + ev * vBottom;
    DrawTexturePx(e.texture, SDL_Rect{e.x, e.y, e.w, e.h}, qbl, sbl + eu * u0 + ev * vTop,
                  sbl + eu * u1 + ev * vBottom, c);
  };
  // All outlines go first and all letters after them, so one segment's outline cannot cover its
  // neighbour's letters.
  if (outline > 0 && outlineColor.a > 0.f) {
    // The text's alpha scales the outline's, so both fade together.
    Color oc{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * color.a};
    for (const TextSegment& s : layout.segments) {
      const TextCache::Entry* e = text_.Get(s.face, layout.pixelSize, outline, s.text);
      if (!e) continue;
      float x = (boxW - layout.lines[s.line].width) * f.x + s.x;
      // The outlined image has a border of `outline` pixels around the letters, so it starts that
      // much further up and left to line up with the fill.
      place(*e, x - outline, blockY + s.y - outline, oc);
    }
  }
  for (const TextSegment& s : layout.segments) {
    const TextCache::Entry* e = text_.Get(s.face, layout.pixelSize, 0, s.text);
    if (!e) continue;
    Color c = color;
    if (s.hasColor) {
      // A segment's own colour replaces the text's colour but still fades with its alpha. It has
      // not been through the grey step above, so that is done here.
      c = {s.color.r, s.color.g, s.color.b, s.color.a * color.a};
      if (grey) c = Desaturate(c);
    }
    float x = (boxW - layout.lines[s.line].width) * f.x + s.x;
    place(*e, x, blockY + s.y, c);
  }
}

void RenderContext::DrawText(std::string_view text, Vector2 position, float size,
                             const TextDrawStyle& style) {
  // The font size is a whole number of screen pixels, so text can come out slightly off the size
  // asked: 0.5 units at 33 pixels a unit is 16.5, laid out at 17.
  int px = static_cast<int>(std::lround(size * ppu_));
  if (px < 1 || text.empty()) return;
  const TextLayout& layout = text_.Layout(text, px);
  if (layout.segments.empty()) return;
  // The measured layout is divided back into units, so ToScreen restores its pixel size and the
  // glyph images are not rescaled.
  float w = layout.width / ppu_, h = layout.height / ppu_;
  Vector2 f = AnchorFractions(style.anchor);
  float left = position.x - w * f.x, top = position.y + h * f.y;
  // The box is exactly the layout, so inside it the anchor only shifts lines shorter than the
  // widest one.
  DrawTextLayout(layout, {layout.width, layout.height}, {left, top - h}, {left, top}, {left + w, top - h},
                 style.anchor, style.color, style.outlineWidth * ppu_, style.outlineColor);
}

void RenderContext::PushClip(RectInt r) {
  // What is queued was meant for the old clip, and SDL applies the clip in force when a call is
  // issued.
  Flush();
  if (!clips_.empty()) {
    const RectInt& c = clips_.back();
    int x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
    int x1 = std::min(r.x + r.w, c.x + c.w), y1 = std::min(r.y + r.h, c.y + c.h);
    // Rectangles that do not meet give an empty clip and not a negative size: 0..10 within 20..30
    // yields x 20 and width 0.
    r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  clips_.push_back(r);
  SDL_Rect s{r.x, r.y, r.w, r.h};
  SDL_RenderSetClipRect(sdl_, &s);
}

void RenderContext::PopClip() {
  // A pop without a matching push is ignored.
  if (clips_.empty()) return;
  Flush();
  clips_.pop_back();
  if (clips_.empty()) {
    SDL_RenderSetClipRect(sdl_, nullptr);
  } else {
    SDL_Rect s{clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h};
    SDL_RenderSetClipRect(sdl_, &s);
  }
}

}  // namespace platform
