// The merge board driven by finger drags through the event system, and the ways items arrive.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "base/StoredKeys.h"
#include "board/ItemInfo.h"
#include "picks/PicksWorld.h"
#include "picks/SpawnerController.h"
#include "platform/core/Log.h"

namespace {

using game::GameController;
using game::SlotState;

class BoardTest : public ::testing::Test {
 protected:
  /// Stores the cells' items (cell id -> item id) for a player past the tutorial, then builds.
  void StartWith(const std::map<int, int>& cells, bool tutorialDone = true) {
    if (tutorialDone) w.store.SetInt(game::keys::Tutorial.name, 1);
    for (auto [cell, item] : cells) w.store.SetInt(game::KeyName(game::keys::Slot, cell), item);
    w.BuildPipesAndBoard();
  }
  GameController& board() { return *w.board.board; }
  std::vector<int> HeldAll() {
    std::vector<int> out;
    for (size_t i = 0; i < w.board.slots.size(); ++i) out.push_back(w.Held(static_cast<int>(i)));
    return out;
  }

  testsupport::PicksWorld w;
};

TEST_F(BoardTest, DraggingOntoAnEmptyCellMovesTheItem) {
  StartWith({{0, 4}});
  w.DragCell(0, 4);
  EXPECT_EQ(w.Held(0), -1);
  EXPECT_EQ(w.Held(4), 4);
  EXPECT_EQ(w.Stored(0), -1);
  EXPECT_EQ(w.Stored(4), 4);
  EXPECT_FALSE(board().carryingItem) << "the carry ends with the drop";
}

TEST_F(BoardTest, TwoEqualItemsMergeIntoTheNextLevelAndRaiseTheRecordByOne) {
  StartWith({{0, 3}, {1, 3}});
  ASSERT_EQ(board().maxLevelMergeItem, 1);
  w.DragCell(0, 1);
  EXPECT_EQ(w.Held(0), -1);
  EXPECT_EQ(w.Held(1), 4);
  EXPECT_EQ(w.Stored(1), 4);
  EXPECT_EQ(board().maxLevelMergeItem, 2) << "one step up, not to the new id";
  EXPECT_EQ(w.store.GetInt(game::keys::MaxLevelMergeItem.name, 1), 2);
}

TEST_F(BoardTest, MergingItemsNotAboveTheRecordLeavesItAlone) {
  StartWith({{0, 1}, {1, 1}, {3, 2}, {4, 2}});
  w.DragCell(0, 1);
  EXPECT_EQ(w.Held(1), 2);
  EXPECT_EQ(board().maxLevelMergeItem, 1) << "two items of the record's own level";
  w.DragCell(3, 4);
  EXPECT_EQ(w.Held(4), 3);
  EXPECT_EQ(board().maxLevelMergeItem, 2);
}

struct SwapCase {
  const char* name;
  int dragged;
  int target;
};

class BoardSwapTest : public BoardTest, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(BoardSwapTest, DifferentItemsSpecialsAndTopLevelsSwap) {
  const SwapCase& c = GetParam();
  StartWith({{2, c.dragged}, {5, c.target}});
  w.DragCell(2, 5);
  EXPECT_EQ(w.Held(5), c.dragged);
  EXPECT_EQ(w.Held(2), c.target);
  EXPECT_EQ(w.Stored(5), c.dragged);
  EXPECT_EQ(w.Stored(2), c.target);
  EXPECT_EQ(board().maxLevelMergeItem, 1) << "a swap is no merge";
}

INSTANTIATE_TEST_SUITE_P(Cases, BoardSwapTest,
                         ::testing::Values(SwapCase{"DifferentLevels", 2, 7}, SwapCase{"TopLevels", 16, 16},
                                           SwapCase{"TwoDynamites", 17, 17}, SwapCase{"TwoFireBalls", 18, 18},
                                           SwapCase{"DynamiteOnFireBall", 17, 18}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, DroppingOnItsOwnCellPutsTheItemBack) {
  StartWith({{3, 6}});
  const platform::Vector2 c = w.CellCenter(3);
  w.Press(c);
  w.MoveTo(c + platform::Vector2{40, 0});
  EXPECT_TRUE(board().carryingItem);
  EXPECT_EQ(w.Held(3), -1) << "the cell is empty during the drag";
  EXPECT_EQ(w.Stored(3), -1);
  w.MoveTo(c + platform::Vector2{10, 5});
  w.Release(c + platform::Vector2{10, 5});
  EXPECT_EQ(w.Held(3), 6);
  EXPECT_EQ(w.Stored(3), 6);
}

TEST_F(BoardTest, TheDragCopyFollowsThePointer) {
  StartWith({{0, 5}});
  const platform::Vector2 from = w.CellCenter(0);
  w.Press(from);
  w.MoveTo(from + platform::Vector2{30, 0});
  w.MoveTo({540, 700});
  game::ItemInfo* copy = board().carryingItem.Get();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->itemId, 5);
  EXPECT_EQ(copy->slotId, 0);
  const platform::Vector3 at = copy->transform()->position();
  EXPECT_NEAR(at.x, 540.f, 0.5f);
  EXPECT_NEAR(at.y, 1920.f - 700.f, 0.5f) << "interface space counts from the bottom";
  w.Release({540, 700});
}

TEST_F(BoardTest, ADropOutsideEveryCellReturnsTheItem) {
  StartWith({{1, 9}});
  w.Drag(w.CellCenter(1), {540, 600});
  EXPECT_EQ(w.Held(1), 9);
  EXPECT_FALSE(board().carryingItem);
}

TEST_F(BoardTest, ADragEndingOverAnItemWithNothingCarriedPicksNothingUp) {
  StartWith({{1, 2}});
  // From an empty cell onto a full one.
  w.DragCell(0, 1);
  EXPECT_FALSE(board().carryingItem);
  EXPECT_EQ(w.Held(1), 2);
}

TEST_F(BoardTest, AnItemDroppedOnThePipeCellFeedsThePipe) {
  StartWith({{0, 3}});
  game::SpawnerController* pipe = w.pipes.spawners[0];
  EXPECT_FALSE(pipe->isWork);
  w.DragCell(0, GameController::kFirstPipeCell);
  EXPECT_EQ(w.Held(6), 3);
  EXPECT_TRUE(pipe->isWork);
  // And back from the pipe cell (the second drag surface) to the board.
  w.DragCell(GameController::kFirstPipeCell, 2);
  EXPECT_EQ(w.Held(2), 3);
  EXPECT_EQ(w.Held(6), -1);
  EXPECT_FALSE(pipe->isWork);
}

TEST_F(BoardTest, ASpecialPickShowsTheOverlayWhileCarriedAndStoresTheHint) {
  StartWith({{0, 17}});
  const platform::Vector2 c = w.CellCenter(0);
  w.Press(c);
  w.MoveTo(c + platform::Vector2{0, -60});
  EXPECT_TRUE(w.board.shadowRedCanvasMini->activeSelf());
  EXPECT_EQ(w.store.GetInt(game::keys::MiniTutorDynamite.name, 0), 1);
  w.Release(c + platform::Vector2{0, -60});
  EXPECT_FALSE(w.board.shadowRedCanvasMini->activeSelf());
  EXPECT_EQ(board().IsMiniTutorDynamite, 1);
}

TEST_F(BoardTest, LeavingTheMineDuringADragReturnsTheItem) {
  StartWith({{4, 8}});
  const platform::Vector2 c = w.CellCenter(4);
  w.Press(c);
  w.MoveTo(c + platform::Vector2{0, 80});
  ASSERT_TRUE(board().carryingItem);
  board().OnReturnItemCarry();
  EXPECT_EQ(w.Held(4), 8);
  EXPECT_FALSE(board().carryingItem);
  w.Release(w.CellCenter(4));
  EXPECT_EQ(w.Held(4), 8) << "the late release neither picks it up nor drops anything";
  EXPECT_FALSE(board().carryingItem);
}

TEST_F(BoardTest, FirstStartGivesCellZeroAPickAndTheFirstBuyGoesToCellOne) {
  StartWith({{2, -1}}, /*tutorialDone=*/false);
  EXPECT_EQ(w.Held(0), 0);
  EXPECT_EQ(w.Stored(0), 0);
  EXPECT_TRUE(board().isTutorBuyItem);
  board().GetSlotById(1)->CreateItem(7);  // cell 1 is taken whatever the board holds
  w.store.SetInt(game::keys::LvlItem.name, 1);
  board().PlaceRandomItem();
  EXPECT_EQ(w.Held(1), 0);
  EXPECT_FALSE(board().isTutorBuyItem);
  w.store.SetInt(game::keys::LvlItem.name, 2);
  board().PlaceRandomItem();
  std::vector<int> held = HeldAll();
  EXPECT_EQ(std::count(held.begin(), held.begin() + 6, 0), 3)
      << "the second pick is an ordinary one of level 0";
}

TEST_F(BoardTest, SpecialPicksComeOnTheScheduleAndTheFifthIsTheDynamite) {
  StartWith({});
  std::vector<int> specialAt;
  for (int n = 1; n <= 40; ++n) {
    w.store.SetInt(game::keys::LvlItem.name, n);
    board().PlaceRandomItem();
    for (int c = 0; c < 6; ++c) {
      const int id = w.Held(c);
      if (id == -1) continue;
      if (id > GameController::kMaxMergedId) {
        specialAt.push_back(n);
        if (n == 5) {
          EXPECT_EQ(id, GameController::kDynamiteId);
        }
      } else {
        EXPECT_EQ(id, 0) << "ordinary picks have the bought level";
      }
      board().GetSlotById(c)->ItemGrabbed();
    }
  }
  EXPECT_EQ(specialAt, (std::vector<int>{5, 12, 21, 32}));
  EXPECT_EQ(w.store.GetInt(game::keys::ProbabilityItemLevel.name, 5), 9);
}

TEST_F(BoardTest, ABoughtPickHasTheUpgradedLevelAndUpgradesLiftTheBoard) {
  w.store.SetInt(game::keys::LvlUpdateItem.name, 2);
  StartWith({{0, 2}, {1, 1}, {6, 2}});
  w.store.SetInt(game::keys::LvlItem.name, 1);
  board().PlaceRandomItem();
  std::vector<int> held = HeldAll();
  EXPECT_EQ(std::count(held.begin(), held.end(), 2), 3);
  board().IncreaseLvlUpdateItem();
  held = HeldAll();
  EXPECT_EQ(std::count(held.begin(), held.end(), 3), 3) << "every item of the old level, pipe cells too";
  EXPECT_EQ(w.Held(1), 1);
}

TEST_F(BoardTest, AFullBoardTakesNoBoughtPickButARewardReplacesAnItem) {
  StartWith({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}});
  EXPECT_TRUE(board().AllSlotsOccupied());
  board().PlaceRandomItem();
  EXPECT_EQ(HeldAll(), (std::vector<int>{1, 1, 1, 1, 1, 1, -1, -1, -1, -1}));
  board().AddItemFortuneWheel(9);
  std::vector<int> held = HeldAll();
  EXPECT_EQ(std::count(held.begin(), held.begin() + 6, 9), 1);
  EXPECT_EQ(std::count(held.begin(), held.begin() + 6, 1), 5);
}

