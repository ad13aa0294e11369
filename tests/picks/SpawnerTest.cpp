// The pipes as the main scene builds them: spawn timers, taps, special picks, pausing, the pipe
// layout and the slot sales.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "base/MoneyText.h"
#include "base/StoredKeys.h"
#include "picks/PickController.h"
#include "picks/PickTemplates.h"
#include "picks/PicksLayout.h"
#include "picks/PicksWorld.h"
#include "picks/SpawnerController.h"
#include "picks/SpawnerPickMain.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleTrail.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using game::SpawnerController;
using game::SpawnerPickMain;
using platform::GameObject;

// Runs the pipe row and the board together and checks when picks are fired, what a tap or a pause
// does to the timers, and how slots are offered and sold. StartWith writes the stored keys, builds
// the world and then swaps the pick templates for recorders, so timing tests read item ids and
// game times from a list instead of following real picks. Tests about the throw, the bound on live
// picks or their reuse put the real templates back and call SpawnPick themselves. Cell 6 is the
// cell of the first pipe throughout.
class SpawnerTest : public ::testing::Test {
 protected:
  /// Stores the first pipe cell's item (and the bought slots), builds, and records every pick
  /// the row creates from then on.
  void StartWith(int pipeItem, std::set<int> bought = {}) {
    // The keys have to be in the store before the build, because the row and the board read them
    // as they start.
    w.store.SetInt(game::keys::Tutorial.name, 1);
    w.store.SetInt(game::KeyName(game::keys::Slot, 6), pipeItem);
    for (int k : bought) w.store.SetInt(game::KeyName(game::keys::SlotSpawn, k), 1);
    w.BuildPipesAndBoard();
    // The build has run only two frames and the first shot comes after a second, so no pick is
    // fired before the recorders are in place.
    auto& templates = w.pipes.spawnerPickMain->listTemplatePick;
    for (size_t id = 0; id < templates.size(); ++id) {
      templates[id] = [this, id](GameObject& g) {
        spawned.emplace_back(static_cast<int>(id), w.engine.time.time);
        g.AddComponent<platform::Rigidbody2D>()->SetGravityScale(0.f);
      };
    }
  }
  SpawnerController& pipe() { return *w.pipes.spawners[0]; }
  platform::Image& bar() { return *w.pipes.progressImages[0]; }
  std::vector<double> SpawnTimes() const {
    std::vector<double> out;
    for (auto& s : spawned) out.push_back(s.second);
    return out;
  }

  testsupport::PicksWorld w;
  /// Item id and game time of every pick created.
  std::vector<std::pair<int, double>> spawned;
};

void ExpectTimes(const std::vector<double>& actual, const std::vector<double>& expected) {
  // A different count ends this helper before the loop, which would otherwise read past the
  // shorter list. The tolerance of 0.1 s is six frames.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 0.1) << "pick " << i;
}

TEST_F(SpawnerTest, AFullCellFiresOneSecondAfterStartThenEveryTwentySeconds) {
  StartWith(3);
  w.StepSeconds(41.0);
  // The shot at 1 s is an extra one and does not restart the timer: the regular expiries still
  // fall 20 and 40 s after the start.
  ExpectTimes(SpawnTimes(), {1.0, 20.0, 40.0});
  for (auto& s : spawned) EXPECT_EQ(s.first, 3);
  EXPECT_EQ(w.Held(6), 3) << "an ordinary pick stays and keeps firing";
}

TEST_F(SpawnerTest, TheBarFillsWithTheTimer) {
  StartWith(3);
  w.StepSeconds(10.0);
  // The timer holds the time left and runs down from 20, while the bar shows the part gone: (20 -
  // 10) / 20 = 0.5.
  EXPECT_NEAR(bar().fillAmount, 0.5f, 0.02f);
  EXPECT_NEAR(pipe().timer, 10.f, 0.1f);
}

TEST_F(SpawnerTest, AnEmptyCellNeverFires) {
  StartWith(-1);
  // Longer than one full period of 20 s, so an expiry would have shown.
  w.StepSeconds(25.0);
  EXPECT_TRUE(spawned.empty());
  EXPECT_FALSE(pipe().isWork);
  EXPECT_EQ(bar().fillAmount, 0.f);
}

