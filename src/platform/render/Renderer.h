#pragma once
// Draws the loaded scenes (the world through each camera, then the canvases) with SDL_Renderer,
// into a window or into an off-screen surface.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/core/SdlHandles.h"

#ifdef CreateWindow
#undef CreateWindow
#endif

namespace platform {

class SceneManager;
class Scene;
class SpriteAtlas;
class TextCache;
class Renderer2D;
class RenderContext;
class Camera;
class Scene;

/// How a window is opened.
struct WindowOptions {
  /// Never shown (benches draw into it).
  bool hidden = false;
  /// Frames wait for the display's refresh.
  bool vsync = true;
};

class Renderer {
 public:
  /// A resizable window with its renderer. Null, with an error logged, when there is no display
  /// (or the window cannot be made); callers then suggest running headless.
  static std::unique_ptr<Renderer> CreateWindow(int width = 540, int height = 960,
                                                const char* title = "Orefall", WindowOptions options = {});
  /// A software renderer over an off-screen surface; needs no display.
  static std::unique_ptr<Renderer> CreateSoftware(int width, int height);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Draws every loaded scene and shows the frame (Draw, then Present).
  void Render(SceneManager& scenes);
  /// Draws every loaded scene without showing it.
  void Draw(SceneManager& scenes);
  void Present();

  /// Writes the current frame as a PNG; false, with a warning, when it cannot.
  bool SavePng(const std::string& path);
  /// The current frame as R,G,B,A bytes, rows top to bottom (empty on failure).
  std::vector<uint8_t> ReadPixels();

  /// Output size in pixels; the renderer keeps Screen in step with it.
  int width() const { return width_; }
  int height() const { return height_; }
  bool isWindow() const { return window_ != nullptr; }
  /// Picks up a window size change. For an off-screen renderer, makes a new surface of w x h.
  void Resize(int width, int height);
  /// Reads the window's current output size (after SDL_WINDOWEVENT_SIZE_CHANGED).
  void SyncWindowSize();
  /// Window coordinates (mouse events) to the game's pixels (output pixels differ on
  /// high-density displays; the game's column starts after the left bar).
  Vector2 WindowToPixels(Vector2 windowPoint) const;
  /// Output pixels to the game's pixels.
  Vector2 OutputToGame(Vector2 outputPoint) const;
  /// On: the game is drawn in a portrait column of a wider output (Screen::GameRect), with bars.
  /// Off (the default): in all of the output.
  void SetPortraitColumn(bool on);
  /// Where the game is drawn in the output; Screen holds its size.
  RectInt gameRect() const { return game_; }
  /// The bars beside the game's column on a wide output.
  Color barColor{0.02f, 0.02f, 0.03f, 1.f};

  SDL_Renderer* sdl() const { return sdl_.get(); }
  SDL_Window* window() const { return window_.get(); }
  /// The atlas' page as a texture of this renderer (packed and uploaded when needed).
  SDL_Texture* AtlasTexture(SpriteAtlas& atlas);
  /// The off-screen software renderer's copies of the atlas' page in the surface's own format
  /// (the same pixels, drawn faster); null on other renderers.
  struct AtlasTwins {
    /// Drawn without blending, for parts of the page that are fully opaque.
    SDL_Texture* opaque = nullptr;
    /// Blended, for turned copies (SDL scales them in the surface's format first).
    SDL_Texture* turned = nullptr;
  };
  AtlasTwins AtlasSoftwareTwins(SpriteAtlas& atlas);
  /// A 1 x 1 white texture for solid fills.
  SDL_Texture* WhiteTexture();
  TextCache& textCache() { return *text_; }
  /// Frames drawn so far.
  long long frame() const { return frame_; }
  /// Draw calls of the last frame: its batches, each one call to a GPU.
  long long lastDrawCalls() const { return lastDrawCalls_; }
  /// SDL draw calls of the last frame (on the software renderer turned sprites are calls of
  /// their own inside their batch).
  long long lastSdlCalls() const { return lastSdlCalls_; }
  /// The context drawing goes through (made by the first frame).
  RenderContext* context() { return context_.get(); }

  /// The screen-space pass drawn over the world, laid out first. The UI sits above the renderer,
  /// so it hooks itself in here.
  struct OverlayPass {
    void (*layout)(const std::vector<Scene*>& scenes) = nullptr;
    void (*draw)(class RenderContext& context, const std::vector<Scene*>& scenes) = nullptr;
  };
  static void SetOverlayPass(OverlayPass pass);

 private:
  Renderer() = default;
  bool Finish();
  void DrawWorld(class RenderContext& ctx, const std::vector<Scene*>& scenes);

  struct AtlasTextureEntry {
    uint64_t version = 0;
    TexturePtr texture;
    /// The off-screen software renderer's twins (made on first use).
    TexturePtr opaque, turned;
  };
  // Declaration order is destruction order in reverse: textures go before the renderer, the
  // renderer before its surface or window, and those before the video subsystem.
  SdlSubsystem video_;
  WindowPtr window_;
  SurfacePtr surface_;
  SdlRendererPtr sdl_;
  TexturePtr white_;
  std::map<int, AtlasTextureEntry> atlases_;
  std::unique_ptr<TextCache> text_;
  int width_ = 0, height_ = 0;
  RectInt game_{};
  bool portraitColumn_ = false;
  long long frame_ = 0;
  long long lastDrawCalls_ = 0;
  long long lastSdlCalls_ = 0;
  bool drawnSincePresent_ = false;
  SceneManager* lastScenes_ = nullptr;
  std::vector<Renderer2D*> drawList_;
  // Kept between frames so a frame allocates nothing.
  std::vector<Scene*> loaded_;
  std::vector<Camera*> cameras_;
  std::unique_ptr<RenderContext> context_;
};

}  // namespace platform