TEST_F(BoardTest, ClearAllSlotsLeavesOnlyALevelFivePickInTheFirstPipeCell) {
  StartWith({{0, 1}, {3, 17}, {5, 16}, {6, 2}});
  board().ClearAllSlots();
  for (int c = 0; c < 10; ++c) EXPECT_EQ(w.Stored(c), c == 6 ? 5 : -1) << "cell " << c;
  EXPECT_EQ(w.Held(6), 5);
}

TEST_F(BoardTest, TheLastThreeCellsHandTheirItemsToTheBoard) {
  // Cells 7..9 are the bought pipe slots.
  for (int k = 0; k < 3; ++k) w.store.SetInt(game::KeyName(game::keys::SlotSpawn, k), 1);
  StartWith({{0, 4}, {7, 11}, {9, 12}});
  ASSERT_EQ(w.Held(7), 11);
  board().TransferAllItemsFromMiniSlots();
  EXPECT_EQ(w.Held(7), -1);
  EXPECT_EQ(w.Held(9), -1);
  std::vector<int> held = HeldAll();
  EXPECT_EQ(std::count(held.begin(), held.begin() + 6, 11), 1);
  EXPECT_EQ(std::count(held.begin(), held.begin() + 6, 12), 1);
  EXPECT_EQ(w.Held(0), 4) << "only free board cells are used while there are some";
}

