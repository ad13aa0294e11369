#pragma once
// What a renderer component draws with: sprites, fills, triangles and text in a y-up space.

#include <SDL.h>

#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/render/TextAnchor.h"

namespace platform {

class Renderer;
class SpriteAtlas;
class TextCache;
class TextLayout;
struct Sprite;

/// The grey of a colour, as disabled widgets show it (alpha kept).
Color Desaturate(Color c);

/// A vertex of DrawTriangles: position in the current space, uv in the sprite (0..1, y up).
struct RenderVertex {
  Vector2 position;
  Vector2 uv;
  Color color = Color::White();
};

/// Options of RenderContext::DrawText.
struct TextDrawStyle {
  TextAnchor anchor = TextAnchor::MiddleCenter;
  Color color = Color::White();
  /// Outline width in units of the current space (0: none).
  float outlineWidth = 0;
  Color outlineColor = Color::Black();
};

/// One SDL draw call as the context issued it (benches replay them with bare SDL): a triangle
/// list, or a copy of a texture part (turned by `angle` degrees, `flip` mirrored).
struct RecordedDraw {
  SDL_Texture* texture = nullptr;
  SDL_Rect src{};
  SDL_FRect dst{};
  double angle = 0;
  int flip = 0;
  SDL_Color mod{255, 255, 255, 255};
  bool geometry = false;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

/// The software renderer's copies of a texture's pixels that draw them faster, where it has them
/// (see Renderer::AtlasSoftwareTwins).
struct TextureTwins {
  /// Holds the part drawn fully opaque: it is copied without blending.
  SDL_Texture* opaque = nullptr;
  /// Turned copies come from here.
  SDL_Texture* turned = nullptr;
};

/// The drawing space maps a y-up plane to screen pixels (y down):
///   pixel.x = origin.x + x * pixelsPerUnit,  pixel.y = origin.y - y * pixelsPerUnit.
/// Cameras set it to their view of the world; canvases to screen pixels counted from the bottom.
///
/// Draws are batched: what follows in draw order on the same texture, inside the same clip, goes
/// out as one SDL_RenderGeometry, so a frame costs a GPU a few dozen draw calls rather than one a
/// sprite. On SDL's software renderer (the headless screenshots) a batch draws the same pixels as
/// one call a sprite did: SDL copies each upright quad of a geometry call as a rectangle, a
/// turned sprite goes out as SDL's own turned copy, whose pixels triangles would not match, and
/// twins of the atlas page save work: a fully opaque part is copied without blending, a turned
/// copy comes from a page in the surface's own format (the same pixels either way).
class RenderContext {
 public:
  RenderContext(Renderer& renderer, SDL_Renderer* sdl, TextCache& text);
  /// Ready for a new frame, keeping its buffers (a renderer reuses one context).
  void Reset();
  /// Sends the batch to SDL. Drawing calls it when the texture or the clip changes; call it
  /// before drawing with SDL directly and at the end of the frame.
  void Flush();
  /// Off: every quad goes out on its own, one SDL call a sprite (a bench's baseline).
  void SetBatching(bool on) { batching_ = on; }
  /// On (the default on SDL's software renderer): turned sprites go out as SDL's turned copies,
  /// the pixels screenshots have always had. Off: as triangles of the batch, as on a GPU.
  void SetTurnedAsCopies(bool on) { turnedAsCopies_ = on; }
  /// On (the default on SDL's software renderer): fully opaque parts of the atlas are copied
  /// without blending and turned sprites from a page in the surface's format, the same pixels
  /// for less work.
  void SetSoftwareTwins(bool on) { softwareTwins_ = on; }
  /// When set, every draw call is also appended here (benches only).
  static inline std::vector<RecordedDraw>* recording = nullptr;

  void SetSpace(Vector2 originPixels, float pixelsPerUnit);
  Vector2 ToScreen(Vector2 p) const { return {origin_.x + p.x * ppu_, origin_.y - p.y * ppu_}; }
  Vector2 ToSpace(Vector2 px) const { return {(px.x - origin_.x) / ppu_, (origin_.y - px.y) / ppu_}; }
  float pixelsPerUnit() const { return ppu_; }
  /// The part of the space inside the current clip (the whole screen when none): for culling.
  Rect VisibleRect() const;

