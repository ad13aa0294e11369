/*
 * Draws the loaded scenes, camera by camera, into a window or an off-screen surface, and can read
 * the frame back or write it as a PNG. CreateWindow and CreateSoftware both end in Finish, which
 * measures the output and makes the text cache. Draw clears the frame, runs DrawWorld and then the
 * overlay pass through one reused RenderContext, and flushes it; Present shows the result. The
 * context, the text cache and the textures all hang on the current SDL renderer, so Resize drops
 * them before replacing it.
 */
#include "platform/render/Renderer.h"

#include <zlib.h>

#include <cstdlib>

namespace {
// zlib's fastest level: a screenshot is written once and its size hardly matters, while stb's
// own deflate took a quarter of a one-frame run.
unsigned char* FastDeflate(unsigned char* data, int length, int* outLength, int /*quality*/) {
  // compressBound gives the worst case, so the output fits. compress2 takes `size` as the room
  // available and leaves the compressed length in it.
  uLongf size = compressBound(static_cast<uLong>(length));
  // Allocated with malloc because stb releases the returned buffer with free by default.
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (!out) return nullptr;
  if (compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_SPEED) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outLength = static_cast<int>(size);
  return out;
}
}  // namespace

// Has to be defined before the include, since stb's implementation falls back to its own
// compressor when the macro is absent.
#define STBIW_ZLIB_COMPRESS FastDeflate
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer2D.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextCache.h"
#include "platform/scene/SceneManager.h"

namespace platform {

namespace {

// One pass shared by every Renderer in the process; either of its callbacks may be unset, and Draw
// checks each before calling it.
Renderer::OverlayPass overlay;

// A component without a game object or a scene yields null, which is not found among the loaded
// scenes, so it is not drawn.
bool InScenes(const Component* c, const std::vector<Scene*>& scenes) {
  Scene* s = c->gameObject() ? c->gameObject()->scene() : nullptr;
  return std::find(scenes.begin(), scenes.end(), s) != scenes.end();
}

}  // namespace

std::unique_ptr<Renderer> Renderer::CreateWindow(int width, int height, const char* title,
                                                WindowOptions options) {
  std::unique_ptr<Renderer> r(new Renderer());
  r->video_ = SdlSubsystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!r->video_.ok()) {
    LogError("Renderer: cannot open a window, no display available ({})", SDL_GetError());
    return nullptr;
  }
  // SDL reads this hint when a texture is created, so it is set before any exist.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  r->window_.reset(SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                        (options.hidden ? SDL_WINDOW_HIDDEN : 0)));
  if (!r->window_) {
    LogError("Renderer: cannot open a {}x{} window ({})", width, height, SDL_GetError());
    return nullptr;
  }
  r->sdl_.reset(SDL_CreateRenderer(r->window_.get(), -1,
                                   SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0)));
  // This fallback draws in software but into a window: surface_ stays null, so AtlasSoftwareTwins
  // has no twins to offer here.
  if (!r->sdl_) r->sdl_.reset(SDL_CreateRenderer(r->window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!r->sdl_) {
    LogError("Renderer: cannot create a renderer for the window ({})", SDL_GetError());
    return nullptr;
  }
  if (!r->Finish()) return nullptr;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r->sdl_.get(), &info);
  LogInfo("Renderer: {}x{} window, {} renderer", r->width_, r->height_, info.name ? info.name : "?");
  return r;
}

std::unique_ptr<Renderer> Renderer::CreateSoftware(int width, int height) {
  if (width <= 0 || height <= 0) {
    LogError("Renderer: bad off-screen size {}x{}", width, height);
    return nullptr;
  }
  std::unique_ptr<Renderer> r(new Renderer());
  // The software renderer draws straight into this surface, which therefore has to outlive it.
  r->surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!r->surface_) {
    LogError("Renderer: cannot make a {}x{} surface ({})", width, height, SDL_GetError());
    return nullptr;
  }
  r->sdl_.reset(SDL_CreateSoftwareRenderer(r->surface_.get()));
  if (!r->sdl_) {
    LogError("Renderer: cannot create a software renderer ({})", SDL_GetError());
    return nullptr;
  }
  if (!r->Finish()) return nullptr;
  return r;
}

bool Renderer::Finish() {
  SDL_SetRenderDrawBlendMode(sdl_.get(), SDL_BLENDMODE_BLEND);
  if (SDL_GetRendererOutputSize(sdl_.get(), &width_, &height_) != 0) {
    LogError("Renderer: cannot read the output size ({})", SDL_GetError());
    return false;
  }
  // The output size and the game's rectangle are kept apart: with the portrait column on, the game
  // may cover only part of the output, and Screen is told the game's size.
  game_ = portraitColumn_ ? Screen::GameRect(width_, height_) : RectInt{0, 0, width_, height_};
  Screen::SetSize(game_.w, game_.h);
  text_ = std::make_unique<TextCache>(sdl_.get());
  return true;
}

