/*
 * Checks how a finger drives the sell machine: holding drops stored ore at a fixed rate, dragging
 * moves the machine sideways within its limits. The fixture puts the hub in the sell view and
 * activates the machine, then the tests fill the storage with Store and send presses, moves and
 * releases through the simulated screen. Positions are given as fractions of the screen width, and
 * 18 units of machine travel correspond to the full width. Results are read from the machine's
 * local x and from the number of ores left in the storage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "economy/EconomyFixture.h"
#include "platform/core/Screen.h"

namespace game::testing {
namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

class SellMachineTest : public EconomyFixture {
 protected:
  void SetUp() override {
    BuildEconomyScene(0);
    // Both the hub flag and ChangeActiveSell put the machine in its working state; the idle test
    // below shows that switching the second one off stops it.
    hub->isMoveDown = true;
    machine = eco.sellMachine;
    machine->ChangeActiveSell(true);
    width = static_cast<float>(platform::Screen::width());
    height = static_cast<float>(platform::Screen::height());
  }
  // Spawns ores and stores them in the same order, going round the 14 ore types. Store(3) gives
  // types 0, 1 and 2, and the returned list keeps the order of arrival.
  std::vector<GameObject*> Store(int count) {
    std::vector<GameObject*> ores;
    for (int i = 0; i < count; ++i) {
      ores.push_back(SpawnOreBody(Tags::OreTags[static_cast<size_t>(i % 14)], i % 14));
      Enter(ores.back());
    }
    return ores;
  }
  Vector2 At(float fractionOfWidth) const { return Vector2(width * fractionOfWidth, height * 0.5f); }
  float X() const { return machine->transform()->localPosition.x; }
  /// Drags from `from` to `to` (fractions of the width) and holds until the smoothing settles.
  void DragAndHold(float from, float to) {
    // The finger stays down at the end, so the caller has to release it. A drag from 0.4 to 0.6
    // passes 0.45, 0.5 and 0.55 on the way.
    Press(At(from));
    for (int i = 1; i <= 4; ++i) MoveTo(At(from + (to - from) * static_cast<float>(i) / 4.f));
    StepSeconds(0.5);
  }

  SellMachine* machine = nullptr;
  float width = 0, height = 0;
};

TEST_F(SellMachineTest, HoldingDropsStoredOreOldestFirstTenTimesASecond) {
  std::vector<GameObject*> ores = Store(3);
  const Vector3 machinePos = machine->transform()->position();

  Press(At(0.5f));
  ASSERT_EQ(eco.storage->GetCountOre(), 2) << "the first drop comes with the press";
  EXPECT_TRUE(ores[0]->activeSelf());
  EXPECT_FALSE(ores[1]->activeSelf());
  EXPECT_EQ(ores[0]->transform.position(), machinePos - Vector3(0.f, 2.25f, 0.f));
  EXPECT_EQ(ores[0]->transform.localScale, Vector3(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(ores[0]->layer, platform::LayerMask::NameToLayer(Tags::OreLayer));
  EXPECT_EQ(ores[0]->tag, "Dirt") << "the sale point converts it, not the machine";
  Step();
  EXPECT_LT(Rb(ores[0])->velocity().y, -1.9f) << "pushed down";

  // Frame 0 is the press and the step above was frame 1, so the loop goes on from 2. With 0.1 s
  // between drops the expected frames are 0, 6 and 12.
  std::vector<int> dropFrames = {0};
  int lastCount = 2;
  for (int frame = 2; frame <= 90; ++frame) {
    Step();
    if (eco.storage->GetCountOre() != lastCount) {
      lastCount = eco.storage->GetCountOre();
      dropFrames.push_back(frame);
      // The list has just grown by this drop, so its last index is also the index of the ore that
      // must have come out.
      EXPECT_TRUE(ores[dropFrames.size() - 1]->activeSelf()) << "drops keep the order of arrival";
    }
  }
  ASSERT_EQ(dropFrames.size(), 3u);
  for (size_t i = 1; i < dropFrames.size(); ++i) {
    const int gap = dropFrames[i] - dropFrames[i - 1];
    EXPECT_GE(gap, 6) << "0.1 s at 60 frames a second";
    EXPECT_LE(gap, 6);
  }
  EXPECT_EQ(eco.storage->GetCountOre(), 0);
  EXPECT_EQ(ActiveBodies().size(), 3u) << "nothing more once the storage is empty";
}

TEST_F(SellMachineTest, AFifthOfTheScreenMovesTheMachineThreePointSix) {
  // 0.2 of the width times 18 is 3.6. The same drag again would lead to 7.2 and is held at 4; the
  // long one back asks for 4 - 14.4 = -10.4 and is held at -4.
  DragAndHold(0.4f, 0.6f);
  EXPECT_NEAR(X(), 3.6f, 0.02f);
  Release(At(0.6f));
  EXPECT_NEAR(X(), 3.6f, 0.02f) << "the machine stays where it was let go";

  DragAndHold(0.4f, 0.6f);
  EXPECT_FLOAT_EQ(X(), 4.f) << "never past the right end";
  Release(At(0.6f));

  DragAndHold(0.9f, 0.1f);
  EXPECT_FLOAT_EQ(X(), -4.f) << "nor past the left end";
  Release(At(0.1f));
  EXPECT_EQ(machine->transform()->localPosition.z, 0.f);
}

TEST_F(SellMachineTest, PressPositionIsTheOrigin) {
  DragAndHold(0.1f, 0.15f);
  EXPECT_NEAR(X(), 18.f * 0.05f, 0.02f) << "only the drag counts, not where the finger went down";
}

TEST_F(SellMachineTest, IdleWhereItMustNotWork) {
  struct Case {
    const char* name;
    std::function<void()> setup;
  };
  const Case cases[] = {
      {"view in the mine", [this] { machine->ChangeActiveSell(false); }},
      {"game stopped", [this] { engine.time.timeScale = 0.f; }},
      {"finger on a control", [this] { machine->OnDownClick(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one scene, so each starts by undoing what the one before it switched off.
    machine->ChangeActiveSell(true);
    machine->OnUpClick();
    engine.time.timeScale = 1.f;
    machine->transform()->localPosition = Vector3();
    eco.storage->listCapacityOre.clear();
    Store(3);
    // Applied after the resets and the filling, so nothing above cancels it. The drag that follows
    // moves the machine by 3.6 when it is working.
    c.setup();
    DragAndHold(0.4f, 0.6f);
    EXPECT_EQ(X(), 0.f);
    EXPECT_EQ(eco.storage->GetCountOre(), 3);
    Release(At(0.6f));
  }
}

// Unlike a time scale of 0, the pause flag blocks only the drops: 0.1 of the width still gives
// 1.8.
TEST_F(SellMachineTest, PausedSceneMovesTheMachineButDropsNothing) {
  Store(2);
  hub->isPauseScene = true;
  DragAndHold(0.5f, 0.6f);
  EXPECT_NEAR(X(), 1.8f, 0.02f);
  EXPECT_EQ(eco.storage->GetCountOre(), 2);
}

// The interval runs on across a release; otherwise quick tapping would empty the storage faster
// than holding does.
TEST_F(SellMachineTest, ReleaseKeepsTheDropTimer) {
  Store(3);
  Press(At(0.5f));
  EXPECT_EQ(eco.storage->GetCountOre(), 2);
  Release(At(0.5f));
  Press(At(0.5f));
  EXPECT_EQ(eco.storage->GetCountOre(), 2) << "a quick second press waits for the timer";
  // 0.12 s is just past the 0.1 s interval, enough for one more drop but not for two.
  StepSeconds(0.12);
  EXPECT_EQ(eco.storage->GetCountOre(), 1);
}

TEST_F(SellMachineTest, EachDropSquashesTheLowerPart) {
  Store(1);
  platform::Transform& bottom = eco.sellMachine->bottomMachinePart->transform;
  const Vector3 rest = bottom.localScale;
  Press(At(0.5f));
  Step();
  EXPECT_NE(bottom.localScale, rest);
  StepSeconds(0.2);
  EXPECT_NEAR(bottom.localScale.x, rest.x, 1e-4f);
  EXPECT_NEAR(bottom.localScale.y, rest.y, 1e-4f);
}

// A NaN start position makes the drag distance NaN. The written x must be 0, neither NaN nor the 2
// placed in _prevX; NaN equals nothing, so the comparison would also catch it.
TEST_F(SellMachineTest, NaNDragIsWrittenAsZero) {
  Press(At(0.5f));
  machine->_prevX = 2.f;
  machine->startPos = Vector3(NAN, NAN, 0.f);
  Step();
  EXPECT_EQ(X(), 0.f);
}

}  // namespace
}  // namespace game::testing
