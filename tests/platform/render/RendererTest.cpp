// The software renderer draws the world through cameras and the canvases over it, at the
// expected pixels; PNG screenshots; window creation with and without a display.

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/UiGallery.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Assets.h"
#include "platform/render/BuiltinSprites.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/Renderer2D.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextCache.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "support/UiFixture.h"

namespace platform {
namespace {

constexpr uint32_t kBlack = 0x000000;

// 0xRRGGBB of a pixel of an R,G,B,A frame.
uint32_t Rgb(const std::vector<uint8_t>& px, int width, int x, int y) {
  const uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
  return (p[0] << 16) | (p[1] << 8) | p[2];
}

std::vector<uint8_t> Solid(int w, int h, uint32_t rgba) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = rgba >> 24;
    px[i + 1] = (rgba >> 16) & 255;
    px[i + 2] = (rgba >> 8) & 255;
    px[i + 3] = rgba & 255;
  }
  return px;
}

// --- World ------------------------------------------------------------------------------------

class WorldRenderTest : public ::testing::Test {
 protected:
  WorldRenderTest() {
    engine.scenes.Register(0, "world", [](Scene&) {});
    scene = engine.scenes.LoadScene(0);
    renderer = Renderer::CreateSoftware(64, 64);
    GameObject* cam = scene->CreateGameObject("Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 2;  // 64 px high / 4 units: 16 px per unit
    camera->backgroundColor = Color::Black();
    AddSolid("blue", 0x0000FFFF);
    AddSolid("red", 0xFF0000FF);
    // Left half green, right half yellow.
    std::vector<uint8_t> halves = Solid(16, 16, 0x00FF00FF);
    for (int y = 0; y < 16; ++y)
      for (int x = 8; x < 16; ++x) {
        uint8_t* p = &halves[(y * 16 + x) * 4];
        p[0] = 255;
        p[1] = 255;
        p[2] = 0;
      }
    atlas.AddImage("halves", 16, 16, halves.data());
  }
  void AddSolid(const char* name, uint32_t rgba) {
    std::vector<uint8_t> px = Solid(16, 16, rgba);
    atlas.AddImage(name, 16, 16, px.data());
  }
  SpriteRenderer* AddSprite(const char* sprite, Vector2 at, int order = 0) {
    GameObject* g = scene->CreateGameObject(sprite);
    g->transform.localPosition = at;
    auto* r = g->AddComponent<SpriteRenderer>();
    r->SetSprite(atlas, sprite);
    r->sortingOrder = order;
    return r;
  }
  std::vector<uint8_t> Draw() {
    renderer->Render(engine.scenes);
    return renderer->ReadPixels();
  }

  Engine engine;
  Scene* scene = nullptr;
  SpriteAtlas atlas;
  std::unique_ptr<Renderer> renderer;
  Camera* camera = nullptr;
};

TEST_F(WorldRenderTest, SpriteLandsWhereTheCameraShowsIt) {
  ASSERT_TRUE(renderer);
  AddSprite("blue", {1, 1});  // one unit square centred 16 px right of and 16 px above the centre
  std::vector<uint8_t> px = Draw();
  EXPECT_EQ(Rgb(px, 64, 48, 16), 0x0000FFu);
  EXPECT_EQ(Rgb(px, 64, 40, 8), 0x0000FFu);
  EXPECT_EQ(Rgb(px, 64, 55, 23), 0x0000FFu);
  EXPECT_EQ(Rgb(px, 64, 39, 16), kBlack);
  EXPECT_EQ(Rgb(px, 64, 56, 16), kBlack);
  EXPECT_EQ(Rgb(px, 64, 48, 24), kBlack);

  // The camera moves: the sprite moves the other way on screen.
  camera->transform()->localPosition = {1, 1, -10};
  px = Draw();
  EXPECT_EQ(Rgb(px, 64, 32, 32), 0x0000FFu);
  EXPECT_EQ(Rgb(px, 64, 20, 32), kBlack);
}

TEST_F(WorldRenderTest, SortingOrderThenCreationDecidesWhatIsOnTop) {
  AddSprite("red", {0, 0}, 1);
  AddSprite("blue", {0, 0}, 0);
  EXPECT_EQ(Rgb(Draw(), 64, 32, 32), 0xFF0000u);
  AddSprite("blue", {0, 0}, 1);  // same order, made later: on top
  EXPECT_EQ(Rgb(Draw(), 64, 32, 32), 0x0000FFu);
}

TEST_F(WorldRenderTest, HiddenDisabledAndMaskedRenderersAreNotDrawn) {
  AddSprite("blue", {-1, 1})->gameObject()->SetActive(false);
  AddSprite("blue", {1, 1})->SetEnabled(false);
  SpriteRenderer* other = AddSprite("blue", {1, -1});
  other->gameObject()->layer = 5;
  camera->cullingMask = ~(1u << 5);
  std::vector<uint8_t> px = Draw();
  EXPECT_EQ(Rgb(px, 64, 16, 16), kBlack);
  EXPECT_EQ(Rgb(px, 64, 48, 16), kBlack);
  EXPECT_EQ(Rgb(px, 64, 48, 48), kBlack);
  camera->cullingMask = ~0u;
  EXPECT_EQ(Rgb(Draw(), 64, 48, 48), 0x0000FFu);
}

TEST_F(WorldRenderTest, FlipAndRotationTurnTheSprite) {
  SpriteRenderer* s = AddSprite("halves", {0, 0});
  std::vector<uint8_t> px = Draw();
  EXPECT_EQ(Rgb(px, 64, 27, 32), 0x00FF00u);
  EXPECT_EQ(Rgb(px, 64, 37, 32), 0xFFFF00u);
  s->flipX = true;
  px = Draw();
  EXPECT_EQ(Rgb(px, 64, 27, 32), 0xFFFF00u);
  EXPECT_EQ(Rgb(px, 64, 37, 32), 0x00FF00u);
  s->flipX = false;
  s->transform()->localRotation = 90;  // a quarter turn to the left: the right half goes up
  px = Draw();
  EXPECT_EQ(Rgb(px, 64, 32, 27), 0xFFFF00u);
  EXPECT_EQ(Rgb(px, 64, 32, 37), 0x00FF00u);
}

TEST_F(WorldRenderTest, NeighbouringTilesMeetWithoutSeamsAtAnyScale) {
  camera->orthographicSize = 3.1f;  // about 10.3 px per unit: tile edges fall between pixels
  for (int x = -3; x <= 3; ++x) AddSprite("blue", {static_cast<float>(x), 0});
  std::vector<uint8_t> px = Draw();
  for (int x = 2; x < 62; ++x) ASSERT_EQ(Rgb(px, 64, x, 32), 0x0000FFu) << "gap at x " << x;
}

TEST_F(WorldRenderTest, CameraConvertsBetweenScreenAndWorld) {
  camera->transform()->localPosition = {2, -1, -10};
  Screen::SetSize(64, 64);
  Vector3 w = camera->ScreenToWorldPoint({32, 32, 0});
  EXPECT_NEAR(w.x, 2, 1e-4f);
  EXPECT_NEAR(w.y, -1, 1e-4f);
  w = camera->ScreenToWorldPoint({48, 0, 0});  // right of centre, top edge
  EXPECT_NEAR(w.x, 3, 1e-4f);
  EXPECT_NEAR(w.y, 1, 1e-4f);
  Vector3 s = camera->WorldToScreenPoint({3, 1, 0});
  EXPECT_NEAR(s.x, 48, 1e-3f);
  EXPECT_NEAR(s.y, 0, 1e-3f);
  EXPECT_EQ(Camera::main(), camera);
  Rect view = camera->WorldViewRect();
  EXPECT_FLOAT_EQ(view.width, 4);
  EXPECT_FLOAT_EQ(view.xMin(), 0);
}

// A world renderer of our own: what tile maps and particles build on.
class LabelRenderer : public Renderer2D {
 public:
  void Draw(RenderContext& ctx) override {
    ctx.FillRect({-2, -2, 1, 1}, Color(1, 0, 0, 1));
    ctx.DrawText("8", {0, 0}, 2.f, TextDrawStyle{TextAnchor::MiddleCenter, Color::White()});
  }
};

TEST_F(WorldRenderTest, CustomRendererDrawsFillsAndTextThroughTheContext) {
  scene->CreateGameObject("Label")->AddComponent<LabelRenderer>();
  std::vector<uint8_t> px = Draw();
  EXPECT_EQ(Rgb(px, 64, 4, 60), 0xFF0000u);  // bottom-left unit
  int white = 0;
  for (int y = 16; y < 48; ++y)
    for (int x = 16; x < 48; ++x) white += Rgb(px, 64, x, y) == 0xFFFFFFu;
  EXPECT_GT(white, 20) << "the digit is drawn around the centre";
}

// --- Canvases ---------------------------------------------------------------------------------

// Canvas units are screen pixels here (constant scale 1), on a 200 x 200 screen.
class CanvasRenderTest : public UiFixture {
 protected:
  CanvasRenderTest() : UiFixture(200, 200) {
    canvas->scaleWithScreenSize = false;
    renderer = Renderer::CreateSoftware(200, 200);
    AddBuiltinSprites(atlas);
  }
  std::vector<uint8_t> Draw() {
    renderer->Render(engine.scenes);
    return renderer->ReadPixels();
  }
  uint32_t At(const std::vector<uint8_t>& px, int x, int y) { return Rgb(px, 200, x, y); }