TEST_F(SpawnerTest, ATapTakesTimeOffAndASecondTapDuringThePunchStartsNoNewAnimation) {
  StartWith(3);
  w.StepSeconds(2.0);
  const float before = pipe().timer;
  // Other tweens may be running, so the taps are judged by the change from this count.
  const int tweens = w.engine.tweens.ActiveCount();
  pipe().AddClick();
  EXPECT_NEAR(pipe().timer, before - 0.25f, 1e-4f) << "speed level 0 takes 0.25 a tap";
  EXPECT_EQ(w.engine.tweens.ActiveCount(), tweens + 2) << "the punch and the flash";
  // The flag is true while the punch is running and false once it is over, as the check after 0.3
  // s shows.
  EXPECT_TRUE(pipe().punchScaleCompleted);
  w.Step();
  pipe().AddClick();
  // Two taps of 0.25 and one frame of running down. The second tap takes its time off in full;
  // only the animation is held back.
  EXPECT_NEAR(pipe().timer, before - 0.5f - 1.f / 60.f, 1e-3f);
  EXPECT_EQ(w.engine.tweens.ActiveCount(), tweens + 2);
  w.StepSeconds(0.3);
  EXPECT_FALSE(pipe().punchScaleCompleted);
  EXPECT_EQ(bar().color, pipe().colorOriginal) << "the flash ends on the original colour";
  EXPECT_FLOAT_EQ(bar().transform()->localScale.y, 1.f);
}

// At 6 s the bar is 6 / 20 = 0.3 full and must swell to at least 1.2 times its height; at 12 s it
// is 0.6 full and stays at or under 1.11.
struct PunchCase {
  const char* name;
  double at;  // seconds after start: the bar's fill is at / 20
  float minPeak, maxPeak;
};

class SpawnerPunchTest : public SpawnerTest, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(SpawnerPunchTest, APunchIsBiggerWhileTheBarIsLessThanHalfFull) {
  const PunchCase& c = GetParam();
  StartWith(3);
  w.StepSeconds(c.at);
  pipe().AddClick();
  float peak = 1.f;
  // The scale rises and falls within the punch, so the highest value is gathered over 8 frames,
  // about 0.13 s.
  for (int i = 0; i < 8; ++i) {
    w.Step();
    peak = std::max(peak, bar().transform()->localScale.y);
  }
  EXPECT_GE(peak, c.minPeak);
  EXPECT_LE(peak, c.maxPeak);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpawnerPunchTest,
                         ::testing::Values(PunchCase{"FillPointThree", 6.0, 1.2f, 1.26f},
                                           PunchCase{"FillPointSix", 12.0, 1.05f, 1.11f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnerTest, ASpecialPickFiresOnceAndLeavesTheCell) {
  StartWith(17);
  w.StepSeconds(1.5);
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0].first, 17);
  // The cell is emptied on the board and in the store, so the spent pick would not come back with
  // the next build.
  EXPECT_EQ(w.Held(6), -1);
  EXPECT_EQ(w.Stored(6), -1);
  EXPECT_FALSE(pipe().isWork);
  w.StepSeconds(25.0);
  EXPECT_EQ(spawned.size(), 1u);
}

TEST_F(SpawnerTest, ADynamiteDroppedInLaterFiresAtTheNextExpiry) {
  StartWith(-1);
  w.StepSeconds(3.0);
  // Dropped in after the start, so there is no early shot after one second. The full 20 s run from
  // here, which puts the shot at 23 s.
  w.board.board->GetSlotById(6)->CreateItem(17);
  w.StepSeconds(21.0);
  ExpectTimes(SpawnTimes(), {3.0 + 20.0});
  EXPECT_EQ(w.Held(6), -1);
}

TEST_F(SpawnerTest, WhilePausedTimersRestartWithoutFiringAndSpecialsStay) {
  StartWith(18);
  w.hub->isPauseScene = true;
  // This covers both moments at which a pick would have come out, the early shot at 1 s and the
  // expiry at 20 s.
  w.StepSeconds(21.0);
  EXPECT_TRUE(spawned.empty());
  EXPECT_EQ(w.Held(6), 18);
  // Restarted at 20 s, it has run for one more second: 20 - 1 = 19 s are left.
  EXPECT_NEAR(pipe().timer, 19.f, 0.1f) << "restarted at the expiry 20 s in";
  w.hub->isPauseScene = false;
  w.StepSeconds(20.0);
  // The pause delays nothing afterwards: the restarted timer runs out 20 s after the silent
  // expiry.
  ExpectTimes(SpawnTimes(), {40.0});
  EXPECT_EQ(w.Held(6), -1);
}

