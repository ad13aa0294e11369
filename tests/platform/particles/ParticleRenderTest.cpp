// Particle systems draw their sprite once per live particle: in the world through the camera,
// and on a canvas inside the interface pass.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/particles/ParticleRenderer.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/UiParticleRenderer.h"
#include "platform/render/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "support/UiFixture.h"

namespace platform {
namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;

uint32_t Rgb(const std::vector<uint8_t>& px, int width, int x, int y) {
  const uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
  return (p[0] << 16) | (p[1] << 8) | p[2];
}

// The game's atlas for these tests: solid red, solid white, and green-left / yellow-right halves.
void AddTestSprites(Assets& assets) {
  auto solid = [&](const char* name, uint32_t rgba) {
    std::vector<uint8_t> px(16 * 16 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = rgba >> 24;
      px[i + 1] = (rgba >> 16) & 255;
      px[i + 2] = (rgba >> 8) & 255;
      px[i + 3] = rgba & 255;
    }
    assets.atlas().AddImage(name, 16, 16, px.data());
  };
  solid("red", 0xFF0000FF);
  solid("white", 0xFFFFFFFF);
  solid("blue", 0x0000FFFF);
  std::vector<uint8_t> halves(16 * 16 * 4, 255);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      uint8_t* p = &halves[(y * 16 + x) * 4];
      p[0] = x < 8 ? 0 : 255;
      p[2] = 0;
    }
  assets.atlas().AddImage("halves", 16, 16, halves.data());
}

/// A still particle that lives long enough for a few frames.
ParticleSystem* QuietSystem(GameObject* go, const char* sprite, float size) {
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->rateOverTime = 0.f;
  ps->startSpeed = 0.f;
  ps->startLifetime = 10.f;
  ps->startSize = size;
  ps->sprite = sprite;
  return ps;
}

// --- World ------------------------------------------------------------------------------------

// 64 x 64 pixels over 4 x 4 world units: 16 pixels per unit, the origin at pixel (32, 32).
class WorldParticleTest : public ::testing::Test {
 protected:
  WorldParticleTest() {
    AddTestSprites(assets);
    engine.scenes.Register(0, "world", [](Scene&) {});
    scene = engine.scenes.LoadScene(0);
    renderer = Renderer::CreateSoftware(64, 64);
    GameObject* cam = scene->CreateGameObject("Camera");
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 2;
    camera->backgroundColor = Color::Black();
  }
  ParticleSystem* System(const char* sprite, Vector2 at, float size = 1.f) {
    GameObject* go = scene->CreateGameObject("fx");
    go->transform.localPosition = at;
    return QuietSystem(go, sprite, size);
  }
  std::vector<uint8_t> Draw() {
    renderer->Render(engine.scenes);
    return renderer->ReadPixels();
  }
  uint32_t At(const std::vector<uint8_t>& px, int x, int y) { return Rgb(px, 64, x, y); }

  Assets assets;
  Engine engine;
  Scene* scene = nullptr;
  std::unique_ptr<Renderer> renderer;
  Camera* camera = nullptr;
};

TEST_F(WorldParticleTest, EmittedParticleShowsItsSpriteWhereTheCameraSeesIt) {
  ASSERT_TRUE(renderer);
  ParticleSystem* ps = System("red", {1, 1});
  ASSERT_NE(ps->GetComponent<ParticleRenderer>(), nullptr) << "a system brings its renderer";
  ps->Emit(1);
  std::vector<uint8_t> px = Draw();
  // One unit square centred at world (1, 1): pixels 40..55 across, 8..23 down.
  EXPECT_EQ(At(px, 48, 16), kRed);
  EXPECT_EQ(At(px, 41, 9), kRed);
  EXPECT_EQ(At(px, 54, 22), kRed);
  EXPECT_EQ(At(px, 37, 16), kBlack);
  EXPECT_EQ(At(px, 58, 16), kBlack);
  EXPECT_EQ(At(px, 48, 27), kBlack);
  EXPECT_EQ(At(px, 16, 48), kBlack);

  // Particles die with their life: nothing is left on screen.
  ps->Clear();
  EXPECT_EQ(At(Draw(), 48, 16), kBlack);
}

TEST_F(WorldParticleTest, SizeColourAndRotationComeFromEachParticle) {
  ParticleSystem* ps = System("white", {-1, 1}, 0.5f);
  ps->startColor = Color(0, 1, 0, 1);
  ps->Emit(1);
  ParticleSystem* turned = System("halves", {0, -1}, 2.f);
  turned->startRotation = 90.f;  // a quarter turn to the left: the yellow right half goes up
  turned->Emit(1);
  std::vector<uint8_t> px = Draw();
  EXPECT_EQ(At(px, 16, 16), 0x00FF00u) << "white sprite tinted by the particle's colour";
  EXPECT_EQ(At(px, 16 - 6, 16), kBlack) << "half a unit wide: 8 pixels";
  EXPECT_EQ(At(px, 32, 40), 0xFFFF00u);
  EXPECT_EQ(At(px, 32, 56), 0x00FF00u);
}