Renderer::~Renderer() = default;

void Renderer::SyncWindowSize() {
  if (!sdl_) return;
  int w = 0, h = 0;
  // A failed query or an empty size keeps the last good measurements.
  if (SDL_GetRendererOutputSize(sdl_.get(), &w, &h) == 0 && w > 0 && h > 0) {
    width_ = w;
    height_ = h;
    game_ = portraitColumn_ ? Screen::GameRect(w, h) : RectInt{0, 0, w, h};
    Screen::SetSize(game_.w, game_.h);
  }
}

void Renderer::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  if (window_) {
    SDL_SetWindowSize(window_.get(), width, height);
    // On a high-density display the output can have more pixels than the size asked for, so it is
    // measured instead of assumed.
    SyncWindowSize();
    return;
  }
  // The new surface and renderer are both made before anything old is released, so a failure
  // leaves the current ones working.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    LogWarning("Renderer: cannot resize to {}x{} ({})", width, height, SDL_GetError());
    return;
  }
  SdlRendererPtr sdl(SDL_CreateSoftwareRenderer(surface.get()));
  if (!sdl) {
    LogWarning("Renderer: cannot resize to {}x{} ({})", width, height, SDL_GetError());
    return;
  }
  // Textures belong to the old renderer: drop them first.
  context_.reset();
  // The context holds a reference to this cache, so it has already gone.
  text_.reset();
  atlases_.clear();
  white_.reset();
  // The renderer is replaced before the surface, so the old renderer is destroyed while the
  // surface it draws into still exists.
  sdl_ = std::move(sdl);
  surface_ = std::move(surface);
  Finish();
}

Vector2 Renderer::WindowToPixels(Vector2 p) const {
  if (!window_) return p;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_.get(), &ww, &wh);
  if (ww <= 0 || wh <= 0) return p;
  // Scales window units to output pixels, then counts from the game's corner. In a window 400
  // units wide with 800 output pixels and the column starting at 50, x 100 becomes 200 and then
  // 150.
  return OutputToGame({p.x * width_ / ww, p.y * height_ / wh});
}

void Renderer::SetPortraitColumn(bool on) {
  portraitColumn_ = on;
  game_ = on ? Screen::GameRect(width_, height_) : RectInt{0, 0, width_, height_};
  Screen::SetSize(game_.w, game_.h);
}

// A point on the bars comes out negative or beyond the game's size; it is not clamped.
Vector2 Renderer::OutputToGame(Vector2 p) const {
  return {p.x - static_cast<float>(game_.x), p.y - static_cast<float>(game_.y)};
}

SDL_Texture* Renderer::WhiteTexture() {
  if (!white_) {
    white_.reset(SDL_CreateTexture(sdl_.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1));
    if (!white_) return nullptr;
    const uint8_t px[4] = {255, 255, 255, 255};
    SDL_UpdateTexture(white_.get(), nullptr, px, 4);
    // Blending is switched on so that fills with a partly transparent tint let the picture behind
    // show through.
    SDL_SetTextureBlendMode(white_.get(), SDL_BLENDMODE_BLEND);
  }
  return white_.get();
}

// Gives the atlas' page as a texture, packing the atlas first if it is dirty and uploading again
// only when its version has moved on. The pointer is good until the next such upload or a Resize.
SDL_Texture* Renderer::AtlasTexture(SpriteAtlas& atlas) {
  if (atlas.dirty() && !atlas.Pack()) return nullptr;
  if (atlas.pagePixels().empty()) return nullptr;
  // Looking up an unknown id adds an empty entry, which is erased again below if the texture
  // cannot be made.
  AtlasTextureEntry& e = atlases_[atlas.id()];
  if (e.texture && e.version == atlas.version()) return e.texture.get();
  // The old page may still be in the batch being drawn: it goes out before the page does.
  if (e.texture && context_) context_->Flush();
  // The twins hold the old page's pixels; dropping them makes AtlasSoftwareTwins build new ones
  // when next asked.
  e.opaque.reset();
  e.turned.reset();
  e.texture.reset(SDL_CreateTexture(sdl_.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                    atlas.pageWidth(), atlas.pageHeight()));
  if (!e.texture) {
    LogWarning("Renderer: cannot make the {}x{} atlas texture ({})", atlas.pageWidth(), atlas.pageHeight(),
               SDL_GetError());
    atlases_.erase(atlas.id());
    return nullptr;
  }
  SDL_UpdateTexture(e.texture.get(), nullptr, atlas.pagePixels().data(), atlas.pageWidth() * 4);
  SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeNearest);
  e.version = atlas.version();
  return e.texture.get();
}