TEST_F(BoardTest, ACaseIconFliesToItsCellBeforeThePickAppears) {
  StartWith({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}});
  platform::GameObject* icon = w.Create("CaseIcon", &w.canvas->gameObject()->transform);
  icon->AddComponent<platform::RectTransform>();
  board().AddItemCase(icon, 13);
  EXPECT_EQ(w.Held(5), -1);
  w.StepSeconds(1.1);
  EXPECT_EQ(w.Held(5), 13) << "the one free cell";
  EXPECT_FALSE(icon->activeSelf());
}

TEST_F(BoardTest, TheBoardTellsTheTutorialWhatTheFingerDid) {
  StartWith({{0, 2}, {3, 17}}, /*tutorialDone=*/false);
  std::vector<std::string> calls;
  board().tutorSetStep2Completed = [&] { calls.push_back("step2"); };
  board().tutorSetStep3Completed = [&] { calls.push_back("step3"); };
  board().tutorMiniTutorDynamite = [&] { calls.push_back("hint"); };
  board().tutorMiniTutorDynamiteCompleted = [&] { calls.push_back("hintDone"); };

  w.DragCell(0, GameController::kFirstPipeCell);
  EXPECT_EQ(calls, (std::vector<std::string>{"step2", "step2", "step3"}));
  calls.clear();
  // From the pipe cell, the second surface: no tutorial.
  w.DragCell(GameController::kFirstPipeCell, 1);
  EXPECT_TRUE(calls.empty());
  w.DragCell(3, 4);
  EXPECT_EQ(calls, (std::vector<std::string>{"step2", "hint", "step2", "hintDone"}));
  calls.clear();
  w.DragCell(4, 5);
  EXPECT_EQ(calls, (std::vector<std::string>{"step2", "step2"})) << "the hint shows once";
}

