// The collector: pays money into the balance, the level and the world; completes levels and
// worlds; the return to the mine after a sale; the sell block's decoration.

#include <gtest/gtest.h>

#include <set>

#include "balance/BalanceController.h"
#include "base/MoneyText.h"
#include "base/ShopPrice.h"
#include "base/StoredKeys.h"
#include "economy/EconomyFixture.h"
#include "economy/EconomyLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "sell/CollectCoin.h"

namespace game::testing {
namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

// Puts a collector with its labels, panels and callbacks into the economy scene and records what
// it reports. Tests either let money fall onto it or hand a body straight to its trigger handler.
class CollectorTest : public EconomyFixture {
 protected:
  /// Stores `keys` first, then builds the economy, the balance and a collector with every label
  /// and panel, and starts them.
  void BuildCollector(std::vector<std::pair<std::string, int>> keys = {}, bool withBalance = true) {
    // The store is filled first, because the scene is built for the stored world and the collector
    // reads its level and progress when it starts.
    for (auto& [k, v] : keys) store.SetInt(k, v);
    BuildEconomyScene(store.GetInt(keys::World.name, 0));
    GameObject* g = MakeBox(Vector2(0.f, kCollectorY), Vector2(8.f, 1.f), "Collector", true);
    g->layer = platform::LayerMask::NameToLayer(layout::kMoneySensorLayer);
    // The layer was changed after the collider was made, so the collider has to take up the new
    // one before money can meet it.
    g->GetComponent<platform::Collider2D>()->RefreshFilter();
    Build([&](platform::Scene& s) {
      // Without a balance the pointer stays null, which one test uses to see what the collector
      // does on its own.
      if (withBalance) balance = s.CreateGameObject("Balance")->AddComponent<BalanceController>();
      auto label = [&](const char* name) {
        GameObject* t = s.CreateGameObject(name, canvas->transform());
        t->AddComponent<platform::RectTransform>();
        return t->AddComponent<platform::Text>();
      };
      collector = g->AddComponent<CollectCoin>();
      collector->levelText = label("Level");
      collector->prizeMoneyText = label("Prize");
      collector->progressText = label("Progress");
      collector->progressWorldTitleText = label("WorldTitle");
      collector->progressWorldText = label("WorldProgress");
      GameObject* fill = s.CreateGameObject("Fill", canvas->transform());
      fill->AddComponent<platform::RectTransform>();
      collector->progressImg = fill->AddComponent<platform::Image>();
      GameObject* slider = s.CreateGameObject("WorldSlider", canvas->transform());
      slider->AddComponent<platform::RectTransform>();
      collector->progressWorldSlider = slider->AddComponent<platform::Slider>();
      // Fills four members through their addresses. The comparison is between addresses as well,
      // so only the usual header starts out active, and a panel found active later was opened by
      // the collector.
      for (GameObject** panel : {&levelPanel, &worldPanel, &header, &headerNew}) {
        *panel = s.CreateGameObject("Panel");
        (*panel)->SetActive(panel == &header);
      }
      collector->panelLevelCompleted = levelPanel;
      collector->panelWorldCompleted = worldPanel;
      collector->panelWorldCompletedHeader = header;
      collector->panelWorldCompletedHeaderNew = headerNew;
      decoration = s.CreateGameObject("SellBlock");
      collector->parentLvlSpawnTemplate = decoration;
      // Each template only renames the object it is given, so the name tells which list and which
      // index were used. The index is captured by value because the templates run long after the
      // loop.
      for (int i = 0; i < 20; ++i) {
        collector->listTemplatesLvl.push_back(
            [i](GameObject& root) { root.name = "Block" + std::to_string(i); });
        collector->listTemplatesLvlWorld2.push_back(
            [i](GameObject& root) { root.name = "World2Block" + std::to_string(i); });
      }
      collector->onLevelCompleted = [this](int prize) { prizes.push_back(prize); };
      collector->onWorldCompleted = [this] { ++worldsCompleted; };
      hub->cameraScrollUp = [this] { ++moveUps; };  // the hub took the view up
      collector->analyticsGameStarted = [this](int n) { started.push_back(n); };
      collector->analyticsCustomEvent = [this](int id, int value) { customEvents.emplace_back(id, value); };
    });
    // The first frame starts the components, so the bars and the first callbacks are ready when
    // this returns.
    Step();
  }

