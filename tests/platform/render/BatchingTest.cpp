// Draws go out in batches: what follows in draw order on one texture and inside one clip is one
// draw call, the picture is the one a call a sprite drew, and turned sprites drawn as a GPU gets
// them (triangles of the batch) land where SDL's turned copies do.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/UiGallery.h"
#include "platform/render/Assets.h"
#include "platform/render/BuiltinSprites.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextCache.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "support/UiFixture.h"

namespace platform {
namespace {

std::vector<uint8_t> Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = 255;
  }
  return px;
}

// --- What a draw call holds ---------------------------------------------------------------------

// Canvas units are screen pixels on a 300 x 300 screen.
class BatchCountTest : public UiFixture {
 public:
  using UiFixture::AddElement;
  BatchCountTest() : UiFixture(300, 300) {
    canvas->scaleWithScreenSize = false;
    renderer = Renderer::CreateSoftware(300, 300);
    AddBuiltinSprites(atlas);
  }
  Image* Picture(Vector2 at, Transform* parent = nullptr) {
    Image* img = AddImage("Picture", at, {30, 30}, parent);
    img->sprite = atlas.Find(BuiltinSprite::kCircle);
    return img;
  }
  Text* Label(Vector2 at, const std::string& text, Transform* parent = nullptr) {
    auto* t = AddElement("Label", at, {120, 40}, parent)->AddComponent<Text>(text);
    t->fontSize = 28;
    t->outlineWidth = 2;
    return t;
  }
  long long DrawCalls() {
    renderer->Render(engine.scenes);
    return renderer->lastDrawCalls();
  }

 protected:
  SpriteAtlas atlas;
  std::unique_ptr<Renderer> renderer;
};

TEST_F(BatchCountTest, OneCallForEachRunOfATextureInsideAClip) {
  struct Case {
    const char* name;
    void (*build)(BatchCountTest&);
    long long calls;
  };
  const Case cases[] = {
      {"twenty sprites of one atlas",
       [](BatchCountTest& t) {
         for (int i = 0; i < 20; ++i) t.Picture({-120.f + i * 12.f, 0});
       },
       1},
      {"ten labels with outlines, their pieces on the text page",
       [](BatchCountTest& t) {
         for (int i = 0; i < 10; ++i) t.Label({0, -120.f + i * 25.f}, "Label " + std::to_string(i));
       },
       1},
      {"sprites and labels taking turns",
       [](BatchCountTest& t) {
         for (int i = 0; i < 3; ++i) {
           t.Picture({-100.f, -80.f + i * 60.f});
           t.Label({50.f, -80.f + i * 60.f}, "Row " + std::to_string(i));
         }
       },
       6},
      {"a mask between sprites",
       [](BatchCountTest& t) {
         t.Picture({-100, 0});
         GameObject* mask = t.AddElement("Mask", {0, 0}, {60, 60});
         mask->AddComponent<RectMask2D>();
         t.Picture({0, 0}, &mask->transform);
         t.Picture({10, 10}, &mask->transform);
         t.Picture({100, 0});
       },
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Transform* child : std::vector<Transform*>(canvas->transform()->children())) child->gameObject->SetActive(false);
    c.build(*this);
    EXPECT_EQ(DrawCalls(), c.calls);
    renderer->context()->SetBatching(false);
    EXPECT_GT(DrawCalls(), c.calls) << "one call a sprite takes more";
    renderer->context()->SetBatching(true);
  }
}

// --- The picture ----------------------------------------------------------------------------------

std::vector<uint8_t> GalleryFrame(Renderer& r, Engine& engine, bool batched, long long* calls) {
  r.Render(engine.scenes);
  r.context()->SetBatching(batched);
  r.Render(engine.scenes);
  *calls = r.lastDrawCalls();
  r.context()->SetBatching(true);
  return r.ReadPixels();
}

// The engine's gallery holds every kind of draw: sliced panels, fills, radial fills, text with
// outlines, turned and mirrored sprites, particles, masks.
TEST(BatchedPicture, TheGalleryDrawnInBatchesIsThePictureOneCallASpriteDrew) {
  Assets assets;
  ASSERT_TRUE(assets.LoadSprites(Assets::Dir() / "sprites"));
  Engine engine;
  engine.scenes.Register(0, "gallery", [](Scene& s) { game::BuildUiGallery(s); });
  engine.scenes.LoadScene(0);
  std::unique_ptr<Renderer> r = Renderer::CreateSoftware(540, 960);
  for (int i = 0; i < 90; ++i) engine.Frame(1.f / 60.f);  // tweens and particles under way
  long long batchedCalls = 0, spriteCalls = 0;
  const std::vector<uint8_t> batched = GalleryFrame(*r, engine, true, &batchedCalls);
  const std::vector<uint8_t> oneBySprite = GalleryFrame(*r, engine, false, &spriteCalls);
  ASSERT_EQ(batched.size(), oneBySprite.size());
  size_t differing = 0;
  for (size_t i = 0; i < batched.size(); i += 4)
    differing += batched[i] != oneBySprite[i] || batched[i + 1] != oneBySprite[i + 1] ||
                 batched[i + 2] != oneBySprite[i + 2] || batched[i + 3] != oneBySprite[i + 3];
  EXPECT_EQ(differing, 0u) << "pixels that differ";
  EXPECT_LE(batchedCalls, 60);
  EXPECT_GT(spriteCalls, batchedCalls * 5);
}