TEST_F(BoardTest, TheFirstSpecialPickBoughtAsksForTheFireEffectWithItsText) {
  StartWith({});
  std::vector<bool> withText;
  w.hub->playFireEffect = [&](platform::Vector3, bool text) { withText.push_back(text); };
  for (int n : {4, 5, 11, 12}) {
    w.store.SetInt(game::keys::LvlItem.name, n);
    board().PlaceRandomItem();
  }
  EXPECT_EQ(withText, (std::vector<bool>{true, false}));
}

struct BadValueCase {
  const char* name;
  int stored;
};

class BoardBadValueTest : public BoardTest, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(BoardBadValueTest, AStoredValueThatIsNoItemReadsAsAnEmptyCell) {
  platform::LogCapture log;
  StartWith({{2, GetParam().stored}, {3, 18}});
  EXPECT_EQ(w.Held(2), -1);
  EXPECT_EQ(w.Cell(2)->state, SlotState::Empty);
  EXPECT_EQ(w.Held(3), 18) << "its neighbour is read as usual";
  EXPECT_TRUE(log.Contains("Slot 2"));
}

INSTANTIATE_TEST_SUITE_P(Cases, BoardBadValueTest,
                         ::testing::Values(BadValueCase{"PastTheLastItem", 19}, BadValueCase{"Large", 4000},
                                           BadValueCase{"BelowEmpty", -2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