  /// Draws the part `uv` (0..1, y up) of `sprite` over the parallelogram with corners
  /// bottomLeft, topLeft and bottomRight (a rotated or mirrored rectangle), tinted by `color`.
  /// A null sprite draws a solid quad; `grey` uses the sprite's desaturated twin.
  void DrawSpriteQuad(const Sprite* sprite, Vector2 bottomLeft, Vector2 topLeft, Vector2 bottomRight,
                      Color color, Rect uv = {0, 0, 1, 1}, bool grey = false);
  /// A sprite centred on `center`, `size` units large, turned `rotation` degrees counter-clockwise.
  void DrawSprite(const Sprite* sprite, Vector2 center, Vector2 size, float rotation, Color color,
                  bool flipX = false, bool flipY = false);
  /// A solid axis-aligned rectangle.
  void FillRect(const Rect& r, Color color);
  /// Textured triangles (a null sprite: solid). `indices` may be null: then every three
  /// vertices form a triangle.
  void DrawTriangles(const Sprite* sprite, const RenderVertex* vertices, int vertexCount, const int* indices,
                     int indexCount, bool grey = false);
  /// One line (or several, split at \n) of rich text of height `size` units at `position`, placed
  /// by `style.anchor` (MiddleCenter: centred on the point).
  void DrawText(std::string_view text, Vector2 position, float size, const TextDrawStyle& style = {});
  /// A laid-out block in a box of `boxPixels` layout pixels drawn over the parallelogram with
  /// the given corners (in the space), aligned inside the box by `anchor`.
  void DrawTextLayout(const TextLayout& layout, Vector2 boxPixels, Vector2 bottomLeft, Vector2 topLeft,
                      Vector2 bottomRight, TextAnchor anchor, Color color, float outlinePixels,
                      Color outlineColor, bool grey = false);

  /// Clips what follows to a screen-pixel rectangle (intersected with the current clip).
  void PushClip(RectInt screenRect);
  void PopClip();
  bool clipped() const { return !clips_.empty(); }

  /// Screen-pixel primitive: a texture part over the parallelogram (screen pixels, y down).
  void DrawTexturePx(SDL_Texture* texture, const SDL_Rect& src, Vector2 bl, Vector2 tl, Vector2 br,
                     Color color, TextureTwins twins = {});

  Renderer& renderer() { return renderer_; }
  SDL_Renderer* sdl() { return sdl_; }
  /// Batches sent since the last Reset: the draw calls a GPU renderer gets.
  long long drawCalls() const { return drawCalls_; }
  /// SDL draw calls made since the last Reset (more than drawCalls where turned sprites go out
  /// as copies).
  long long sdlCalls() const { return sdlCalls_; }

 private:
  struct SpriteSource {
    SDL_Texture* texture = nullptr;
    SDL_Rect rect{0, 0, 1, 1};
    int pageW = 1, pageH = 1;
    SpriteAtlas* atlas = nullptr;
  };
  SpriteSource Source(const Sprite* sprite, bool grey);
  /// A part of a batch as it goes to SDL: a run of its triangles, or one copy.
  struct BatchOp {
    bool copy = false;
    /// A copy from another texture than the batch's, of the same pixels (a twin).
    SDL_Texture* from = nullptr;
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    int flip = 0;
    SDL_Color color{255, 255, 255, 255};
  };
  /// Makes `texture` the batch's, flushing another texture's batch first.
  void Use(SDL_Texture* texture);
  /// Opens a run of triangles in the batch (after a copy, or at its start).
  void BeginTriangles();
  /// Appends `count` indices, relative to the first vertex the caller added.
  void AddIndices(const int* indices, int count, int firstVertex);
  /// A quad of the current texture with `src`'s corners at bl, tl, tr, br (any shape), as two triangles.
  void AddQuad(const SDL_Rect& src, Vector2 bl, Vector2 tl, Vector2 tr, Vector2 br, SDL_Color col);
  /// An upright quad over whole pixels [x0, x1) x [y0, y1) showing `src` of the batch's
  /// texture, mirrored by `flip`.
  void AddUpright(const SDL_Rect& src, int x0, int y0, int x1, int y1, int flip, SDL_Color color);
  /// A copy of `src` that SDL itself places (software renderer only).
  void AddCopy(const SDL_Rect& src, const SDL_FRect& dst, double angle, int flip, SDL_Color color,
               SDL_Texture* from = nullptr);
  /// A texel edge `x` of a texture `size` texels wide as a texture coordinate; false when SDL's
  /// software renderer would not map it back to exactly that edge.
  static bool TexelEdge(int x, int size, float& u);
  void Issue(const BatchOp& op);

  Renderer& renderer_;
  SDL_Renderer* sdl_;
  TextCache& text_;
  Vector2 origin_{0, 0};
  float ppu_ = 1.f;
  std::vector<RectInt> clips_;
  long long drawCalls_ = 0;
  long long sdlCalls_ = 0;
  bool batching_ = true;
  bool turnedAsCopies_ = false;
  bool softwareTwins_ = false;

  // The batch: its texture, its vertices and the runs it goes out in. On a GPU it is one run of
  // triangles; copies split it into several runs on the software renderer.
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 1, textureH_ = 1;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<BatchOp> ops_;
};

}  // namespace platform
