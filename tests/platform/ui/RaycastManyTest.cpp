// A raycast of many points in one walk of the canvases finds, for every point, what a raycast of
// that point alone finds: over turned, scaled and nested elements, masks, groups that let the
// pointer through, and canvases stacked by sorting order; and over the engine's gallery.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/UiGallery.h"
#include "platform/render/Assets.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "support/UiFixture.h"

namespace platform {
namespace {

// Every few pixels of a w x h screen, and points on a few edges exactly.
std::vector<Vector2> Grid(int w, int h, int step) {
  std::vector<Vector2> points;
  for (int y = 0; y <= h; y += step)
    for (int x = 0; x <= w; x += step) points.push_back({static_cast<float>(x), static_cast<float>(y)});
  for (float e : {-0.5f, 0.f, 0.25f, 0.5f, 1.f}) points.push_back({w * 0.5f + e, h * 0.5f + e});
  return points;
}

size_t Mismatches(EventSystem& events, const std::vector<Vector2>& points) {
  std::vector<GameObject*> batch;
  events.RaycastTopmost(points, batch);
  EXPECT_EQ(batch.size(), points.size());
  size_t wrong = 0, hits = 0;
  for (size_t i = 0; i < points.size() && i < batch.size(); ++i) {
    GameObject* alone = events.Raycast(points[i]);
    hits += alone != nullptr;
    if (alone != batch[i]) {
      ++wrong;
      ADD_FAILURE() << "at " << points[i].x << "," << points[i].y << ": alone "
                    << (alone ? alone->name : "nothing") << ", in the batch "
                    << (batch[i] ? batch[i]->name : "nothing");
    }
  }
  EXPECT_GT(hits, points.size() / 10) << "the points land on things";
  return wrong;
}

// Canvas units are screen pixels on a 400 x 400 screen.
class RaycastManyTest : public UiFixture {
 protected:
  RaycastManyTest() : UiFixture(400, 400) { canvas->scaleWithScreenSize = false; }
};

TEST_F(RaycastManyTest, EveryPointFindsWhatItFindsAlone) {
  // Nested, turned and scaled panels with buttons on them.
  Image* panel = AddImage("Panel", {-80, 60}, {180, 140});
  panel->transform()->localRotation = 20.f;
  Image* inner = AddImage("Inner", {20, -10}, {90, 60}, panel->transform());
  inner->transform()->localScale = {1.3f, 0.8f, 1.f};
  inner->transform()->localRotation = -35.f;
  AddButton("Button", {-30, 30}, {50, 40}, nullptr, inner->transform());
  // A mask cutting a big child, and a group that lets the pointer through to what lies below.
  GameObject* mask = AddElement("Mask", {100, -80}, {120, 90});
  mask->AddComponent<RectMask2D>();
  AddImage("Clipped", {30, 20}, {260, 60}, &mask->transform);
  AddImage("Under", {-100, -100}, {120, 120});
  GameObject* through = AddElement("Through", {-100, -100}, {100, 100});
  through->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  AddImage("Passed", {0, 0}, {100, 100}, &through->transform);
  // A second canvas above the first, and one below it.
  Canvas* top = AddCanvas("Top", 5);
  top->scaleWithScreenSize = false;
  AddImage("Popup", {60, 120}, {140, 80}, top->transform());
  Canvas* bottom = AddCanvas("Bottom", -5);
  bottom->scaleWithScreenSize = false;
  AddImage("Backdrop", {0, 0}, {400, 400}, bottom->transform());
  pointer.Frames(2);
  EXPECT_EQ(Mismatches(*events, Grid(400, 400, 3)), 0u);
  // And with the grid in another order, points that find nothing mixed in.
  std::vector<Vector2> points = Grid(400, 400, 7);
  std::reverse(points.begin(), points.end());
  points.push_back({-50, -50});
  points.push_back({1000, 20});
  EXPECT_EQ(Mismatches(*events, points), 0u);
}

TEST(RaycastMany, TheGalleryFindsWhatEachPointFindsAlone) {
  Assets assets;
  ASSERT_TRUE(assets.LoadSprites(Assets::Dir() / "sprites"));
  Engine engine;
  EventSystem events(engine);
  engine.scenes.Register(0, "gallery", [](Scene& s) { game::BuildUiGallery(s); });
  engine.scenes.LoadScene(0);
  for (int i = 0; i < 90; ++i) engine.Frame(1.f / 60.f);  // tweens under way
  EXPECT_EQ(Mismatches(events, Grid(540, 960, 4)), 0u);
}

}  // namespace
}  // namespace platform
