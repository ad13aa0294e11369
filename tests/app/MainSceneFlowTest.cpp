#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "economy/CollectCoin.h"
#include "economy/ResourceStorage.h"
#include "economy/SpawnerOres.h"
#include "flow/GameManager.h"
#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/SqliteStore.h"
#include "rewards/RouletteLevel.h"
#include "state/BalanceController.h"
#include "state/ShopPrice.h"
#include "support/Process.h"

using namespace platform;

namespace {

/// The real game, headless, on a save written beforehand; played only by pointer input.
class MainSceneFlow {
 public:
  explicit MainSceneFlow(const std::map<std::string, int>& save) {
    {
      auto store = SqliteStore::Open(std::filesystem::path(dir_.path()) / "save.db");
      for (const auto& [key, value] : save) store->SetInt(key, value);
    }
    game::AppOptions o;
    o.headless = true;
    o.seconds = 1;
    o.dataDir = dir_.path();
    o.seed = 3;
    app_ = std::make_unique<game::GameApp>(o);
    started = app_->Start();
    Run(0.3);
  }
  ~MainSceneFlow() { app_->Quit(); }

  bool started = false;
  Engine& engine() { return app_->engine(); }
  Scene* scene() { return engine().scenes.GetActiveScene(); }
  void Run(double seconds) { app_->RunHeadless(seconds); }
  GameObject* Find(const char* name) { return scene()->Find(name); }
  static Vector2 Center(GameObject* g) { return g->GetComponent<RectTransform>()->ScreenCenter(); }
  void Press(Vector2 at) {
    engine().input.QueuePointer(PointerAction::Down, at);
    Run(1.0 / 60);
  }
  void MoveTo(Vector2 at) {
    engine().input.QueuePointer(PointerAction::Move, at);
    Run(1.0 / 60);
  }
  void Release(Vector2 at) {
    engine().input.QueuePointer(PointerAction::Up, at);
    Run(1.0 / 60);
  }
  void Tap(Vector2 at) {
    Press(at);
    Release(at);
  }
  /// Taps the named control where it is on screen; false when it is not shown.
  bool TapOn(const char* name) {
    GameObject* g = Find(name);
    if (!g) return false;
    Tap(Center(g));
    return true;
  }
  /// The topmost interface element under a point is `target` or inside it.
  bool TopmostIs(Vector2 at, GameObject* target) {
    GameObject* hit = EventSystem::current() ? EventSystem::current()->Raycast(at) : nullptr;
    for (Transform* t = hit ? &hit->transform : nullptr; t; t = t->parent())
      if (t->gameObject == target) return true;
    return false;
  }
  game::GameManager* hub() { return game::GameManager::Instance; }
  int Stored() { return game::ResourceStorage::Instance ? game::ResourceStorage::Instance->GetCountOre() : -1; }
  int Balance() { return game::BalanceController::Instance ? game::BalanceController::Instance->GetBalance() : -1; }
  float TimeScale() { return engine().time.timeScale; }
  game::RouletteLevel* Roulette() { return game::RouletteLevel::Instance; }
  bool RouletteShown() { return Roulette() && Roulette()->IsShown(); }

  /// Taps the ore in the mine until the storage holds `count` (it moves to the sell view by
  /// itself once full). False when it never gets there.
  bool CollectOre(int count) {
    for (int i = 0; i < 600 && Stored() < count; ++i) {
      if (hub() && hub()->isMoveDown) break;
      Press(kMinePoint);
      Run(0.05);
      Release(kMinePoint);
      Run(0.05);
    }
    return Stored() >= count;
  }
  /// In the sell view, holds a finger over the sale point until the storage is empty.
  void PourAll() {
    if (hub() && !hub()->isMoveDown) TapOn("Sell");
    Run(0.2);
    Press(kPourPoint);
    for (int i = 0; i < 600 && Stored() > 0; ++i) Run(1.0 / 60);
    Release(kPourPoint);
  }
  /// Runs until `done` holds (at most `seconds`); true when it did.
  template <class F>
  bool RunUntil(F&& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Run(1.0 / 60);
    }
    return done();
  }

  /// Where taps find ore in the mine, and where a finger pours in the sell view.
  static constexpr Vector2 kMinePoint{270, 300};
  static constexpr Vector2 kPourPoint{270, 560};

 private:
  testsupport::TempDir dir_;
  std::unique_ptr<game::GameApp> app_;
};

}  // namespace


namespace {

int LevelTarget(int level) { return game::ShopPrice::GetLvlProgress(level, 0); }
int LevelPrize(int level) { return game::ShopPrice::GetLvlPrize(level, 0); }

}  // namespace