Renderer::AtlasTwins Renderer::AtlasSoftwareTwins(SpriteAtlas& atlas) {
  // Calling AtlasTexture first brings the entry up to date, so twins of an older page are gone
  // before the check below.
  if (!surface_ || !AtlasTexture(atlas)) return {};
  AtlasTextureEntry& e = atlases_[atlas.id()];
  // The two twins are made together or dropped together, so testing one is enough.
  if (!e.opaque) {
    const Uint32 format = surface_->format->format;
    const int w = atlas.pageWidth(), h = atlas.pageHeight();
    std::vector<uint8_t> converted(static_cast<size_t>(w) * h * 4);
    if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, atlas.pagePixels().data(), w * 4, format, converted.data(),
                          w * 4) != 0)
      return {};
    // Both twins carry the same converted pixels and differ only in blend mode: the opaque one
    // overwrites what is beneath, the turned one blends.
    for (auto [twin, blend] : {std::pair{&e.opaque, SDL_BLENDMODE_NONE}, std::pair{&e.turned, SDL_BLENDMODE_BLEND}}) {
      twin->reset(SDL_CreateTexture(sdl_.get(), format, SDL_TEXTUREACCESS_STATIC, w, h));
      if (!*twin) {
        e.opaque.reset();
        e.turned.reset();
        return {};
      }
      SDL_UpdateTexture(twin->get(), nullptr, converted.data(), w * 4);
      SDL_SetTextureBlendMode(twin->get(), blend);
      SDL_SetTextureScaleMode(twin->get(), SDL_ScaleModeNearest);
    }
  }
  return {e.opaque.get(), e.turned.get()};
}

void Renderer::DrawWorld(RenderContext& ctx, const std::vector<Scene*>& scenes) {
  std::vector<Camera*>& cameras = cameras_;
  cameras.clear();
  for (Camera* c : Camera::All())
    if (c->isActiveAndEnabled() && InScenes(c, scenes)) cameras.push_back(c);
  // Cameras of lower depth draw first and so lie underneath. Ties go by instance id, which keeps
  // the order the same from frame to frame whatever order All() returns.
  std::sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->GetInstanceID() < b->GetInstanceID();
  });
  if (cameras.empty()) return;

  drawList_.clear();
  for (Renderer2D* r : Renderer2D::All())
    if (r->isActiveAndEnabled() && InScenes(r, scenes)) drawList_.push_back(r);
  std::sort(drawList_.begin(), drawList_.end(), [](Renderer2D* a, Renderer2D* b) {
    if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->GetInstanceID() < b->GetInstanceID();
  });

  for (size_t i = 0; i < cameras.size(); ++i) {
    Camera* cam = cameras[i];
    RectInt vp = cam->PixelRect();
    // A camera that does not cover the whole game area is clipped to its own rectangle, so its
    // sprites cannot spill into another camera's part.
    bool partial = vp.x != 0 || vp.y != 0 || vp.w != game_.w || vp.h != game_.h;
    if (partial) ctx.PushClip(vp);
    // The first full-screen camera's background is the frame's clear colour (one pass less).
    if (cam->clearWithBackground && (i > 0 || partial)) {
      // The fill below goes to SDL directly, so whatever earlier cameras queued has to go out
      // first or it would land on top of this background.
      ctx.Flush();
      const Color& bg = cam->backgroundColor;
      SDL_SetRenderDrawColor(sdl_.get(), static_cast<Uint8>(bg.r * 255.f), static_cast<Uint8>(bg.g * 255.f),
                             static_cast<Uint8>(bg.b * 255.f), 255);
      SDL_Rect r{vp.x, vp.y, vp.w, vp.h};
      SDL_RenderFillRect(sdl_.get(), &r);
    }
    Vector3 p = cam->transform()->position();
    float ppu = cam->PixelsPerUnit();
    // The origin is the pixel where world (0, 0) falls, chosen so that the camera's position lands
    // in the middle of its rectangle. For a 400x800 view, camera (2, 3) and 100 pixels a unit it
    // is (0, 700), and the point (2, 3) maps to (200, 400).
    ctx.SetSpace({vp.x + vp.w * 0.5f - p.x * ppu, vp.y + vp.h * 0.5f + p.y * ppu}, ppu);
    // Depends on the clip and the space set just above, so it has to follow both.
    Rect visible = ctx.VisibleRect();
    for (Renderer2D* r : drawList_) {
      // The mask keeps the shift within 32 bits, so layer 32 shares a bit with layer 0.
      if (!(cam->cullingMask & (1u << (r->gameObject()->layer & 31)))) continue;
      Rect bounds;
      // A renderer that reports no bounds is not culled and always draws.
      if (r->GetBounds(bounds) && !bounds.Overlaps(visible)) continue;
      r->Draw(ctx);
    }
    if (partial) ctx.PopClip();
  }
}

void Renderer::SetOverlayPass(OverlayPass pass) {
  overlay = pass;
}