  SpriteAtlas atlas;
  std::unique_ptr<Renderer> renderer;
};

TEST_F(CanvasRenderTest, ImageCoversItsRectangle) {
  Image* img = AddImage("Red", {0, 0}, {0, 0});
  img->rectTransform()->Set({0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40});
  img->color = Color(1, 0, 0, 1);
  std::vector<uint8_t> px = Draw();
  // x 10..39, y from the bottom 20..59, so rows 140..179 from the top.
  EXPECT_EQ(At(px, 10, 140), 0xFF0000u);
  EXPECT_EQ(At(px, 39, 179), 0xFF0000u);
  EXPECT_EQ(At(px, 9, 150), kBlack);
  EXPECT_EQ(At(px, 40, 150), kBlack);
  EXPECT_EQ(At(px, 20, 139), kBlack);
  EXPECT_EQ(At(px, 20, 180), kBlack);
}

TEST_F(CanvasRenderTest, CanvasDrawsOverTheWorld) {
  GameObject* cam = scene->CreateGameObject("Camera");
  cam->AddComponent<Camera>()->backgroundColor = Color(0, 0, 1, 1);
  AddImage("Panel", {0, 0}, {50, 50})->color = Color(1, 0, 0, 1);
  std::vector<uint8_t> px = Draw();
  EXPECT_EQ(At(px, 100, 100), 0xFF0000u);
  EXPECT_EQ(At(px, 10, 10), 0x0000FFu);
}

TEST_F(CanvasRenderTest, SlicedPanelKeepsItsBordersAndStretchesTheMiddle) {
  Image* panel = AddImage("Panel", {0, 0}, {120, 90});
  panel->sprite = atlas.Find(BuiltinSprite::kPanel);
  ASSERT_NE(panel->sprite, nullptr);
  panel->type = Image::Type::Sliced;
  panel->pixelScale = 2;  // one source pixel is 2 x 2 screen pixels
  std::vector<uint8_t> px = Draw();
  // The panel spans x 40..159, y 55..144.
  EXPECT_EQ(At(px, 100, 100), 0xE6E6E6u);  // stretched middle
  EXPECT_EQ(At(px, 41, 100), 0x2B1D24u);   // left outline, two source pixels = 4 screen pixels
  EXPECT_EQ(At(px, 43, 100), 0x2B1D24u);
  EXPECT_EQ(At(px, 44, 100), 0xE6E6E6u);
  EXPECT_EQ(At(px, 158, 100), 0x2B1D24u);  // right outline
  EXPECT_EQ(At(px, 40, 55), kBlack);       // rounded corner
  EXPECT_EQ(At(px, 100, 56), 0x2B1D24u);   // top outline
  EXPECT_EQ(At(px, 100, 60), 0xFFFFFFu);   // light top band
  panel->color = Color(0, 1, 0, 1);        // tinting keeps the outline dark
  px = Draw();
  EXPECT_EQ(At(px, 100, 100), 0x00E600u);
}

TEST_F(CanvasRenderTest, FilledImagesShowTheirPart) {
  Image* bar = AddImage("Bar", {0, 50}, {100, 20});
  bar->type = Image::Type::Filled;
  bar->fillAmount = 0.5f;
  Image* dial = AddImage("Dial", {0, -40}, {80, 80});
  dial->sprite = atlas.Find(BuiltinSprite::kWhite);
  dial->type = Image::Type::Filled;
  dial->fillMethod = Image::FillMethod::Radial360;
  dial->fillOrigin = Image::FillOrigin::Top;
  dial->fillAmount = 0.25f;  // clockwise from the top: the top-right quarter
  std::vector<uint8_t> px = Draw();
  EXPECT_EQ(At(px, 60, 50), 0xFFFFFFu);
  EXPECT_EQ(At(px, 99, 50), 0xFFFFFFu);
  EXPECT_EQ(At(px, 101, 50), kBlack);
  EXPECT_EQ(At(px, 140, 50), kBlack);
  EXPECT_EQ(At(px, 120, 120), 0xFFFFFFu);  // dial centre (100, 140): up-right
  EXPECT_EQ(At(px, 80, 120), kBlack);      // up-left
  EXPECT_EQ(At(px, 120, 160), kBlack);     // down-right
  dial->fillAmount = 0.75f;
  px = Draw();
  EXPECT_EQ(At(px, 120, 160), 0xFFFFFFu);
  EXPECT_EQ(At(px, 80, 160), 0xFFFFFFu);
  EXPECT_EQ(At(px, 80, 120), kBlack);
}

TEST_F(CanvasRenderTest, PreserveAspectFitsTheSpriteInsideItsRectangle) {
  std::vector<uint8_t> wide = Solid(32, 16, 0xFF0000FF);
  atlas.AddImage("wide", 32, 16, wide.data());
  Image* img = AddImage("Icon", {0, 0}, {100, 100});
  img->sprite = atlas.Find("wide");
  img->preserveAspect = true;
  std::vector<uint8_t> px = Draw();
  // 100 x 50 in the middle of the 100 x 100 square (y 50..149).
  EXPECT_EQ(At(px, 100, 100), 0xFF0000u);
  EXPECT_EQ(At(px, 100, 76), 0xFF0000u);
  EXPECT_EQ(At(px, 100, 70), kBlack);
  EXPECT_EQ(At(px, 100, 130), kBlack);
  EXPECT_EQ(At(px, 51, 100), 0xFF0000u);
}

TEST_F(CanvasRenderTest, ButtonsLookGreyWhenDisabledAndShrinkWhilePressed) {
  Button* button = AddButton("Buy", {0, 0}, {100, 60});
  Image* face = button->GetComponent<Image>();
  face->sprite = atlas.Find(BuiltinSprite::kWhite);
  face->color = Color(0.1f, 0.8f, 0.2f, 1);
  std::vector<uint8_t> px = Draw();
  uint32_t normal = At(px, 100, 100);
  EXPECT_GT((normal >> 8) & 255, 150u);
  EXPECT_EQ(At(px, 52, 100), normal);  // inside the left edge (x 50..149)

  pointer.Press({100, 100});
  px = Draw();
  EXPECT_EQ(At(px, 52, 100), kBlack);   // drawn smaller while held
  EXPECT_NE(At(px, 100, 100), normal);  // and darker
  pointer.Release();

  button->interactable = false;
  px = Draw();
  uint32_t grey = At(px, 100, 100);
  int r = grey >> 16, g = (grey >> 8) & 255, b = grey & 255;
  EXPECT_EQ(r, g);
  EXPECT_EQ(g, b);
  EXPECT_GT(r, 40);
}

TEST_F(CanvasRenderTest, GroupAlphaFadesAndMasksClip) {
  GameObject* faded = AddElement("Faded", {-50, 0}, {40, 40});
  faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
  AddImage("Inside", {0, 0}, {40, 40}, &faded->transform)->color = Color(1, 0, 0, 1);
  GameObject* mask = AddElement("Mask", {50, 0}, {40, 40});
  mask->AddComponent<RectMask2D>();
  Image* big = AddImage("Big", {0, 0}, {100, 100}, &mask->transform);
  big->color = Color(0, 1, 0, 1);
  std::vector<uint8_t> px = Draw();
  uint32_t half = At(px, 50, 100);
  EXPECT_NEAR(static_cast<int>(half >> 16), 128, 2);
  EXPECT_EQ(At(px, 150, 100), 0x00FF00u);
  EXPECT_EQ(At(px, 150, 75), kBlack);  // the mask spans y 80..119
  // The pointer cannot reach the clipped part either.
  EXPECT_EQ(events->Raycast({150, 100}), big->gameObject());
  EXPECT_EQ(events->Raycast({150, 70}), nullptr);
}

TEST_F(CanvasRenderTest, StaticTextIsRasterizedOnce) {
  GameObject* g = AddElement("Label", {0, 0}, {180, 80});
  auto* label = g->AddComponent<Text>("Hi 42");
  label->fontSize = 40;
  label->alignment = TextAnchor::MiddleCenter;
  label->outlineWidth = 3;
  label->outlineColor = Color(0, 0, 1, 1);
  std::vector<uint8_t> px = Draw();
  long long afterFirst = renderer->textCache().rasterizations();
  EXPECT_GT(afterFirst, 0);
  int white = 0, blue = 0, outside = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      uint32_t p = At(px, x, y);
      bool inRect = x >= 10 && x < 190 && y >= 60 && y < 140;
      if (!inRect && p != kBlack) ++outside;
      if (inRect && p == 0xFFFFFFu) ++white;
      if (inRect && p == 0x0000FFu) ++blue;
    }
  EXPECT_GT(white, 50);
  EXPECT_GT(blue, 50);
  EXPECT_EQ(outside, 0);