TEST(MainSceneFlowTest, CompletingALevelOpensTheRouletteThatStopsTheWorldAndPaysOnePrize) {
  enum class Answer { NoThanks, ClaimWithTicket, NoThanksThenClaim, NoThanksThenClaimWithTicket };
  struct Case {
    const char* name;
    int level;
    Answer answer;
    /// The offer that follows the roulette (null: none).
    const char* followUp;
  };
  const Case cases[] = {
      {"declined", 1, Answer::NoThanks, nullptr},
      {"claimed with a ticket", 1, Answer::ClaimWithTicket, nullptr},
      {"declined, then claim pressed before it closes", 1, Answer::NoThanksThenClaim, nullptr},
      {"declined, then claim pressed with a ticket", 1, Answer::NoThanksThenClaimWithTicket, nullptr},
      {"level 3 done: the double-sale offer follows", 3, Answer::NoThanks, "Offer Sell X2"},
      {"level 4 done: the auto-tap offer follows", 4, Answer::NoThanks, "Offer Auto Tap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool ticket = c.answer == Answer::ClaimWithTicket || c.answer == Answer::NoThanksThenClaimWithTicket;
    MainSceneFlow f({{"Tutorial", 1},
                     {"Slot_6", 5},
                     {"Level", c.level},
                     {"LevelProgress", LevelTarget(c.level) - 1},
                     {"BalanceTickets", ticket ? 1 : 0}});
    ASSERT_TRUE(f.started);
    ASSERT_NE(f.Roulette(), nullptr) << "the roulette is there from the scene's start";
    EXPECT_FALSE(f.RouletteShown());
    ASSERT_TRUE(f.CollectOre(10));
    const int before = f.Balance();
    f.PourAll();
    ASSERT_TRUE(f.RunUntil([&] { return f.RouletteShown(); }, 15)) << "the sale completes the level";
    f.Run(0.5);
    EXPECT_EQ(f.TimeScale(), 0.f);
    const int sold = f.Balance() - before;
    f.Run(0.8);
    switch (c.answer) {
      case Answer::NoThanks:
        EXPECT_TRUE(f.TapOn("No Thanks"));
        break;
      case Answer::ClaimWithTicket:
        EXPECT_TRUE(f.TapOn("Claim"));
        break;
      case Answer::NoThanksThenClaim:
      case Answer::NoThanksThenClaimWithTicket:
        EXPECT_TRUE(f.TapOn("No Thanks"));
        f.Run(0.2);
        EXPECT_TRUE(f.TapOn("Claim"));
        break;
    }
    ASSERT_TRUE(f.RunUntil([&] { return !f.RouletteShown(); }, 5));
    f.Run(2.5);
    const int prize = f.Balance() - before - sold;
    const int plain = LevelPrize(c.level) / 10 * 10;
    if (c.answer == Answer::ClaimWithTicket) {
      EXPECT_GE(prize, plain) << "the multiplied prize";
      EXPECT_LE(prize, 3 * LevelPrize(c.level));
      EXPECT_EQ(game::BalanceController::Instance->GetBalanceTickets(), 0);
    } else {
      EXPECT_GE(prize, plain) << "the plain prize";
      EXPECT_LT(prize, plain + LevelPrize(c.level) / 2) << "one prize only (ore still selling adds a little)";
      EXPECT_EQ(game::BalanceController::Instance->GetBalanceTickets(), ticket ? 1 : 0) << "no ticket spent";
    }
    EXPECT_EQ(f.TimeScale(), 1.f);
    EXPECT_EQ(game::CollectCoin::Instance->GetLevel(), c.level + 1);
    if (c.followUp) EXPECT_NE(f.Find(c.followUp), nullptr) << c.followUp << " is shown";
  }
}

TEST(MainSceneFlowTest, CompletingTheWorldPutsContinueOnTopInEitherViewAndItReloadsIntoTheSecondWorld) {
  struct Case {
    const char* name;
    /// Back to the mine while the last money is still falling.
    bool backToMine;
  };
  for (const Case& c : {Case{"in the sell view", false}, Case{"after going back to the mine", true}}) {
    SCOPED_TRACE(c.name);
    MainSceneFlow f({{"Tutorial", 1},
                     {"Slot_6", 4},
                     {"Slot_2", 3},
                     {"LvlItem", 2},
                     {"World_0", game::CollectCoin::GetProgressWorldValue(0) - 1}});
    ASSERT_TRUE(f.started);
    ASSERT_TRUE(f.CollectOre(10));
    f.PourAll();
    if (c.backToMine) EXPECT_TRUE(f.TapOn("Back To Mine"));
    ASSERT_TRUE(f.RunUntil([&] { return f.Find("WorldCompletedPanel") != nullptr; }, 15));
    f.Run(0.5);
    EXPECT_EQ(f.hub()->isMoveDown, !c.backToMine);
    EXPECT_EQ(f.TimeScale(), 0.f);
    GameObject* next = f.Find("Continue");
    ASSERT_NE(next, nullptr);
    const Vector2 mid = f.Center(next);
    // Every part of the button is on top, and nothing else of the game takes a press.
    for (Vector2 d : {Vector2{0, 0}, Vector2{-80, 0}, Vector2{80, 0}, Vector2{0, -20}, Vector2{0, 20}})
      EXPECT_TRUE(f.TopmostIs(mid + d, next)) << d.x << "," << d.y;
    for (const char* other : {"Buy Pick", "Sell", "Back To Mine", "Settings", "Upgrade Pick"})
      if (GameObject* g = f.Find(other)) EXPECT_FALSE(f.TopmostIs(f.Center(g), g)) << other << " is covered";
    const int balance = f.Balance();
    f.Tap(mid);
    ASSERT_TRUE(f.RunUntil([&] { return game::CollectCoin::Instance && f.Find("WorldCompletedPanel") == nullptr &&
                                        game::CollectCoin::Instance->GetWorldId() == 1; },
                           2));
    f.Run(0.5);
    EXPECT_EQ(game::CollectCoin::Instance->GetLevel(), 1);
    EXPECT_EQ(f.TimeScale(), 1.f) << "the new world runs";
    EXPECT_GE(f.Balance(), balance) << "the coins stay";
    KeyValueStore* store = f.engine().store();
    EXPECT_EQ(store->GetInt("Slot_2", -1), -1) << "the board does not carry over";
    EXPECT_EQ(store->GetInt("Slot_6", -1), 5) << "the new world starts with the first pick in the pipe";
    EXPECT_EQ(store->GetInt("LvlItem", 0), 0);
    EXPECT_EQ(store->GetInt("World_0", 0), 0);
    EXPECT_TRUE(f.engine().scenes.lastSceneCheck().empty());
  }
}