void Renderer::Draw(SceneManager& scenes) {
  ++frame_;
  // Kept for ReadPixels, which may draw these scenes again, so the manager has to stay alive until
  // then.
  lastScenes_ = &scenes;
  Screen::SetSize(game_.w, game_.h);
  std::vector<Scene*>& loaded = loaded_;
  loaded.clear();
  scenes.ForEachScene([&](Scene& s) { loaded.push_back(&s); });
  // Layout runs before any camera is looked at, so changes it makes show in this same frame.
  if (overlay.layout) overlay.layout(loaded);

  Color clear = Color::Black();
  Camera* first = nullptr;
  // Picks the camera that DrawWorld will sort to the front, by the same depth and id rule. The two
  // must agree, because DrawWorld skips the background of its first full-size camera and relies on
  // the clear done here.
  for (Camera* c : Camera::All())
    if (c->isActiveAndEnabled() && InScenes(c, loaded) &&
        (!first || c->depth < first->depth ||
         (c->depth == first->depth && c->GetInstanceID() < first->GetInstanceID())))
      first = c;
  if (first && first->clearWithBackground) {
    RectInt vp = first->PixelRect();
    if (vp.x == 0 && vp.y == 0 && vp.w == game_.w && vp.h == game_.h) clear = first->backgroundColor;
  }
  auto setColor = [this](const Color& c) {
    SDL_SetRenderDrawColor(sdl_.get(), static_cast<Uint8>(c.r * 255.f), static_cast<Uint8>(c.g * 255.f),
                           static_cast<Uint8>(c.b * 255.f), 255);
  };
  SDL_RenderSetViewport(sdl_.get(), nullptr);
  SDL_RenderSetClipRect(sdl_.get(), nullptr);
  const bool bars = game_.w != width_ || game_.h != height_;
  // With bars the clear paints the whole output in the bar colour, and the game's column is filled
  // with the background afterwards.
  setColor(bars ? barColor : clear);
  SDL_RenderClear(sdl_.get());
  // Everything below draws in the game's column, in its own pixels.
  SDL_Rect column{game_.x, game_.y, game_.w, game_.h};
  SDL_RenderSetViewport(sdl_.get(), &column);
  if (bars) {
    setColor(clear);
    // Coordinates count from the viewport set above, so the column starts at 0, 0 here.
    SDL_Rect all{0, 0, game_.w, game_.h};
    SDL_RenderFillRect(sdl_.get(), &all);
  }
  // Made on the first frame and again after Resize has dropped it; otherwise its buffers are
  // reused.
  if (!context_) context_ = std::make_unique<RenderContext>(*this, sdl_.get(), *text_);
  RenderContext& ctx = *context_;
  ctx.Reset();
  DrawWorld(ctx, loaded);
  if (overlay.draw) overlay.draw(ctx, loaded);
  // The last batch has to go out while the column's viewport is still set, or it would be drawn
  // from the output's corner.
  ctx.Flush();
  SDL_RenderSetClipRect(sdl_.get(), nullptr);
  SDL_RenderSetViewport(sdl_.get(), nullptr);
  text_->EndFrame();
  lastDrawCalls_ = ctx.drawCalls();
  lastSdlCalls_ = ctx.sdlCalls();
  drawnSincePresent_ = true;
}

void Renderer::Present() {
  // An off-screen surface has nothing to swap; flushing makes SDL carry out its queued commands on
  // the surface.
  if (window_)
    SDL_RenderPresent(sdl_.get());
  else
    SDL_RenderFlush(sdl_.get());
  drawnSincePresent_ = false;
}

void Renderer::Render(SceneManager& scenes) {
  Draw(scenes);
  Present();
}

std::vector<uint8_t> Renderer::ReadPixels() {
  // A window's back buffer is undefined after a present: draw the last frame again.
  if (window_ && !drawnSincePresent_ && lastScenes_) Draw(*lastScenes_);
  // Covers the whole output, bars included. The null rectangle below means the current viewport,
  // which Draw has put back to the full output.
  std::vector<uint8_t> px(static_cast<size_t>(width_) * height_ * 4);
  if (SDL_RenderReadPixels(sdl_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), width_ * 4) != 0) {
    LogWarning("Renderer: cannot read the frame back ({})", SDL_GetError());
    return {};
  }
  return px;
}

bool Renderer::SavePng(const std::string& path) {
  std::vector<uint8_t> px = ReadPixels();
  // ReadPixels has already logged why it came back empty.
  if (px.empty()) return false;
  if (!stbi_write_png(path.c_str(), width_, height_, 4, px.data(), width_ * 4)) {
    LogWarning("Renderer: cannot write the screenshot {}", path);
    return false;
  }
  LogInfo("Renderer: wrote {} ({}x{})", path, width_, height_);
  return true;
}

}  // namespace platform