  Draw();
  label->color = Color(1, 1, 0, 0.5f);  // colour and fades are tints, not new textures
  Draw();
  EXPECT_EQ(renderer->textCache().rasterizations(), afterFirst);
  label->SetText("Hi 43");
  Draw();
  EXPECT_GT(renderer->textCache().rasterizations(), afterFirst);
}

TEST_F(CanvasRenderTest, BestFitShrinksTextIntoItsRectangle) {
  GameObject* g = AddElement("Label", {0, 0}, {100, 30});
  auto* label = g->AddComponent<Text>("A rather long label");
  label->fontSize = 40;
  label->bestFit = true;
  label->minSize = 8;
  canvas->UpdateLayout();
  const TextLayout& l = label->CurrentLayout();
  EXPECT_LT(l.pixelSize, 40);
  EXPECT_GE(l.pixelSize, 8);
  EXPECT_LE(l.height, 30.5f);
  EXPECT_LE(l.width, 100.5f);
}

// --- Screenshots and windows ------------------------------------------------------------------

TEST_F(CanvasRenderTest, SavePngWritesTheFrame) {
  AddImage("Red", {0, 0}, {100, 100})->color = Color(1, 0, 0, 1);
  std::string path = (std::filesystem::temp_directory_path() / "orefall-render-test.png").string();
  renderer->Render(engine.scenes);
  ASSERT_TRUE(renderer->SavePng(path));
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 200);
  std::vector<uint8_t> png(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  EXPECT_EQ(png, renderer->ReadPixels());
  EXPECT_EQ(At(png, 100, 100), 0xFF0000u);
  std::filesystem::remove(path);

  LogCapture log;
  EXPECT_FALSE(renderer->SavePng("/nonexistent-dir/x.png"));
  EXPECT_TRUE(log.Contains("cannot write"));
}

