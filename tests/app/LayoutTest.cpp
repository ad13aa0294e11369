// What the player sees on the real main scene, brought there by pointer: elements that used to
// cover one another (a floating text over the cart's count, a hint on a gate, a count out of its
// bar, the roulette's needle over a multiplier, the mine under the bottom panel, the pipes' cells
// over the level panel, a padlock beside a cooldown).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/SceneIndex.h"
#include "base/ShopPrice.h"
#include "base/UiKit.h"
#include "board/Slot.h"
#include "hub/GameManager.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rewards/RouletteLevel.h"
#include "sell/SellAreaLayout.h"
#include "support/MainSceneFlow.h"

using namespace platform;
using testsupport::MainSceneFlow;

namespace {

bool Overlap(RectInt a, RectInt b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool Inside(RectInt inner, RectInt outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}
std::string Describe(RectInt r) {
  return "[" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
         std::to_string(r.h) + "]";
}

/// A world band (centre, width, height in world units) on screen through the main camera.
RectInt WorldBand(float cx, float cy, float width, float height) {
  Camera* cam = Camera::main();
  const Vector3 a = cam->WorldToScreenPoint({cx - width * 0.5f, cy + height * 0.5f, 0});
  const Vector3 b = cam->WorldToScreenPoint({cx + width * 0.5f, cy - height * 0.5f, 0});
  return {static_cast<int>(std::lround(std::min(a.x, b.x))), static_cast<int>(std::lround(std::min(a.y, b.y))),
          static_cast<int>(std::lround(std::abs(b.x - a.x))), static_cast<int>(std::lround(std::abs(b.y - a.y)))};
}

/// The first shown object of that name under `root`.
GameObject* Under(GameObject* root, const char* name) {
  if (!root) return nullptr;
  std::function<GameObject*(Transform&)> walk = [&](Transform& t) -> GameObject* {
    if (t.gameObject->name == name && t.gameObject->activeInHierarchy()) return t.gameObject;
    for (Transform* c : t.children())
      if (GameObject* g = walk(*c)) return g;
    return nullptr;
  };
  return walk(root->transform);
}

using Shape = std::pair<int, int>;
const Shape kShapes[] = {{540, 960}, {1080, 2400}};
std::string Named(Shape s) { return std::to_string(s.first) + "x" + std::to_string(s.second); }

// A special pick bought into the board's corner cell: its floating text stays over the board,
// off the cart's button and its count, all the way up, and is drawn.
TEST(LayoutTest, TheSpecialPicksTextStaysOffTheCartsCount) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(Named(shape));
    // The fifth pick bought is a dynamite, and only the corner cell by the cart is free.
    MainSceneFlow f({{"Tutorial", 1},
                     {"Balance", 100000},
                     {"LvlItem", 4},
                     {"Slot_1", 1},
                     {"Slot_2", 1},
                     {"Slot_3", 1},
                     {"Slot_4", 1},
                     {"Slot_5", 1}},
                    MainSceneFlow::Options().Size(shape));
    ASSERT_TRUE(f.started);
    ASSERT_TRUE(f.TapOn("Buy Pick"));
    GameObject* cart = f.Find("Sell");
    ASSERT_NE(cart, nullptr);
    int seen = 0;
    for (int frame = 0; frame < 90; ++frame) {
      f.Run(1.0 / 60);
      GameObject* text = f.Find("Special Pick Text");
      if (!text) continue;
      ++seen;
      EXPECT_FALSE(Overlap(MainSceneFlow::Bounds(text), MainSceneFlow::Bounds(cart)))
          << "frame " << frame << ": text " << Describe(MainSceneFlow::Bounds(text)) << ", cart "
          << Describe(MainSceneFlow::Bounds(cart));
      if (frame == 45) {
        EXPECT_GT(f.Frame().CountNear(MainSceneFlow::Bounds(text), game::ui::kPriceNo), 100) << "drawn";
      }
    }
    EXPECT_GT(seen, 60) << "the text was shown";
  }
}

