// The first-play tutorial on the real main scene, played by pointer from a fresh save: where its
// hand points at every screen shape, and that no step runs out into nothing to do.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "base/RunStats.h"
#include "board/Slot.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "support/MainSceneFlow.h"

using namespace platform;
using testsupport::MainSceneFlow;

namespace {

/// The tutorial's hand pointer while one is shown (under the tutorial's layer or the board).
GameObject* Hand(MainSceneFlow& f) {
  GameObject* root = f.Find("Tutorial");
  if (!root) return nullptr;
  GameObject* found = nullptr;
  std::function<void(Transform&)> walk = [&](Transform& t) {
    if (t.gameObject->name == "Hand" && t.gameObject->activeInHierarchy()) found = t.gameObject;
    for (Transform* c : t.children()) walk(*c);
  };
  walk(root->transform);
  if (!found)
    if (GameObject* board = f.Cell(2) ? f.Cell(2)->gameObject() : nullptr)
      for (Transform* c : board->transform.parent()->children())
        if (c->gameObject->name == "Hand" && c->gameObject->activeInHierarchy()) found = c->gameObject;
  return found;
}

float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

/// Presses the shop's buy button as the first step asks: the tutorial's pick lands on the board.
bool BuyFirstPick(MainSceneFlow& f) {
  f.Run(1.0);
  if (!f.TapOn("Buy Pick")) return false;
  f.Run(0.5);
  return true;
}

void Drag(MainSceneFlow& f, Vector2 a, Vector2 b) {
  f.Press(a);
  for (int i = 1; i <= 8; ++i) f.MoveTo(a + (b - a) * (i / 8.f));
  f.Release(b);
}

// Step 3 shows a drag from the board up to the first pipe's cell: the hand ends on that cell,
// drawn over it, whatever the screen's shape.
TEST(TutorialTest, TheDragHintsHandEndsOnThePipesCellAtEveryShape) {
  for (const auto& size : {std::make_pair(540, 960), std::make_pair(1080, 1920), std::make_pair(720, 1280),
                          std::make_pair(1080, 2400)}) {
    SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
    MainSceneFlow f({}, MainSceneFlow::Options().Size(size));
    ASSERT_TRUE(f.started);
    ASSERT_TRUE(BuyFirstPick(f));
    // Step 2 (the merge hint) runs its course untouched; step 3 follows.
    ASSERT_TRUE(f.RunUntil([&] { return f.engine().store()->GetInt("Tutorial", 0) == 1; }, 2));
    GameObject* pipe = f.Cell(6)->gameObject();
    const Vector2 cell = MainSceneFlow::Center(pipe);
    const RectInt cellArea = MainSceneFlow::Bounds(pipe);
    const testsupport::ScreenFrame bare = f.Frame();
    ASSERT_TRUE(f.RunUntil(
        [&] {
          GameObject* h = Hand(f);
          return h && Distance(MainSceneFlow::Center(h), cell) < cellArea.h * 2.f;
        },
        20))
        << "step 3's hand heads for the pipe";
    // Over one loop of the hand's way, the nearest it comes to the cell and what is drawn there.
    float nearest = 1e9f;
    int drawnOver = 0;
    for (int i = 0; i < 130; ++i) {
      f.Run(1.0 / 60);
      GameObject* h = Hand(f);
      ASSERT_NE(h, nullptr);
      const float d = Distance(MainSceneFlow::Center(h), cell);
      nearest = std::min(nearest, d);
      // Looked at once the hand is there (a frame of a large screen takes a while to draw).
      if (drawnOver == 0 && d < cellArea.w * 0.15f) drawnOver = f.Frame().CountChanged(bare, cellArea);
    }
    EXPECT_LT(nearest, cellArea.w * 0.15f) << "the hand's way ends on the cell";
    EXPECT_GT(drawnOver, cellArea.w * cellArea.h / 4) << "the hand is drawn over the cell";
  }
}

// Steps 2 and 3 move on by themselves, but step 3 never leaves for "Tap and hold!" while the pipe
// is empty: its hand goes on showing the drag until a pick is in the pipe, which then fires.
TEST(TutorialTest, NoStepRunsOutIntoAnEmptyPipe) {
  struct Case {
    const char* name;
    /// When the player drags a board pick into the pipe, seconds after the buy; < 0 never.
    double dropAt;
  };
  const Case cases[] = {
      {"left untouched for a minute", -1},
      {"a pick put in the pipe during the merge hint", 4},
      {"a pick put in the pipe during the drag hint", 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainSceneFlow f({});
    ASSERT_TRUE(f.started);
    ASSERT_TRUE(BuyFirstPick(f));
    const int firedBefore = game::RunStats::Get().picksSpawned;
    double t = 0;
    bool dropped = false;
    for (; t < 60; t += 0.25) {
      if (!dropped && c.dropAt >= 0 && t >= c.dropAt) {
        dropped = true;
        game::Slot* from = f.Cell(0)->HeldId() != game::Slot::kEmptyId ? f.Cell(0) : f.Cell(1);
        Drag(f, MainSceneFlow::Center(from->gameObject()), MainSceneFlow::Center(f.Cell(6)->gameObject()));
        ASSERT_NE(f.Cell(6)->HeldId(), game::Slot::kEmptyId) << "the pick is in the pipe";
      }
      f.Run(0.25);
      if (f.Find("Tap And Hold")) break;
    }
    if (c.dropAt < 0) {
      EXPECT_EQ(f.Find("Tap And Hold"), nullptr) << "no invitation to tap an empty mine";
      EXPECT_NE(Hand(f), nullptr) << "the drag hint still shows";
      EXPECT_EQ(f.Cell(6)->HeldId(), game::Slot::kEmptyId);
    } else {
      ASSERT_NE(f.Find("Tap And Hold"), nullptr) << "step 4 came";
      EXPECT_GT(game::RunStats::Get().picksSpawned, firedBefore) << "the pipe fired";
      EXPECT_GT(t, c.dropAt);
    }
  }
}

}  // namespace
