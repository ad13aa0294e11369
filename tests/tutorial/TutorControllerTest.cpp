/*
 * Drives the tutorial controller through its steps in a small scene and checks what the player
 * would see: the cover over the board, the hand and arrow hints, and the late text label. The
 * tests act through the buy button's click event and the controller's own methods, then step
 * frames so that the controller can react. Time comes from the fixture's fake clock, so waits of
 * many seconds are just stepped frames. The steps build on each other, so the order of the calls
 * within a test matters.
 */
#include <gtest/gtest.h>

#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "board/Item.h"
#include "board/Slot.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/SceneFixture.h"
#include "tutorial/TutorController.h"

using namespace platform;
using game::TutorController;

namespace {

// The least scene the controller needs. The cover and the text label start hidden, so a test that
// finds either shown knows that the controller did it.
struct TutorFixture : testsupport::SceneFixture {
  TutorController* tutor = nullptr;
  Button* buy = nullptr;
  GameObject* block = nullptr;
  GameObject* board = nullptr;
  GameObject* pipeCell = nullptr;
  GameObject* text = nullptr;

  TutorFixture() {
    // Everything is wired inside the build because components wake when it returns; by then the
    // controller must have its references.
    Build([&](Scene& s) {
      GameObject* canvas = s.CreateGameObject("Canvas");
      canvas->AddComponent<Canvas>();
      auto element = [&](const char* name, Transform* parent) {
        GameObject* g = s.CreateGameObject(name, parent);
        g->AddComponent<RectTransform>();
        return g;
      };
      buy = element("Buy", &canvas->transform)->AddComponent<Button>();
      block = element("Block", &canvas->transform);
      block->SetActive(false);
      board = element("Board", &canvas->transform);
      GameObject* cell = element("Cell", &board->transform);
      pipeCell = element("PipeCell", &canvas->transform);
      pipeCell->AddComponent<game::Slot>();
      text = element("TapAndHold", &canvas->transform);
      text->SetActive(false);
      tutor = s.CreateGameObject("Tutorial")->AddComponent<TutorController>();
      tutor->btnBuyItem = buy;
      tutor->slot2 = cell;
      tutor->slot1Mini = pipeCell;
      tutor->blockedMergePanel = block;
      tutor->textTapAndHold = text;
      tutor->cursorParent = canvas;
      // The hint builders give their objects fixed names, which is how Count tells a hand from an
      // arrow.
      tutor->cursorPointer = [](GameObject& g) {
        g.name = "Hand";
        g.AddComponent<RectTransform>();
      };
      tutor->imageArrow = [](GameObject& g) {
        g.name = "Arrow";
        g.AddComponent<RectTransform>();
      };
    });
    // One frame lets the controller begin, so each test starts with the first step already on
    // show.
    Step();
  }
  // Looks at direct children only and leaves out those waiting to be destroyed, so a hint that was
  // just removed no longer counts.
  int Count(GameObject* parent, const char* name) {
    int n = 0;
    for (Transform* c : parent->transform.children())
      if (c->gameObject->name == name && !c->gameObject->pendingDestroy()) ++n;
    return n;
  }
};

}  // namespace

TEST(TutorControllerTest, WalksThroughTheStepsAndFinishesThemByItselfOnceThePipeHoldsAPick) {
  TutorFixture f;
  EXPECT_TRUE(f.block->activeSelf()) << "the board is covered until the buy button is pressed";
  EXPECT_EQ(f.Count(f.buy->gameObject(), "Hand"), 1);
  // The default is 0 too, so this holds whether the key is absent or stored as 0.
  EXPECT_EQ(f.store.GetInt(game::keys::Tutorial.name, 0), 0);

  f.buy->onClick.Invoke();
  f.Step();
  EXPECT_FALSE(f.block->activeSelf());
  EXPECT_EQ(f.Count(f.buy->gameObject(), "Hand"), 0);
  EXPECT_EQ(f.store.GetInt(game::keys::Tutorial.name, 0), 1) << "written when step 2 starts";
  EXPECT_TRUE(f.tutor->isStep2Start);
  EXPECT_EQ(f.Count(f.board, "Hand"), 1);

  f.tutor->SetStep2Completed();  // a touch on the board
  f.Step();
  EXPECT_TRUE(f.tutor->isStep3Start);
  EXPECT_EQ(f.Count(f.pipeCell, "Arrow"), 1);

  // At 60 frames a second this is 1230 frames, enough for the hint's loops to run out once; the
  // arrow must still be there afterwards.
  f.StepSeconds(20.5);  // left alone with an empty pipe, step 3 shows the drag again
  EXPECT_FALSE(f.tutor->isStep3Completed);
  EXPECT_EQ(f.Count(f.pipeCell, "Arrow"), 1);
  EXPECT_FALSE(f.tutor->isStep4Start);
  f.StepSeconds(40.0);
  EXPECT_FALSE(f.tutor->isStep3Completed) << "for as long as the pipe stays empty";

  // A pick in the pipe that its drop did not report: the hint's loops end the step by themselves.
  auto* pick = f.Create("Pick", &f.pipeCell->transform)->AddComponent<game::Item>();
  pick->id = 0;
  auto* pipe = f.pipeCell->GetComponent<game::Slot>();
  // The slot's fields are set directly, so the controller gets no call about the pick and has to
  // find it by looking at the slot. Both the item and the state are set to make the slot count as
  // full.
  pipe->currentItem = pick;
  pipe->state = game::SlotState::Full;
  f.StepSeconds(20.5);
  EXPECT_TRUE(f.tutor->isStep3Completed);
  EXPECT_EQ(f.Count(f.pipeCell, "Arrow"), 0);
  EXPECT_TRUE(f.tutor->isStep4Start);
  // Step 4 has started, but its label must still wait for its delay.
  EXPECT_FALSE(f.text->activeSelf());
  f.StepSeconds(2.2);
  EXPECT_TRUE(f.text->activeSelf()) << "tap and hold two seconds after step 3";
  // A Ref turns false once its object is destroyed, whereas the plain pointer in the fixture would
  // dangle and could not be tested.
  Ref<GameObject> text(f.text);
  f.StepSeconds(10.5);
  EXPECT_FALSE(text) << "the label goes ten seconds after it appeared";
}

TEST(TutorControllerTest, StepsRunOnceAndTheSpecialPickHintShowsOnce) {
  TutorFixture f;
  f.buy->onClick.Invoke();
  // The second click must not start step 2 again, which would leave two hands on the board.
  f.buy->onClick.Invoke();
  f.Step();
  EXPECT_EQ(f.Count(f.board, "Hand"), 1);
  // Step 2 is still open here and step 3 has not begun, so an arrow on the pipe cell can only come
  // from this hint.
  f.tutor->MiniTutorDynamite();
  f.tutor->MiniTutorDynamite();
  f.Step();
  EXPECT_EQ(f.Count(f.pipeCell, "Arrow"), 1);
  f.tutor->MiniTutorDynamiteCompleted();
  f.Step();
  EXPECT_EQ(f.Count(f.pipeCell, "Arrow"), 0);
  // Once completed, the hint must stay away even when it is asked for again.
  f.tutor->MiniTutorDynamite();
  f.Step();
  EXPECT_EQ(f.Count(f.pipeCell, "Arrow"), 0);
}