// The sell area's first-visit hint: its words lie clear of the gates the money falls through.
TEST(LayoutTest, TheSellHintsWordsLieClearOfTheGates) {
  namespace sl = game::sell_layout;
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(Named(shape));
    MainSceneFlow f({{"Tutorial", 1}, {"Slot_6", 5}}, MainSceneFlow::Options().Size(shape));
    ASSERT_TRUE(f.started);
    ASSERT_TRUE(f.TapOn("Sell"));
    f.Run(1.5);
    GameObject* words = f.Find("Hold And Slide");
    ASSERT_NE(words, nullptr) << "the first visit shows the hint";
    const RectInt box = MainSceneFlow::Bounds(words->GetComponentInChildren<Text>()->gameObject());
    // The words themselves, not their whole box.
    const Vector2 size = words->GetComponentInChildren<Text>()->PreferredSize();
    const float scale = static_cast<float>(box.w) / words->GetComponentInChildren<Text>()->rectTransform()->rect().width;
    const RectInt glyphs{box.x + static_cast<int>((box.w - size.x * scale) / 2),
                         box.y + static_cast<int>((box.h - size.y * scale) / 2), static_cast<int>(size.x * scale),
                         static_cast<int>(size.y * scale)};
    for (const sl::GateSpot gate : {sl::kMultiplierGate, sl::kSubtractionGate}) {
      const RectInt band = WorldBand(gate.x, gate.y, gate.width, sl::kGateHeight);
      EXPECT_FALSE(Overlap(glyphs, band)) << "words " << Describe(glyphs) << ", gate " << Describe(band);
    }
    EXPECT_GT(f.Frame().CountNear(glyphs, Color::White()), glyphs.w * glyphs.h / 20) << "drawn";
  }
}

// The roulette: the extra reward's count sits inside the prize's bar, and the swinging needle
// never reaches a zone's multiplier.
TEST(LayoutTest, TheRoulettesNeedleAndCountsLeaveItsLabelsReadable) {
  // Level 2 done: the prize comes with a ticket.
  MainSceneFlow f({{"Tutorial", 1},
                   {"Slot_6", 5},
                   {"SellHintShown", 1},
                   {"Level", 2},
                   {"LevelProgress", game::ShopPrice::GetLvlProgress(2, 0) - 1}});
  ASSERT_TRUE(f.started);
  ASSERT_TRUE(f.CompleteLevelBySale());
  f.Run(0.6);
  GameObject* panel = f.Find("Level Completed Panel");
  GameObject* prize = Under(panel, "Prize");
  GameObject* reward = Under(panel, "Ticket Reward");
  ASSERT_TRUE(prize && reward) << "a ticket comes with this level's prize";
  EXPECT_TRUE(Inside(MainSceneFlow::Bounds(reward), MainSceneFlow::Bounds(prize)))
      << Describe(MainSceneFlow::Bounds(reward)) << " in " << Describe(MainSceneFlow::Bounds(prize));
  Text* count = Under(reward, "Count")->GetComponentInChildren<Text>();
  EXPECT_LE(count->PreferredSize().x, count->rectTransform()->rect().width) << "the count fits its place";

  GameObject* dial = f.Find("Dial");
  GameObject* arrow = Under(dial, "Arrow");
  ASSERT_TRUE(dial && arrow);
  const Vector2 centre = MainSceneFlow::Center(Under(dial, "Pointer"));
  float closestLabel = 1e9f;
  int labels = 0;
  for (Transform* c : dial->transform.children()) {
    if (c->gameObject->name != "Zone Label") continue;
    ++labels;
    const RectInt r = MainSceneFlow::Bounds(c->gameObject);
    const float dx = std::max({static_cast<float>(r.x) - centre.x, 0.f, centre.x - static_cast<float>(r.x + r.w)});
    const float dy = std::max({static_cast<float>(r.y) - centre.y, 0.f, centre.y - static_cast<float>(r.y + r.h)});
    closestLabel = std::min(closestLabel, std::hypot(dx, dy));
  }
  ASSERT_EQ(labels, 4);
  float reach = 0;
  for (int frame = 0; frame < 120; ++frame) {  // the needle swings to and fro
    f.Run(1.0 / 60);
    Vector3 corners[4];
    arrow->GetComponent<RectTransform>()->GetWorldCorners(corners);
    for (const Vector3& k : corners) {
      const Vector2 s = RectTransform::WorldToScreenPoint(k);
      reach = std::max(reach, std::hypot(s.x - centre.x, s.y - centre.y));
    }
  }
  EXPECT_LT(reach, closestLabel) << "the needle's tip stops short of every multiplier";
}

