// Every screen shape shows the portrait game whole: a wide output gets a centred column with
// bars, a tall one keeps the camera's width and shows more height.

#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

uint32_t Rgb(const std::vector<uint8_t>& px, int width, int x, int y) {
  const uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
  return (p[0] << 16) | (p[1] << 8) | p[2];
}

TEST(ScreenShape, GameRectIsAPortraitColumnOfTheOutput) {
  struct Case {
    int w, h;
    RectInt expected;
  };
  const std::vector<Case> cases = {
      {540, 960, {0, 0, 540, 960}},     // 9:16: all of it
      {540, 1200, {0, 0, 540, 1200}},   // 9:20
      {540, 1260, {0, 0, 540, 1260}},   // 9:21
      {960, 540, {328, 0, 303, 540}},   // a landscape window: bars of 328 and 329
      {1920, 1080, {656, 0, 607, 1080}},
      {1000, 1000, {219, 0, 562, 1000}},
      {0, 0, {0, 0, 1, 1}},  // a minimised window never gives a zero-sized game
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    RectInt r = Screen::GameRect(c.w, c.h);
    EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
}

TEST(ScreenShape, ATallPhoneKeepsItsInterfaceClearOfTheNotchAndHomeBar) {
  struct Case {
    int w, h;
    RectInt safe;
  };
  const std::vector<Case> cases = {
      {540, 960, {0, 0, 540, 960}},     // 9:16: no notch over the game
      {540, 1080, {0, 0, 540, 1080}},   // 9:18
      {540, 1200, {0, 27, 540, 1157}},  // 9:20: 5 % of the width on top, 3 % below
      {1080, 2520, {0, 54, 1080, 2434}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_EQ(Screen::SafeAreaFor(c.w, c.h), c.safe);
  }

  // A canvas that fits the safe area puts its top edge under the band; one that does not, on the screen's edge.
  Engine engine;
  engine.scenes.Register(0, "s", [](Scene&) {});
  Scene* scene = engine.scenes.LoadScene(0);
  Screen::SetSize(540, 1200);
  for (bool fit : {true, false}) {
    SCOPED_TRACE(fit ? "fits the safe area" : "fills the screen");
    GameObject* canvasObj = scene->CreateGameObject("Canvas");
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->matchWidthOrHeight = 0.f;  // 0.5 px a unit
    canvas->fitSafeArea = fit;
    GameObject* bar = scene->CreateGameObject("Top Bar", &canvasObj->transform);
    auto* top = bar->AddComponent<RectTransform>();
    top->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    GameObject* panel = scene->CreateGameObject("Bottom Panel", &canvasObj->transform);
    auto* bottom = panel->AddComponent<RectTransform>();
    bottom->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 100});
    canvas->UpdateLayout();
    RectInt topPx = top->ScreenBounds(), bottomPx = bottom->ScreenBounds();
    EXPECT_EQ(topPx.y, fit ? 27 : 0);
    EXPECT_EQ(topPx.h, 50);
    EXPECT_EQ(topPx.w, 540);
    EXPECT_EQ(bottomPx.y + bottomPx.h, fit ? 1200 - 16 : 1200);
    platform::Destroy(canvasObj);
    engine.Frame(0.f);
  }
  Screen::SetSize(540, 960);
}

TEST(ScreenShape, TheDevicesOwnInsetsTakeThePlaceOfTheRuleByShape) {
  struct Case {
    const char* what;
    int w, h, top, bottom;
    RectInt safe;
  };
  const std::vector<Case> cases = {
      {"a 9:16 phone with a notch", 540, 960, 40, 20, {0, 40, 540, 900}},
      {"a 9:20 phone whose browser keeps its own bars", 540, 1200, 0, 0, {0, 0, 540, 1200}},
      {"a 9:20 phone in full screen", 1080, 2400, 132, 63, {0, 132, 1080, 2205}},
      {"insets taller than the screen: a strip is left", 100, 200, 150, 150, {0, 150, 100, 1}},
      {"a negative inset", 540, 960, -5, -5, {0, 0, 540, 960}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen::SetSize(c.w, c.h);
    Screen::SetDeviceInsets(c.top, c.bottom);
    EXPECT_EQ(Screen::SafeArea(), c.safe);
  }
  Screen::ClearDeviceInsets();
  Screen::SetSize(540, 1200);
  EXPECT_EQ(Screen::SafeArea(), Screen::SafeAreaFor(540, 1200)) << "without insets, the rule by shape";

  // The interface follows the insets: a canvas fitting the safe area starts under the top one.
  Engine engine;
  engine.scenes.Register(0, "s", [](Scene&) {});
  Scene* scene = engine.scenes.LoadScene(0);
  Screen::SetSize(540, 960);
  Screen::SetDeviceInsets(44, 30);
  GameObject* canvasObj = scene->CreateGameObject("Canvas");
  auto* canvas = canvasObj->AddComponent<Canvas>();
  canvas->matchWidthOrHeight = 0.f;
  canvas->fitSafeArea = true;
  auto* top = scene->CreateGameObject("Top Bar", &canvasObj->transform)->AddComponent<RectTransform>();
  top->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
  auto* bottom = scene->CreateGameObject("Bottom Panel", &canvasObj->transform)->AddComponent<RectTransform>();
  bottom->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 100});
  canvas->UpdateLayout();
  EXPECT_EQ(top->ScreenBounds().y, 44);
  EXPECT_EQ(bottom->ScreenBounds().y + bottom->ScreenBounds().h, 960 - 30);
  Screen::ClearDeviceInsets();
}