// Sets an environment variable for the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_.empty())
      unsetenv(name_);
    else
      setenv(name_, old_.c_str(), 1);
  }

 private:
  const char* name_;
  std::string old_;
};

TEST(RendererWindow, NoDisplayGivesNullAndSaysWhy) {
  ScopedEnv driver("SDL_VIDEODRIVER", "no-such-display");
  LogCapture log;
  EXPECT_EQ(Renderer::CreateWindow(), nullptr);
  EXPECT_TRUE(log.Contains("no display"));
}

TEST(RendererWindow, DummyDisplayWindowDrawsAndReadsBack) {
  ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
  std::unique_ptr<Renderer> r = Renderer::CreateWindow(90, 160);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->isWindow());
  EXPECT_EQ(Screen::width(), r->width());
  Engine engine;
  engine.scenes.Register(0, "w", [](Scene& s) {
    s.CreateGameObject("Camera")->AddComponent<Camera>()->backgroundColor = Color(0, 1, 0, 1);
  });
  engine.scenes.LoadScene(0);
  r->Render(engine.scenes);
  std::vector<uint8_t> px = r->ReadPixels();  // after the present: drawn again for the read
  ASSERT_EQ(px.size(), static_cast<size_t>(r->width()) * r->height() * 4);
  EXPECT_EQ(Rgb(px, r->width(), 10, 10), 0x00FF00u);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The gallery at the default window size and at full reference size, with the game's art and