TEST_F(WorldParticleTest, LocalSpaceParticlesMoveWithTheirEmitter) {
  ParticleSystem* ps = System("red", {-1, 0});
  ps->simulationSpace = ParticleSimulationSpace::Local;
  ps->Emit(1);
  EXPECT_EQ(At(Draw(), 16, 32), kRed);
  ps->transform()->localPosition = {1, 0, 0};
  std::vector<uint8_t> px = Draw();
  EXPECT_EQ(At(px, 48, 32), kRed);
  EXPECT_EQ(At(px, 16, 32), kBlack);
}

TEST_F(WorldParticleTest, SortingOrderOfTheSystemPlacesItAmongSprites) {
  GameObject* back = scene->CreateGameObject("back");
  auto* sprite = back->AddComponent<SpriteRenderer>();
  sprite->SetSprite(assets.atlas(), "blue");
  ParticleSystem* ps = System("red", {0, 0});
  ps->Emit(1);
  for (auto [order, expected] : {std::pair{1, kRed}, std::pair{-1, 0x0000FFu}}) {
    ps->sortingOrder = order;
    engine.Frame(1.f / 60.f);
    EXPECT_EQ(At(Draw(), 32, 32), expected) << "order " << order;
  }
}

TEST_F(WorldParticleTest, MissingSpriteDrawsSolidSquaresAndSaysSoOnce) {
  LogCapture log;
  ParticleSystem* ps = System("no_such_sprite", {0, 0});
  ps->startColor = Color(1, 0, 0, 1);
  ps->Emit(1);
  EXPECT_EQ(At(Draw(), 32, 32), kRed);
  Draw();
  EXPECT_EQ(log.Count("no_such_sprite"), 1);
}

TEST_F(WorldParticleTest, CanvasSystemsStayOutOfTheWorldPass) {
  ParticleSystem* ps = System("red", {0, 0});
  ps->onCanvas = true;
  ps->Emit(1);
  EXPECT_EQ(At(Draw(), 32, 32), kBlack);
}

// --- Canvas -----------------------------------------------------------------------------------

// Canvas units are screen pixels (constant scale 1) on a 200 x 200 screen.
class CanvasParticleTest : public UiFixture {
 protected:
  CanvasParticleTest() : UiFixture(200, 200) {
    AddTestSprites(assets);
    canvas->scaleWithScreenSize = false;
    canvas->UpdateLayout();
    renderer = Renderer::CreateSoftware(200, 200);
  }
  std::vector<uint8_t> Draw() {
    renderer->Render(engine.scenes);
    return renderer->ReadPixels();
  }
  uint32_t At(const std::vector<uint8_t>& px, int x, int y) { return Rgb(px, 200, x, y); }

  Assets assets;
  std::unique_ptr<Renderer> renderer;
};

TEST_F(CanvasParticleTest, EmittedParticleShowsAtItsPlaceOnTheCanvas) {
  // 40 right of and 30 below the centre: screen pixel (140, 130) from the top-left.
  GameObject* fx = AddElement("fx", {40, -30}, {10, 10});
  ParticleSystem* ps = QuietSystem(fx, "red", 1.f);
  ps->onCanvas = true;  // set after the system woke: its canvas renderer comes on the next frame
  ps->canvasScale = 20.f;
  pointer.Frames(1);
  ASSERT_NE(fx->GetComponent<UiParticleRenderer>(), nullptr);
  ps->Emit(1);
  std::vector<uint8_t> px = Draw();
  EXPECT_EQ(At(px, 140, 130), kRed);
  EXPECT_EQ(At(px, 131, 121), kRed);
  EXPECT_EQ(At(px, 148, 138), kRed);
  EXPECT_EQ(At(px, 127, 130), kBlack) << "20 canvas units wide";
  EXPECT_EQ(At(px, 153, 130), kBlack);

  // The interface pass carries group alpha down to the particles.
  fx->AddComponent<CanvasGroup>()->alpha = 0.f;
  EXPECT_EQ(At(Draw(), 140, 130), kBlack);
}

TEST_F(CanvasParticleTest, ParticlesDrawOverEarlierSiblingsAndUnderLaterOnes) {
  GameObject* fx = AddElement("fx", {0, 0}, {10, 10});
  ParticleSystem* ps = nullptr;
  {
    SceneBuild build(*scene);  // built with onCanvas set: it wakes with its canvas renderer
    ps = QuietSystem(fx, "red", 30.f);
    ps->onCanvas = true;
  }
  EXPECT_NE(fx->GetComponent<UiParticleRenderer>(), nullptr);
  EXPECT_EQ(fx->GetComponent<ParticleRenderer>(), nullptr);
  Image* cover = AddImage("Cover", {0, 0}, {20, 20});
  cover->color = Color(0, 0, 1, 1);
  ps->Emit(1);
  std::vector<uint8_t> px = Draw();
  EXPECT_EQ(At(px, 100, 100), 0x0000FFu);
  EXPECT_EQ(At(px, 100 + 13, 100), kRed);
  fx->transform.SetAsLastSibling();
  EXPECT_EQ(At(Draw(), 100, 100), kRed);
}

}  // namespace
}  // namespace platform