TEST(ScreenShape, ATallScreenKeepsTheViewWidthAndShowsMoreHeight) {
  struct Case {
    int w, h;
    float viewWidth, viewHeight;
  };
  // Framed for size 8 at 9:16: 9 units across, 16 high.
  const std::vector<Case> cases = {
      {540, 960, 9.f, 16.f},
      {540, 1200, 9.f, 20.f},
      {540, 1260, 9.f, 21.f},
      {960, 960, 16.f, 16.f},  // wider than the framing: the size holds
  };
  Engine engine;
  engine.scenes.Register(0, "s", [](Scene&) {});
  Scene* scene = engine.scenes.LoadScene(0);
  auto* camera = scene->CreateGameObject("Camera")->AddComponent<Camera>();
  camera->orthographicSize = 8.f;
  camera->minViewAspect = 9.f / 16.f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    Screen::SetSize(c.w, c.h);
    Rect view = camera->WorldViewRect();
    EXPECT_NEAR(view.width, c.viewWidth, 1e-3f);
    EXPECT_NEAR(view.height, c.viewHeight, 1e-3f);
    // A point at the view's right edge is the screen's right edge, both ways.
    Vector3 edge = camera->ScreenToWorldPoint({static_cast<float>(c.w), c.h * 0.5f, 0});
    EXPECT_NEAR(edge.x, view.xMax(), 1e-3f);
  }
  Screen::SetSize(540, 960);
}

TEST(ScreenShape, AWideOutputDrawsTheGameInAColumnBetweenBars) {
  Engine engine;
  engine.scenes.Register(0, "s", [](Scene&) {});
  Scene* scene = engine.scenes.LoadScene(0);
  auto renderer = Renderer::CreateSoftware(128, 64);
  ASSERT_TRUE(renderer);
  renderer->SetPortraitColumn(true);
  // 64 high at 9:16 is 36 wide, from x = 46.
  EXPECT_EQ(renderer->gameRect(), (RectInt{46, 0, 36, 64}));
  EXPECT_EQ(Screen::width(), 36);
  EXPECT_EQ(Screen::height(), 64);

  GameObject* cam = scene->CreateGameObject("Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->AddComponent<Camera>();
  camera->orthographicSize = 2;  // 16 px a unit
  camera->backgroundColor = Color(1, 0, 0, 1);
  SpriteAtlas atlas;
  std::vector<uint8_t> blue(16 * 16 * 4);
  for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
  atlas.AddImage("blue", 16, 16, blue.data());
  auto* sprite = scene->CreateGameObject("Blue")->AddComponent<SpriteRenderer>();
  sprite->SetSprite(atlas, "blue");

  // A canvas image over the column's top quarter, anchored to the screen's top.
  GameObject* canvasObj = scene->CreateGameObject("Canvas");
  auto* canvas = canvasObj->AddComponent<Canvas>();
  canvas->scaleWithScreenSize = false;
  GameObject* bar = scene->CreateGameObject("Top", &canvasObj->transform);
  auto* rt = bar->AddComponent<RectTransform>();
  rt->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 16});
  bar->AddComponent<Image>()->color = Color(0, 1, 0, 1);

  renderer->Render(engine.scenes);
  std::vector<uint8_t> px = renderer->ReadPixels();
  const uint32_t barRgb = Rgb(px, 128, 2, 32);
  EXPECT_NE(barRgb, 0xFF0000u) << "the world spills into the left bar";
  EXPECT_EQ(Rgb(px, 128, 125, 32), barRgb) << "the bars differ";
  EXPECT_EQ(Rgb(px, 128, 64, 32), 0x0000FFu) << "the camera's centre is the column's centre";
  EXPECT_EQ(Rgb(px, 128, 48, 40), 0xFF0000u) << "the column shows the world up to its left edge";
  EXPECT_EQ(Rgb(px, 128, 44, 40), barRgb);
  EXPECT_EQ(Rgb(px, 128, 47, 4), 0x00FF00u) << "the interface is laid out in the column";
  EXPECT_EQ(Rgb(px, 128, 80, 4), 0x00FF00u);
  EXPECT_EQ(Rgb(px, 128, 84, 4), barRgb);
  // A press on the column's centre is the game's centre.
  Vector2 p = renderer->OutputToGame({64, 32});
  EXPECT_FLOAT_EQ(p.x, 18);
  EXPECT_FLOAT_EQ(p.y, 32);
  Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace platform