  /// A counted money body of `tag` (as the sale makes them), handed to the collector.
  GameObject* Pay(std::string_view tag) {
    GameObject* m = MoneyBody(tag);
    // Calls the handler directly, without physics, so the payment is finished when Pay returns and
    // needs no frames.
    collector->OnTriggerEnter2D(m->GetComponent<platform::Collider2D>());
    return m;
  }
  GameObject* MoneyBody(std::string_view tag, float y = 0.f) {
    // The body comes from the spawner, not from a bare object, so it is counted as money on its
    // way and can go back to the pool.
    GameObject* m = Taken([&] { eco.spawner->MultiplerMoney(Vector3(0.f, y, 0.f), 0.5f, "Dirt_Ore", tag); });
    // Starts the body at rest, so whatever speed it was spawned with does not carry it away.
    Rb(m)->SetVelocity(Vector2());
    return m;
  }
  std::vector<std::string> DecorationNames() const {
    std::vector<std::string> out;
    for (platform::Transform* c : decoration->transform.children()) out.push_back(c->gameObject->name);
    return out;
  }
  static std::string Text(const platform::Ref<platform::Text>& t) { return t->text(); }

  // Far below the bodies made at height 0, so these do not drop onto the collector while a test
  // hands over others.
  static constexpr float kCollectorY = -50.f;
  BalanceController* balance = nullptr;
  CollectCoin* collector = nullptr;
  GameObject* levelPanel = nullptr;
  GameObject* worldPanel = nullptr;
  GameObject* header = nullptr;
  GameObject* headerNew = nullptr;
  GameObject* decoration = nullptr;
  std::vector<int> prizes, started;
  std::vector<std::pair<int, int>> customEvents;
  int worldsCompleted = 0, moveUps = 0;
};

TEST_F(CollectorTest, FallingMoneyIsPaidIntoTheBalanceTheLevelAndTheWorld) {
  BuildCollector();
  const int before = balance->balance;
  // Two units above the collector: this body falls and goes through the real collision, unlike
  // those given to Pay.
  GameObject* coin = MoneyBody(Tags::Money75, kCollectorY + 2.f);
  StepSeconds(1.5);
  EXPECT_FALSE(coin->activeSelf()) << "back in the pool";
  EXPECT_EQ(balance->balance, before + 75);
  EXPECT_EQ(collector->valueProgress, 75);
  EXPECT_EQ(collector->progressWorld, 75);
  EXPECT_EQ(store.GetInt(keys::LevelProgress.name, -1), 75);
  EXPECT_EQ(store.GetInt(KeyName(keys::WorldProgress, 0), -1), 75);
  EXPECT_EQ(eco.spawner->countSellMoney, 0);
  const int target = ShopPrice::GetLvlProgress(1, 0);
  // Texts show money in hundreds, so 75 reads "0.75", and the first world's goal of 100000 reads
  // "1000".
  EXPECT_EQ(Text(collector->progressText), "0.75/" + MoneyToK(target));
  EXPECT_FLOAT_EQ(collector->progressImg->fillAmount, 75.f / static_cast<float>(target));
  EXPECT_FLOAT_EQ(collector->progressWorldSlider->value(), 75.f / 100000.f);
  EXPECT_EQ(Text(collector->progressWorldText), "0.75 / 1000");
}

TEST_F(CollectorTest, StartReadsTheStoreAndWritesTheBars) {
  // World ids count from 0, so id 1 is titled "World 2" and keeps its progress under "World_1".
  // Its 2500 of 300000 reads "25 / 3000", and level 7 takes the template at index 7 of the second
  // world's list.
  BuildCollector({{"World", 1}, {"Level", 7}, {"LevelProgress", 120}, {"World_1", 2500}});
  EXPECT_EQ(collector->GetLevel(), 7);
  EXPECT_EQ(collector->GetWorldId(), 1);
  EXPECT_EQ(collector->maxProgress, ShopPrice::GetLvlProgress(7, 1));
  EXPECT_EQ(collector->maxProgressWorld, 300000);
  EXPECT_EQ(Text(collector->levelText), "Level 7");
  EXPECT_EQ(Text(collector->prizeMoneyText), MoneyToK(ShopPrice::GetLvlPrize(7, 1)));
  EXPECT_EQ(Text(collector->progressWorldTitleText), "World 2");
  EXPECT_EQ(Text(collector->progressWorldText), "25 / 3000");
  EXPECT_EQ(DecorationNames(), std::vector<std::string>{"World2Block7"});
}

struct StartedCase {
  int world, level, expected;
};
class CollectorStartedTest : public CollectorTest, public ::testing::WithParamInterface<StartedCase> {};

TEST_P(CollectorStartedTest, GameStartedCarriesTheLevelPlusAHundredInTheSecondWorld) {
  const StartedCase c = GetParam();
  BuildCollector({{"World", c.world}, {"Level", c.level}});
  EXPECT_EQ(started, std::vector<int>{c.expected});
  // One short of the target, so a coin of 2 completes the level and the next start is reported.
  collector->valueProgress = collector->maxProgress - 1;
  Pay(Tags::Money2);
  EXPECT_EQ(started, (std::vector<int>{c.expected, c.expected + 1})) << "again for the next level";
}

// The names are chosen by position, so the order of the values has to match them.
INSTANTIATE_TEST_SUITE_P(Worlds, CollectorStartedTest,
                         ::testing::Values(StartedCase{0, 7, 7}, StartedCase{1, 7, 107}),
                         [](const auto& info) { return info.index == 0 ? "FirstWorld" : "SecondWorld"; });

TEST_F(CollectorTest, ReachingTheTargetCompletesTheLevelAndDropsTheSurplus) {
  const int target = ShopPrice::GetLvlProgress(1, 0);
  // Ten short of the target and paid 25: 10 complete the level and the other 15 do not count
  // towards the next one. The world's progress has no such cut and takes the full 25.
  BuildCollector({{"LevelProgress", target - 10}});
  Pay(Tags::Money25);
  EXPECT_EQ(collector->level, 2);
  EXPECT_EQ(collector->valueProgress, 0) << "the 15 over the target are dropped";
  EXPECT_EQ(collector->maxProgress, ShopPrice::GetLvlProgress(2, 0));
  EXPECT_EQ(store.GetInt(keys::Level.name, -1), 2);
  EXPECT_EQ(store.GetInt(keys::LevelProgress.name, -1), 0);
  EXPECT_TRUE(levelPanel->activeSelf());
  EXPECT_FALSE(worldPanel->activeSelf());
  // The callback gets the prize of level 1, although the label already shows that of level 2 by
  // then.
  EXPECT_EQ(prizes, std::vector<int>{ShopPrice::GetLvlPrize(1, 0)}) << "the prize of the level just played";
  EXPECT_EQ(Text(collector->levelText), "Level 2");
  EXPECT_EQ(Text(collector->prizeMoneyText), MoneyToK(ShopPrice::GetLvlPrize(2, 0)));
  EXPECT_EQ(collector->progressWorld, 25) << "the world keeps all of it";
}

TEST_F(CollectorTest, OneBodyCanCompleteTheLevelAndTheWorldThenMoneyIsIgnored) {
  const int target = ShopPrice::GetLvlProgress(3, 0);
  // Level and world both stand one short, so a single coin of 10 completes the two at once. The
  // other keys hold values different from what the reset writes, which makes each reset visible.
  BuildCollector({{"Level", 3},
                  {"LevelProgress", target - 1},
                  {"World_0", 100000 - 1},
                  {"Balance", 5000},
                  {"BalanceTickets", 4},
                  {"LvlItem", 6},
                  {"LvlUpdateItem", 9},
                  {"Capacity", 4},
                  {"Speed", 3},
                  {"ExpandZone", 7},
                  {"SlotSpawn_1", 1},
                  {"PackMoneyLevel", 2},
                  {"ProbabilityItemLevel", 8}});
  // Stored separately, since BuildCollector takes only integers, and before the payment that has
  // to clear it.
  store.SetString(keys::SaveDestroyTiles.name, "{\"Items\":[1]}");
  Pay(Tags::Money10);
  EXPECT_TRUE(levelPanel->activeSelf());
  EXPECT_TRUE(worldPanel->activeSelf());
  EXPECT_TRUE(collector->isNextWorld);
  EXPECT_EQ(engine.time.timeScale, 0.f);
  EXPECT_EQ(collector->GetWorldId(), 1);
  EXPECT_EQ(worldsCompleted, 1);
  EXPECT_EQ(customEvents, (std::vector<std::pair<int, int>>{{20, 10}}));
  EXPECT_TRUE(header->activeSelf()) << "the usual header after the first world";
  EXPECT_FALSE(headerNew->activeSelf());

  // The fallbacks -1 and "x" tell a value that was written from a key that is missing. Not
  // everything goes to zero: LvlUpdateItem and ProbabilityItemLevel restart at 5, while the
  // balance keeps its 5000 plus the 10 just paid and the tickets stay.
  EXPECT_EQ(store.GetInt(keys::World.name, -1), 1);
  EXPECT_EQ(store.GetInt(KeyName(keys::WorldProgress, 0), -1), 0);
  EXPECT_EQ(store.GetInt(keys::Level.name, -1), 1);
  EXPECT_EQ(store.GetInt(keys::LevelProgress.name, -1), 0);
  EXPECT_EQ(store.GetInt(keys::LvlItem.name, -1), 0);
  EXPECT_EQ(store.GetInt(keys::LvlUpdateItem.name, -1), 5);
  EXPECT_EQ(store.GetInt(keys::Capacity.name, -1), 0);
  EXPECT_EQ(store.GetInt(keys::Speed.name, -1), 0);
  EXPECT_EQ(store.GetInt(keys::ExpandZone.name, -1), 0);
  EXPECT_EQ(store.GetString(keys::SaveDestroyTiles.name, "x"), "");
  // Only slot 1 was stored beforehand, yet all three must read 0, so the reset writes slots that
  // were never bought as well.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(store.GetInt(KeyName(keys::SlotSpawn, i), -1), 0);
  EXPECT_EQ(store.GetInt(keys::PackMoneyLevel.name, -1), 0);
  EXPECT_EQ(store.GetInt(keys::ProbabilityItemLevel.name, -1), 5);
  EXPECT_EQ(store.GetInt(keys::Balance.name, -1), 5010) << "the balance stays";
  EXPECT_EQ(store.GetInt(keys::BalanceTickets.name, -1), 4);

  const int paid = balance->balance;
  // Money can still arrive after the world is completed. It must not count, or it would go into
  // the progress of the world about to begin.
  GameObject* late = Pay(Tags::Money200);
  EXPECT_TRUE(late->activeSelf()) << "neither paid nor removed";
  EXPECT_EQ(balance->balance, paid);
  EXPECT_EQ(worldsCompleted, 1);
  engine.time.timeScale = 1.f;
}

TEST_F(CollectorTest, CompletingTheSecondWorldPlaysItAgainUnderTheNewHeader) {
  // Five short and paid exactly 5: reaching the goal is enough. The world id stays at 1, as there
  // is no third world to move to, and only its progress starts again.
  BuildCollector({{"World", 1}, {"World_1", 300000 - 5}});
  Pay(Tags::Money5);
  EXPECT_EQ(collector->GetWorldId(), 1);
  EXPECT_EQ(store.GetInt(keys::World.name, -1), 1);
  EXPECT_EQ(store.GetInt(KeyName(keys::WorldProgress, 1), -1), 0);
  EXPECT_FALSE(header->activeSelf());
  EXPECT_TRUE(headerNew->activeSelf());
  engine.time.timeScale = 1.f;
}

TEST_F(CollectorTest, OnlyMoneyTagsArePaidAndTheirValueIsTheNumberInTheTag) {
  EXPECT_EQ(CollectCoin::GetMoneyByTag(Tags::Money1), 1);
  EXPECT_EQ(CollectCoin::GetMoneyByTag(Tags::Money75), 75);
  EXPECT_EQ(CollectCoin::GetMoneyByTag(Tags::Money200), 200);
  // A tag without a number is worth 1, so the value alone cannot tell ore from money; the trigger
  // handler has to check the tag first.
  EXPECT_EQ(CollectCoin::GetMoneyByTag(Tags::Dirt), 1);
  BuildCollector();
  const int before = balance->balance;
  GameObject* ore = MoneyBody(Tags::Money10);
  // A money body with its tag changed, so the tag is the one thing that can make the collector
  // refuse it.
  ore->tag = std::string(Tags::Gold);
  collector->OnTriggerEnter2D(ore->GetComponent<platform::Collider2D>());
  EXPECT_TRUE(ore->activeSelf());
  EXPECT_EQ(balance->balance, before);
  EXPECT_EQ(collector->progressWorld, 0);
}

TEST_F(CollectorTest, WithoutABalanceOnlyTheWorldProgressGrows) {
  BuildCollector({}, /*withBalance=*/false);
  Pay(Tags::Money50);
  // The level's progress depends on the balance being there, while the world's does not.
  EXPECT_EQ(collector->valueProgress, 0);
  EXPECT_EQ(collector->progressWorld, 50);
}

TEST_F(CollectorTest, TheEndOfASaleSendsTheViewUpASecondLater) {
  BuildCollector();
  // The return upwards applies to a view that was moved down for the sale, so the test puts the
  // hub in that state.
  hub->isMoveDown = true;
  GameObject* a = MoneyBody(Tags::Money1);
  GameObject* b = MoneyBody(Tags::Money1);
  // A third body stays out. The return is started with two of the three paid, so it does not wait
  // for the very last coin.
  MoneyBody(Tags::Money1);
  collector->OnTriggerEnter2D(a->GetComponent<platform::Collider2D>());
  collector->OnTriggerEnter2D(b->GetComponent<platform::Collider2D>());
  // Stops the world, so the second can only pass on real time: nothing has happened after 0.9
  // seconds, and the view goes up by 1.1.
  engine.time.timeScale = 0.f;
  StepSeconds(0.9);
  EXPECT_EQ(moveUps, 0);
  StepSeconds(0.2);
  EXPECT_EQ(moveUps, 1) << "on real time";
  engine.time.timeScale = 1.f;

  // Ore left in the storage: no return.
  EconomyFixture::Enter(SpawnOreBody());
  Pay(Tags::Money1);
  StepSeconds(1.5);
  EXPECT_EQ(moveUps, 1);
}

TEST_F(CollectorTest, TheDecorationFollowsTheLevelOnlyWhenAskedAndSkipsTheEnds) {
  BuildCollector({{"Level", 3}});
  EXPECT_EQ(DecorationNames(), std::vector<std::string>{"Block3"});
  // The level has not changed, so the block built at the start must stay as it is.
  collector->UpdateLvlSellBlock();
  Step();
  EXPECT_EQ(DecorationNames(), std::vector<std::string>{"Block3"}) << "same level: not rebuilt";
  EXPECT_EQ(decoration->transform.children()[0]->localPosition.x, 0.f);

  collector->level = 4;
  collector->UpdateLvlSellBlock();
  Step();
  EXPECT_EQ(DecorationNames(), std::vector<std::string>{"Block4"});

  // Past the 20 templates a block is drawn at random from indexes 1 to 18. 200 draws give each of
  // the 18 about 11 turns on average, enough to see all of them and never the two ends.
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    // Alternates between 25 and 26, because asking again at the same level would not rebuild the
    // block and so would draw nothing.
    collector->level = 25 + (i % 2);
    collector->UpdateLvlSellBlock();
    Step();
    // Counted after a frame, so the replaced block must be gone by then and blocks cannot pile up.
    ASSERT_EQ(decoration->transform.children().size(), 1u);
    seen.insert(DecorationNames()[0]);
  }
  EXPECT_EQ(seen.count("Block0"), 0u);
  EXPECT_EQ(seen.count("Block19"), 0u);
  EXPECT_EQ(seen.count("Block1"), 1u);
  EXPECT_EQ(seen.count("Block18"), 1u);
  EXPECT_EQ(seen.size(), 18u);
}

}  // namespace
}  // namespace game::testing