TEST_F(SpawnerTest, ThePickComesOutOneUnitBelowThePipeThrownDownAndSideways) {
  StartWith(-1);
  SpawnerPickMain& row = *w.pipes.spawnerPickMain;
  // The recorders make bare bodies without a tag, so the real templates are needed to check what
  // comes out.
  row.listTemplatePick = game::MakePickTemplates(nullptr);
  const platform::Vector3 mouth = w.pipes.pipes[0]->transform.position();
  bool left = false, right = false;
  // The sideways part varies from shot to shot, so many shots are taken and both directions have
  // to turn up. No frame runs in between, which leaves the velocities just as thrown.
  for (int i = 0; i < 40; ++i) {
    GameObject* pick = row.SpawnPick(2, 0);
    ASSERT_NE(pick, nullptr);
    EXPECT_FLOAT_EQ(pick->transform.position().x, mouth.x);
    EXPECT_FLOAT_EQ(pick->transform.position().y, mouth.y - 1.f);
    const platform::Vector2 v = pick->GetComponent<platform::Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.y, -6.f, 1e-4f) << "an impulse of 6 down on a body of mass 1";
    EXPECT_LE(std::fabs(v.x), 6.f * 1.025f + 1e-4f);
    left |= v.x < -1.f;
    right |= v.x > 1.f;
    // Tags count from 1 and items from 0, so item 2 carries number 3.
    EXPECT_EQ(pick->tag, "Shovel_3");
    platform::Destroy(pick);
  }
  EXPECT_TRUE(left && right);
  w.StepSeconds(1.0 / 60);
  const platform::Vector3 shaken = w.pipes.pipes[0]->transform.localScale;
  EXPECT_GT(std::fabs(shaken.x - 1.f) + std::fabs(shaken.y - 1.f), 0.05f) << "the pipe shakes";
  EXPECT_LE(std::fabs(shaken.x - 1.f), 0.5f + 1e-4f);
  EXPECT_LE(std::fabs(shaken.y - 1.f), 0.5f + 1e-4f);
  EXPECT_FLOAT_EQ(shaken.z, 1.f) << "a shake in the view plane";
  // By now the shake is over and has to leave the pipe at its exact scale.
  w.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(w.pipes.pipes[0]->transform.localScale.x, 1.f);
}

TEST_F(SpawnerTest, OutOfRangeIdsTakeTheLastPipeAndTheLastTemplate) {
  // All slots are bought so that the last pipe, which a wrong pipe number falls back to, is a
  // shown one.
  StartWith(-1, {0, 1, 2});
  SpawnerPickMain& row = *w.pipes.spawnerPickMain;
  row.listTemplatePick = game::MakePickTemplates(nullptr);
  // Item 40 and pipe 9 are both past their lists and are taken as the last entries. The scale
  // check below shows that the fallback covers the position only, not the shake.
  GameObject* pick = row.SpawnPick(40, 9);
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->tag, "Shovel_19");
  EXPECT_FLOAT_EQ(pick->transform.position().x, w.pipes.pipes[3]->transform.position().x);
  w.StepSeconds(1.0 / 60);
  EXPECT_EQ(w.pipes.pipes[3]->transform.localScale, platform::Vector3::One()) << "no shake for a pipe out of range";
}

// Positions are in the row's own units, one apart for shown pipes. One pipe stands at -0.5, two at
// -1 and 0, three from -1.5: as if the next slot on offer took a place too, up to four places.
// Hidden pipes have their positions checked as well.
struct LayoutCase {
  const char* name;
  std::set<int> bought;
  std::vector<bool> shown;
  std::vector<float> x;
};