// Taller than 9:18 the safe area leaves a band under the bottom panel: it shows the panel's
// colour, not the mine's deep rows.
TEST(LayoutTest, NothingOfTheMineShowsUnderTheBottomPanel) {
  for (const Shape& shape : {Shape{1080, 2400}, Shape{1080, 2520}, Shape{540, 960}}) {
    SCOPED_TRACE(Named(shape));
    MainSceneFlow f({{"Tutorial", 1}, {"Slot_6", 5}}, MainSceneFlow::Options().Size(shape));
    ASSERT_TRUE(f.started);
    f.Run(1);
    GameObject* panel = f.Find("Bottom Panel");
    ASSERT_NE(panel, nullptr);
    const RectInt p = MainSceneFlow::Bounds(panel);
    const testsupport::ScreenFrame frame = f.Frame();
    // From the panel's lower edge to the screen's bottom edge.
    const int top = std::min(p.y + p.h - 4, frame.height - 1);
    const RectInt band{0, top, frame.width, frame.height - top};
    EXPECT_GE(frame.CountNear(band, game::ui::kPanelBody, 0.05f), band.w * band.h * 9 / 10) << Describe(band);
  }
}

// On the way down to the sell area the pipes' cells rise with their pipes: they pass under the
// level panel and the top bar, which stay as they are drawn.
TEST(LayoutTest, ThePipesCellsPassUnderTheLevelPanelAndTheTopBar) {
  MainSceneFlow f({{"Tutorial", 1}, {"Slot_6", 5}, {"SellHintShown", 1}});
  ASSERT_TRUE(f.started);
  GameObject* cell = f.Cell(6)->gameObject();
  ASSERT_TRUE(f.TapOn("Sell"));
  int crossings = 0;
  for (int frame = 0; frame < 70; ++frame) {
    for (const char* over : {"LevelProgressPanel", "Top Bar"}) {
      GameObject* g = f.Find(over);
      if (!g || !cell->activeInHierarchy()) continue;
      // The panel's opaque inside, within its rounded rim and shadow.
      RectInt a = MainSceneFlow::Bounds(g);
      a = {a.x + a.h / 8, a.y + a.h / 8, a.w - a.h / 4, a.h - a.h / 4};
      const RectInt b = MainSceneFlow::Bounds(cell);
      if (!Overlap(a, b)) continue;
      ++crossings;
      const RectInt both{std::max(a.x, b.x), std::max(a.y, b.y),
                         std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x),
                         std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y)};
      const testsupport::ScreenFrame seen = f.Frame();
      // The same frame without the cell: where the two meet, nothing of the cell shows.
      auto* hide = cell->AddComponent<CanvasGroup>();
      hide->alpha = 0.f;
      const testsupport::ScreenFrame without = f.Frame();
      hide->alpha = 1.f;
      EXPECT_LE(seen.CountChanged(without, both), both.w * both.h / 50) << over << ", frame " << frame;
    }
    f.Run(1.0 / 60);
  }
  EXPECT_GT(crossings, 0) << "the cell crossed them on its way";
}

// The mini game's button in a new world (level 1 again) with a game's cooldown still running:
// the padlock shows, the cooldown does not stand beside it.
TEST(LayoutTest, ALockedMiniGameShowsItsPadlockWithoutACooldown) {
  struct Case {
    const char* name;
    int world, level;
    bool locked;
  };
  const Case cases[] = {
      {"the second world, level 1", 1, 1, true},
      {"the first world, past the unlock", 0, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A game just played: its cooldown runs.
    MainSceneFlow f({{"Tutorial", 1}, {"Slot_6", 5}, {"World", c.world}, {"Level", c.level}},
                    MainSceneFlow::Options().Text("TimeAvaibleMiniGame",
                                                  SystemClock().Now().AddSeconds(6 * 60).ToIso()));
    ASSERT_TRUE(f.started);
    f.Run(1.5);
    GameObject* button = f.Find("Mini Game");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Under(button, "Lock") != nullptr, c.locked);
    EXPECT_EQ(Under(button, "Mini Game Timer") != nullptr, !c.locked) << "a cooldown only when open";
    GameObject* shown = Under(button, c.locked ? "Lock" : "Mini Game Timer");
    ASSERT_NE(shown, nullptr);
    const testsupport::ScreenFrame frame = f.Frame();
    auto* hide = shown->AddComponent<CanvasGroup>();
    hide->alpha = 0.f;
    EXPECT_GT(frame.CountChanged(f.Frame(), MainSceneFlow::Bounds(shown)), 50) << "drawn";
  }
}

}  // namespace