// The software renderer copies fully opaque parts of the atlas without blending and turned sprites
// from a page in its own format: the same picture.
TEST(BatchedPicture, SoftwareTwinsLeaveTheGalleryAsItWas) {
  Assets assets;
  ASSERT_TRUE(assets.LoadSprites(Assets::Dir() / "sprites"));
  Engine engine;
  engine.scenes.Register(0, "gallery", [](Scene& s) { game::BuildUiGallery(s); });
  engine.scenes.LoadScene(0);
  std::unique_ptr<Renderer> r = Renderer::CreateSoftware(540, 960);
  for (int i = 0; i < 90; ++i) engine.Frame(1.f / 60.f);
  r->Render(engine.scenes);
  r->Render(engine.scenes);
  const std::vector<uint8_t> copied = r->ReadPixels();
  const long long copiedCalls = r->lastSdlCalls();
  r->context()->SetSoftwareTwins(false);
  r->Render(engine.scenes);
  const std::vector<uint8_t> blended = r->ReadPixels();
  EXPECT_GT(copiedCalls, r->lastSdlCalls() + 50) << "the tiles and panels went out as copies of their own";
  EXPECT_TRUE(copied == blended) << "the same pixels";
}

// A 256 x 256 view at 32 pixels a unit: a sprite two units wide is 64 pixels across.
class TurnedSpriteTest : public ::testing::Test {
 protected:
  TurnedSpriteTest() {
    engine.scenes.Register(0, "world", [](Scene&) {});
    scene = engine.scenes.LoadScene(0);
    renderer = Renderer::CreateSoftware(256, 256);
    GameObject* cam = scene->CreateGameObject("Camera");
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 4;
    camera->backgroundColor = Color::Black();
    // Left half green, right half yellow: a mirror shows.
    std::vector<uint8_t> halves = Solid(16, 16, 0, 255, 0);
    for (int y = 0; y < 16; ++y)
      for (int x = 8; x < 16; ++x) halves[(y * 16 + x) * 4] = 255;
    atlas.AddImage("halves", 16, 16, halves.data(), {}, 8.f);
  }
  std::vector<uint8_t> Draw(bool asCopies) {
    renderer->Render(engine.scenes);
    renderer->context()->SetTurnedAsCopies(asCopies);
    renderer->Render(engine.scenes);
    return renderer->ReadPixels();
  }

  Engine engine;
  Scene* scene = nullptr;
  SpriteAtlas atlas;
  std::unique_ptr<Renderer> renderer;
  Camera* camera = nullptr;
};

// Where the pixels of a colour lie: their count and centre.
struct Blob {
  int count = 0;
  double x = 0, y = 0;
};
Blob Find(const std::vector<uint8_t>& px, int w, uint8_t r, uint8_t g) {
  Blob b;
  for (size_t i = 0; i < px.size(); i += 4)
    if (px[i] == r && px[i + 1] == g && px[i + 2] == 0) {
      ++b.count;
      b.x += static_cast<double>((i / 4) % w);
      b.y += static_cast<double>((i / 4) / w);
    }
  if (b.count) {
    b.x /= b.count;
    b.y /= b.count;
  }
  return b;
}

TEST_F(TurnedSpriteTest, TrianglesLandWhereSdlsTurnedCopiesDo) {
  struct Case {
    const char* name;
    float degrees;
    bool flipX, flipY;
  };
  const Case cases[] = {{"turned 30 degrees", 30, false, false},
                        {"turned 135 degrees", 135, false, false},
                        {"mirrored and turned 20 degrees", 20, true, false},
                        {"upside down and turned 70 degrees", 70, false, true}};
  GameObject* g = scene->CreateGameObject("Sprite");
  auto* sprite = g->AddComponent<SpriteRenderer>();
  sprite->SetSprite(atlas, "halves");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g->transform.localRotation = c.degrees;
    sprite->flipX = c.flipX;
    sprite->flipY = c.flipY;
    const std::vector<uint8_t> copies = Draw(true), triangles = Draw(false);
    // SDL's turned copy comes out a pixel smaller and its software triangles sample the texels
    // a little unevenly: the sprite covers about the same pixels around the same centre, and
    // each half lies on its side (a wrong mirror or turn would put it 30 pixels off).
    const Blob green = Find(copies, 256, 0, 255), yellow = Find(copies, 256, 255, 255);
    const Blob green2 = Find(triangles, 256, 0, 255), yellow2 = Find(triangles, 256, 255, 255);
    ASSERT_GT(green.count, 1500) << "each half covers about 2000 pixels";
    ASSERT_GT(yellow.count, 1500);
    const int all = green.count + yellow.count, all2 = green2.count + yellow2.count;
    EXPECT_NEAR(all2, all, all / 10);
    const double cx = (green.x * green.count + yellow.x * yellow.count) / all;
    const double cy = (green.y * green.count + yellow.y * yellow.count) / all;
    const double cx2 = (green2.x * green2.count + yellow2.x * yellow2.count) / all2;
    const double cy2 = (green2.y * green2.count + yellow2.y * yellow2.count) / all2;
    EXPECT_NEAR(cx2, cx, 1.5);
    EXPECT_NEAR(cy2, cy, 1.5);
    for (auto [a, b] : {std::pair{green, green2}, std::pair{yellow, yellow2}}) {
      EXPECT_NEAR(b.x, a.x, 3.0);
      EXPECT_NEAR(b.y, a.y, 3.0);
    }
  }
}

}  // namespace
}  // namespace platform