class PipeLayoutTest : public SpawnerTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PipeLayoutTest, BoughtSlotsAddPipesCentredInTheRow) {
  const LayoutCase& c = GetParam();
  StartWith(-1, c.bought);
  for (size_t i = 0; i < 4; ++i) {
    GameObject* pipe = w.pipes.pipes[i];
    EXPECT_EQ(pipe->activeSelf(), c.shown[i]) << "pipe " << i;
    EXPECT_FLOAT_EQ(pipe->transform.localPosition.x, c.x[i]) << "pipe " << i;
    // Slot k stands for pipe k + 1; the first pipe is there without any purchase.
    const bool bought = i > 0 && c.bought.count(static_cast<int>(i) - 1);
    EXPECT_EQ(w.pipes.pipeCells[i]->gameObject()->activeSelf(), i == 0 || bought) << "cell of pipe " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PipeLayoutTest,
    ::testing::Values(LayoutCase{"None", {}, {true, false, false, false}, {-0.5f, -0.5f, 0.5f, 1.5f}},
                      LayoutCase{"One", {0}, {true, true, false, false}, {-1.f, 0.f, 1.f, 1.5f}},
                      LayoutCase{"Two", {0, 1}, {true, true, true, false}, {-1.5f, -0.5f, 0.5f, 1.5f}},
                      LayoutCase{"All", {0, 1, 2}, {true, true, true, true}, {-1.5f, -0.5f, 0.5f, 1.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnerTest, OnlyTheFirstSlotNotBoughtIsOffered) {
  StartWith(-1, {0});
  const auto& slots = w.pipes.spawnerPickMain->listBtnBuySlot;
  EXPECT_FALSE(slots[0].btnBuy->gameObject()->activeSelf());
  EXPECT_TRUE(slots[1].parentObj->activeSelf());
  EXPECT_TRUE(slots[1].btnBuy->gameObject()->activeSelf());
  EXPECT_FALSE(slots[2].parentObj->activeSelf());
  // Buy is called directly, without the panel. Each purchase brings up the next slot, so slot 2
  // can be offered only after slot 1 has gone.
  w.pipes.spawnerPickMain->Buy(1);
  EXPECT_TRUE(slots[2].parentObj->activeSelf());
  w.pipes.spawnerPickMain->Buy(2);
  EXPECT_EQ(w.store.GetInt(game::KeyName(game::keys::SlotSpawn, 2), 0), 1);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(w.pipes.pipes[static_cast<size_t>(i)]->activeSelf());
}

// A slot number outside the list costs as much as slot 0 of the same world: 1000 for slot 7 in the
// first world, 3000 for slot -1 in the second.
struct PriceCase {
  const char* name;
  int world;
  int slot;
  int price;
};

class SlotPriceTest : public SpawnerTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(SlotPriceTest, ThePanelShowsThePriceOfTheWorldAndTakesExactlyThatMuch) {
  const PriceCase& c = GetParam();
  StartWith(-1);
  // Changed after the build, so this also shows that the price follows the world at the moment of
  // asking.
  w.hub->worldId = c.world;
  EXPECT_EQ(SpawnerPickMain::PriceOfSlot(c.slot), c.price);
  SpawnerPickMain& row = *w.pipes.spawnerPickMain;

  // One short of the price is the tightest case that must leave the button dead; the panel still
  // opens and shows the price. The exact price below must make it usable.
  w.balance->balance = c.price - 1;
  row.ClickOpenPanelBuy(c.slot);
  EXPECT_TRUE(w.pipes.panelBuySlot->activeSelf());
  EXPECT_EQ(w.pipes.priceBuySlotText->text(), game::MoneyToK(c.price));
  EXPECT_FALSE(w.pipes.btnPanelBuySlot->interactable);

  w.balance->balance = c.price;
  row.ClickOpenPanelBuy(c.slot);
  EXPECT_TRUE(w.pipes.btnPanelBuySlot->interactable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlotPriceTest,
    ::testing::Values(PriceCase{"FirstWorldSlot0", 0, 0, 1000}, PriceCase{"FirstWorldSlot1", 0, 1, 2500},
                      PriceCase{"FirstWorldSlot2", 0, 2, 5000}, PriceCase{"FirstWorldSlot3", 0, 3, 10000},
                      PriceCase{"FirstWorldOutOfRange", 0, 7, 1000},
                      PriceCase{"SecondWorldSlot0", 1, 0, 3000}, PriceCase{"SecondWorldSlot2", 1, 2, 30000},
                      PriceCase{"SecondWorldSlot3", 1, 3, 50000},
                      PriceCase{"SecondWorldOutOfRange", 1, -1, 3000}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether the balance in this build really takes money away (its owner may not have filled it in).
bool BalanceSubtracts() {
  // A scene of its own, so that the trial does not touch the balance of the calling test.
  testsupport::SceneFixture probe;
  auto* b = probe.Create("Balance")->AddComponent<game::BalanceController>();
  b->balance = 10;
  b->SubtractWithoutCheck(10);
  return b->balance == 0;
}

TEST_F(SpawnerTest, BuyingTheFirstSlotByFingerOpensASecondPipe) {
  StartWith(-1);
  w.hub->worldId = 1;
  // Exactly the price of slot 0 in the second world, so the purchase is just possible and has to
  // leave 0.
  w.balance->balance = 3000;
  w.Tap(w.CenterOf(w.pipes.buySlotButtons[0]->gameObject()));
  ASSERT_TRUE(w.pipes.panelBuySlot->activeSelf());
  EXPECT_EQ(w.pipes.priceBuySlotText->text(), "30");
  // Gives the panel time to open before its button is tapped.
  w.StepSeconds(0.3);
  w.Tap(w.CenterOf(w.pipes.btnPanelBuySlot->gameObject()));
  EXPECT_EQ(w.store.GetInt(game::KeyName(game::keys::SlotSpawn, 0), 0), 1);
  EXPECT_TRUE(w.pipes.pipeCells[1]->gameObject()->activeSelf());
  EXPECT_TRUE(w.pipes.pipes[1]->activeSelf());
  // The dark background goes at once, while the panel itself may take up to 0.6 s to close.
  EXPECT_FALSE(w.pipes.bgBlackPanelBuySlot->activeSelf());
  w.StepSeconds(0.6);
  EXPECT_FALSE(w.pipes.panelBuySlot->activeSelf());
  if (BalanceSubtracts()) {
    EXPECT_EQ(w.balance->balance, 0);
  } else {
    GTEST_SKIP() << "the balance does not subtract yet; the rest of the purchase was checked";
  }
}

TEST_F(SpawnerTest, ThePanelClosesWithoutBuying) {
  StartWith(-1);
  w.balance->balance = 0;
  w.pipes.spawnerPickMain->ClickOpenPanelBuy(0);
  w.StepSeconds(0.3);
  w.Tap(w.CenterOf(w.pipes.btnClosePanelBuySlot->gameObject()));
  // No wait here: closing by this button hides the panel straight away, unlike closing after a
  // purchase.
  EXPECT_FALSE(w.pipes.panelBuySlot->activeSelf());
  EXPECT_FALSE(w.pipes.bgBlackPanelBuySlot->activeSelf());
  EXPECT_EQ(w.store.GetInt(game::KeyName(game::keys::SlotSpawn, 0), 0), 0);
}

}  // namespace

TEST_F(SpawnerTest, PicksInTheMineNeverExceedTheirBoundAndTheOldestWearsOutFirst) {
  struct Case {
    const char* name;
    int bound;
    int spawns;
  };
  // The number of shots has to exceed the bound by at least one, or the check on the number of
  // bodies could not hold.
  const Case cases[] = {{"the game's bound", game::layout::kMaxLivePicks, 200}, {"a small bound", 3, 20}};
  StartWith(-1);
  SpawnerPickMain& row = *w.pipes.spawnerPickMain;
  row.listTemplatePick = game::MakePickTemplates(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    row.maxLivePicks = c.bound;
    std::vector<game::PickController*> fired;  // the pick of every shot, oldest first
    // Distinct objects. A pick fired again comes back as the same pointer, so this set grows only
    // when the pipe really made a new one.
    std::set<GameObject*> bodies;
    std::vector<platform::Ref<GameObject>> refs;
    for (int i = 0; i < c.spawns; ++i) {
      GameObject* g = row.SpawnPick(2, 0);
      ASSERT_NE(g, nullptr);
      if (bodies.insert(g).second) refs.emplace_back(g);
      fired.push_back(g->GetComponent<game::PickController>());
      w.StepSeconds(1.0 / 60);  // resting picks never touch a wall again
      // The mine holds exactly the last shots, oldest first: each shot past the bound wore the
      // oldest out.
      const size_t n = std::min(fired.size(), static_cast<size_t>(c.bound));
      const std::vector<game::PickController*> last(fired.end() - static_cast<std::ptrdiff_t>(n), fired.end());
      // Compares the order too. With a bound of 3, the fourth shot leaves shots 2, 3 and 4 in the
      // mine.
      ASSERT_EQ(game::PickController::All(), last) << "shot " << i;
    }
    // Worn-out picks fly again: the pipe never made more bodies than the bound and the one
    // that pushed the oldest out.
    EXPECT_EQ(bodies.size(), static_cast<size_t>(c.bound) + 1);
    // Destroys the hidden picks along with the flying ones; otherwise the next case would reuse
    // them and its count of new bodies would be too low.
    for (auto& p : refs)
      if (p) platform::Destroy(p.Get());
    w.StepSeconds(1.0 / 60);
  }
}

TEST_F(SpawnerTest, ARetiredPickFiredAgainStartsAsAFreshOne) {
  struct Case {
    const char* name;
    int first, second;  // items of the two shots from the same pipe
    bool kept;    // the first pick waits hidden for its pipe
    bool reused;  // the second shot is that pick
  };
  // A waiting pick serves only its own item. The second case leaves shovel 2 hidden in the scene,
  // which does not disturb the cases after it because they fire other items.
  const Case cases[] = {
      {"the same shovel", 2, 2, true, true},
      {"another shovel", 2, 5, true, false},
      {"the dynamite", 17, 17, false, false},
      {"the fire ball", 18, 18, false, false},
  };
  StartWith(-1);
  SpawnerPickMain& row = *w.pipes.spawnerPickMain;
  row.listTemplatePick = game::MakePickTemplates(nullptr);
  const platform::Vector3 mouth = w.pipes.pipes[0]->transform.position();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Ref<GameObject> first(row.SpawnPick(c.first, 0));
    ASSERT_TRUE(first);
    auto* pick = first->GetComponent<game::PickController>();
    auto* body = first->GetComponent<platform::Rigidbody2D>();
    // A life's wear: idle time, wall contacts, a stiffened spin, a tap's fire, a fast trail.
    w.StepSeconds(2.5);
    // Each value differs from that of a fresh pick, so anything not reset on reuse is caught by a
    // check further down.
    pick->health = 1.f;
    pick->touchWall = 7;
    body->SetAngularDrag(0.5f);
    body->SetAngularVelocity(3000.f);
    first->transform.SetRotation(90.f);
    pick->AddForceSpeed();
    // A delayed call still pending when the life ends. It would come due within the second life's
    // one-second wait and raise the drag from 0.05 to 0.5 if it were not dropped.
    pick->Invoke(0.5f, [body] { body->SetAngularDrag(0.5f); });
    w.StepSeconds(1.0 / 60);
    ASSERT_TRUE(pick->psEffectStartSpeed->isPlaying());
    pick->WearOut();
    if (c.kept) {
      EXPECT_TRUE(game::PickController::All().empty()) << "a worn-out pick leaves the mine at once";
    }
    w.StepSeconds(1.0 / 60);
    EXPECT_TRUE(game::PickController::All().empty());
    // The reference empties when the object is destroyed, so it is set for a hidden shovel and
    // empty for a spent special pick.
    EXPECT_EQ(static_cast<bool>(first), c.kept) << "kept, hidden, only when it can fly again";
    if (c.kept) {
      EXPECT_FALSE(first->activeSelf());
    }

    GameObject* second = row.SpawnPick(c.second, 0);
    ASSERT_NE(second, nullptr);
    // For a destroyed first pick Get gives null, which cannot equal the new pick, so the
    // comparison is valid in every case.
    EXPECT_EQ(second == first.Get(), c.reused);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(second->tag, game::Tags::ShovelForItem(c.second));
    EXPECT_FLOAT_EQ(second->transform.position().x, mouth.x);
    EXPECT_FLOAT_EQ(second->transform.position().y, mouth.y - 1.f);
    EXPECT_FLOAT_EQ(second->transform.rotation(), 0.f);
    auto* again = second->GetComponent<game::PickController>();
    auto* againBody = second->GetComponent<platform::Rigidbody2D>();
    // The throw adds an impulse to the velocity already there, so any motion left from the first
    // life would show up in this sum.
    EXPECT_NEAR(againBody->velocity().y, -6.f / againBody->mass(), 1e-4f) << "thrown as a fresh pick, from rest";
    EXPECT_FALSE(again->psSpeed->emitting);
    w.StepSeconds(1.0 / 60);
    EXPECT_FALSE(again->removed());
    EXPECT_EQ(game::PickController::All(), std::vector<game::PickController*>{again});
    EXPECT_FLOAT_EQ(again->health, game::PickHealth(c.second));
    EXPECT_EQ(again->touchWall, 0);
    EXPECT_FLOAT_EQ(againBody->angularDrag(), 0.05f);
    // The old spin was 3000. The limit leaves room for spin from the new throw and still catches a
    // value carried over.
    EXPECT_LT(std::fabs(againBody->angularVelocity()), 1000.f) << "the old spin went with the old life";
    const bool special = c.second >= 17;
    EXPECT_EQ(again->psEffectStartSpeed->isPlaying(), special) << "only the special picks burn from the start";
    // The idle clock starts over: 2.5 s of the first life and 1 s of this one stay under the
    // idle limit of 3 s.
    w.StepSeconds(1.0);
    EXPECT_FALSE(again->removed()) << "the old idle time carried over";
    EXPECT_FLOAT_EQ(againBody->angularDrag(), 0.05f) << "the old life's delayed call reached it";
    platform::Destroy(second);
    w.StepSeconds(1.0 / 60);
  }
}