// with the built-in stand-ins only: a picture to look at (gallery-<art>-<w>x<h>.png in the build
// folder), every sprite name found in the art, and every part of the frame drawn.
TEST(UiGalleryShot, RendersWithTheArtAndWithStandInsAtTwoScreenSizes) {
  for (bool art : {true, false}) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
      SCOPED_TRACE(std::string(art ? "art " : "stand-ins ") + std::to_string(w));
      Assets assets;
      if (art) {
        ASSERT_TRUE(assets.LoadSprites(Assets::Dir() / "sprites"));
      }
      LogCapture log;
      Engine engine;
      engine.scenes.Register(0, "gallery", [](Scene& s) { game::BuildUiGallery(s); });
      engine.scenes.LoadScene(0);
      std::unique_ptr<Renderer> r = Renderer::CreateSoftware(w, h);
      for (int i = 0; i < 90; ++i) engine.Frame(1.f / 60.f);  // tweens and particles under way
      r->Render(engine.scenes);
      EXPECT_EQ(log.Count("not found"), 0) << "every sprite the gallery names exists";
      std::string path = std::string(OREFALL_BINARY_DIR) + "/gallery-" + (art ? "art-" : "builtin-") +
                         std::to_string(w) + "x" + std::to_string(h) + ".png";
      ASSERT_TRUE(r->SavePng(path));
      std::vector<uint8_t> px = r->ReadPixels();
      // Bare background shows only in a few gaps: the panels, text, tiles and (with the art) the
      // rock cover the rest.
      size_t bare = 0;
      for (size_t i = 0; i < px.size(); i += 4)
        bare += px[i] == 0x26 && px[i + 1] == 0x30 && px[i + 2] == 0x4A;
      EXPECT_LT(bare, px.size() / 4 * (art ? 4 : 20) / 100);
      // The top bar, the buttons and the merge board are where the layout puts them.
      EXPECT_NE(Rgb(px, w, w / 2, h / 40), 0x26304Au);
      EXPECT_NE(Rgb(px, w, w / 8, h * 56 / 100), 0x26304Au);
      EXPECT_NE(Rgb(px, w, w / 4, h * 88 / 100), 0x26304Au);
    }
  }
}

}  // namespace
}  // namespace platform
