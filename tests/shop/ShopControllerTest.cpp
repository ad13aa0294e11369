// The shop on the bottom panel, driven by taps: prices and their colours, the ticket offers,
// upgrades and what they change elsewhere, buying picks and the pick-level upgrade.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/AnalyticsEvents.h"
#include "base/ShopPrice.h"
#include "base/StoredKeys.h"
#include "base/UiKit.h"
#include "economy/ResourceStorage.h"
#include "mine/CameraController.h"
#include "mine/TileController.h"
#include "picks/PicksWorld.h"
#include "picks/SpawnerController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shop/ShopBuilder.h"
#include "shop/ShopController.h"
#include "shop/ShopItem.h"
#include "shop/ShopUpgrades.h"

namespace {

using game::ShopController;
using game::ShopItem;
using game::Tags;
namespace keys = game::keys;

// Each number is both the cell's place in the shop and the row in ShopUpgrades(), so the two
// orders must agree.
constexpr int kCapacity = 0, kSpeed = 1, kZone = 2;

// Sets up a stored game, builds the world and the shop on top of it, then drives the shop by taps.
// Money is counted in hundredths: a balance or price of 75 is shown as "0.75", and 500 as "5".
class ShopTest : public ::testing::Test {
 protected:
  /// Stores `keys` (past the tutorial unless given), builds the board, the pipes and the shop.
  void Start(std::vector<std::pair<std::string_view, int>> keys = {}, std::map<int, int> cells = {}) {
    // Written first, so a Tutorial entry passed by the caller overrides it. The parameter `keys`
    // doesn't hide the namespace here, because a name before `::` is looked up among namespaces
    // and types only.
    w.store.SetInt(keys::Tutorial.name, 1);
    for (auto& [k, v] : keys) w.store.SetInt(k, v);
    // Maps a cell's index to the level of the pick in it. Cells left out get no key.
    for (auto [cell, item] : cells) w.store.SetInt(KeyName(keys::Slot, cell), item);
    // The saved keys must be in place by now, and the shop comes after the pipes because BuildShop
    // takes their spawners.
    w.BuildPipesAndBoard();
    w.Build([&](platform::Scene& s) {
      platform::GameObject* bottom = game::ui::Element(s, "Bottom Panel", &w.canvas->gameObject()->transform,
                                                       {0, 0}, {1, 0}, {0.5f, 0}, {0, -12}, {24, 732});
      // The storage and the tiles stand in the scene so that the capacity and zone upgrades have
      // something to change.
      storage = s.CreateGameObject("Storage")->AddComponent<game::ResourceStorage>();
      tiles = s.CreateGameObject("Tiles")->AddComponent<game::TileController>();
      parts = game::BuildShop(s, &bottom->transform, w.pipes.spawners);
    });
    w.Step(2);
  }
  ShopController& shop() { return *parts.shop; }
  ShopItem& cell(int i) { return *parts.cells[static_cast<size_t>(i)]; }
  std::string Price(int i) { return cell(i).priceText->text(); }
  platform::Color PriceColor(int i) { return cell(i).priceText->color; }
  // Looks at the object's own flag, not at its parents, and counts an empty reference as not
  // shown.
  bool Shown(const platform::Ref<platform::GameObject>& g) { return g && g->activeSelf(); }
  void TapCell(int i) { w.Tap(w.CenterOf(cell(i).gameObject())); }
  void TapBuy() { w.Tap(w.CenterOf(parts.buyPick->gameObject())); }
  void TapUpgradePick() { w.Tap(w.CenterOf(parts.upgradePick->gameObject())); }
  std::string BuyText() { return shop().btnBuyItemPrice->text(); }
  int Balance() { return w.balance->balance; }
  // Held gives a negative number for an empty cell, since level 0 is a real pick. Each comparison
  // adds 1 or 0 over the six cells.
  int BoardItems() {
    int n = 0;
    for (int i = 0; i < 6; ++i) n += w.Held(i) >= 0;
    return n;
  }

  testsupport::PicksWorld w;
  // Filled in by Start, so the helpers above may be used only after it has run.
  game::ShopParts parts;
  game::ResourceStorage* storage = nullptr;
  game::TileController* tiles = nullptr;
};

// With nothing stored the balance is 50: short of 75, 100 and 500 for the upgrades, but enough for
// a pick at 25. The level text counts from 1, so stored level 0 reads "1".
TEST_F(ShopTest, NewPlayerSeesRedUpgradesAndAnAffordablePick) {
  Start();
  ASSERT_EQ(Balance(), 50);
  EXPECT_EQ(Price(kCapacity), "0.75");
  EXPECT_EQ(PriceColor(kCapacity), shop().colorNotAffordable);
  EXPECT_EQ(cell(kCapacity).levelText->text(), "1");
  EXPECT_EQ(Price(kSpeed), "1");
  EXPECT_EQ(Price(kZone), "5");
  EXPECT_TRUE(Shown(cell(kCapacity).panelBuy));
  EXPECT_FALSE(Shown(cell(kCapacity).panelReward));
  EXPECT_EQ(BuyText(), "Buy item 0.25");
  EXPECT_TRUE(parts.buyPick->interactable);
  EXPECT_TRUE(Shown(shop().btnBuyItemIconCoin));
}

// World 3 falls back to index 1, where these prices are three times the first world's: 75 becomes
// 225, 100 becomes 300 and 500 becomes 1500. The balance of 300 equals the speed price exactly, so
// an equal balance must count as affordable.
TEST_F(ShopTest, LaterWorldsUseTheirOwnPrices) {
  Start({{keys::World.name, 3}, {keys::Balance.name, 300}});
  EXPECT_EQ(shop().worldId, 1) << "clamped";
  EXPECT_EQ(Price(kCapacity), "2.25");
  EXPECT_EQ(PriceColor(kCapacity), shop().colorAffordable);
  EXPECT_EQ(Price(kSpeed), "3");
  EXPECT_EQ(PriceColor(kSpeed), shop().colorAffordable);
  EXPECT_EQ(Price(kZone), "15");
  EXPECT_EQ(PriceColor(kZone), shop().colorNotAffordable);
  EXPECT_EQ(BuyText(), "Buy item 0.75");
}

// 50 plus 25 meets the capacity price of 75 exactly and is still short of the speed price of 100.
// One colour changes and the other must not.
TEST_F(ShopTest, ColoursFollowTheBalanceWithoutBeingAsked) {
  Start();
  ASSERT_EQ(PriceColor(kCapacity), shop().colorNotAffordable);
  w.balance->Add(25);  // 0.75: money from a sale pays in without telling the shop
  w.Step();
  EXPECT_EQ(PriceColor(kCapacity), shop().colorAffordable);
  EXPECT_EQ(PriceColor(kSpeed), shop().colorNotAffordable);
}

// The payment lands in the same step but after the updates. A shop that compared prices only in
// its update would show red for one more frame.
TEST_F(ShopTest, APrizePaidAfterTheFramesUpdatesShowsBeforeTheFrameIsDrawn) {
  Start();
  ASSERT_EQ(PriceColor(kCapacity), shop().colorNotAffordable);
  // A delayed call runs after every component's update, as a panel's prize or a coin flight does.
  w.engine.scheduler.Delay(0.f, [this] { w.balance->Add(25); }, nullptr, true);
  w.Step();
  EXPECT_EQ(PriceColor(kCapacity), shop().colorAffordable) << "the frame shows the price it can pay";
}

TEST(ShopUpgradesTest, EveryRowHasItsOwnCounterPricesAndAStoredLevelUpToTheLastCell) {
  // Starts with the counter for picks paid by ad, so an upgrade sharing that number fails as well
  // as two upgrades sharing one.
  std::set<int> counters = {game::analytics::kPickByAd};
  for (const game::ShopUpgrade& u : game::ShopUpgrades()) {
    SCOPED_TRACE(u.name);
    EXPECT_TRUE(counters.insert(u.analyticsByAd).second) << "an ad-paid purchase counts apart from every other";
    // The range is asserted before the category is used as an index, so a bad row ends the test
    // instead of reading outside the prices.
    ASSERT_GE(u.category, 0);
    ASSERT_LT(static_cast<size_t>(u.category), game::ShopPrice::upgradePrices.size());
    EXPECT_FALSE(game::ShopPrice::upgradePrices[static_cast<size_t>(u.category)].first.empty());
    ASSERT_NE(u.level, nullptr);
    EXPECT_EQ(u.level->max, ShopController::kMaxLevel) << "a save holds every level the cell can reach";
    EXPECT_NE(u.apply, nullptr);
  }
}

// `price` and `balance` are in hundredths, as in the shop. `level` is the stored level, counted
// from 0.
struct OfferCase {
  const char* name;
  int category, level, price, balance;
  bool offered;
};

class ShopOfferTest : public ::testing::TestWithParam<OfferCase> {};

// IsOffered takes all it needs as arguments, so the rule is checked without building a scene.
TEST_P(ShopOfferTest, TicketOrAdOfferRule) {
  const OfferCase& c = GetParam();
  EXPECT_EQ(ShopController::IsOffered(game::ShopUpgrades()[static_cast<size_t>(c.category)], c.level, c.price, c.balance),
            c.offered);
}

// Capacity and speed are refused at level 0 and offered at the higher levels here, even with
// nothing in hand. The zone instead asks for 70% of its price: 1400 of 2000. For 75 that is 52.5,
// and the tie rounds to the even 52, so 52 is enough and 51 is not.
INSTANTIATE_TEST_SUITE_P(Cases, ShopOfferTest,
                         ::testing::Values(OfferCase{"CapacityAtLevel0", kCapacity, 0, 75, 0, false},
                                           OfferCase{"CapacityAtLevel1", kCapacity, 1, 100, 0, true},
                                           OfferCase{"SpeedAtLevel0", kSpeed, 0, 100, 99, false},
                                           OfferCase{"SpeedAtLevel3", kSpeed, 3, 250, 0, true},
                                           OfferCase{"ZoneBelow70Percent", kZone, 5, 2000, 1399, false},
                                           OfferCase{"ZoneAt70Percent", kZone, 5, 2000, 1400, true},
                                           OfferCase{"ZoneTieRoundsToEven", kZone, 0, 75, 52, true},
                                           OfferCase{"ZoneTieRoundsDown", kZone, 0, 75, 51, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Capacity at level 1 is offered even at balance 0, so its price stays green although money can't
// pay it. A ticket is shown ahead of an ad, and the ad panel takes over once the last ticket is
// gone.
TEST_F(ShopTest, AnOfferedCellShowsTicketOrAdAndKeepsItsPriceGreen) {
  Start({{keys::Capacity.name, 1}, {keys::Balance.name, 0}, {keys::BalanceTickets.name, 1}});
  EXPECT_TRUE(Shown(cell(kCapacity).panelTicket));
  EXPECT_FALSE(Shown(cell(kCapacity).panelBuy));
  EXPECT_FALSE(Shown(cell(kCapacity).panelReward));
  EXPECT_EQ(PriceColor(kCapacity), shop().colorAffordable);
  EXPECT_EQ(PriceColor(kSpeed), shop().colorNotAffordable) << "speed at level 0 is not offered";

  w.balance->SubtractTicket();
  w.Step();
  EXPECT_TRUE(Shown(cell(kCapacity).panelReward));
  EXPECT_FALSE(Shown(cell(kCapacity).panelTicket));
}

// The upgrade from level 1 costs 100 and the balance is 10, so money can't pay. The ticket covers
// the whole price and the 10 stays untouched.
TEST_F(ShopTest, TicketPaysForAnUnaffordableOfferedUpgrade) {
  Start({{keys::Capacity.name, 1}, {keys::Balance.name, 10}, {keys::BalanceTickets.name, 1}});
  TapCell(kCapacity);
  EXPECT_EQ(cell(kCapacity).level, 2);
  EXPECT_EQ(Balance(), 10) << "paid with the ticket";
  EXPECT_EQ(w.balance->balanceTickets, 0);
  EXPECT_EQ(storage->maxCapacity, game::ShopPrice::GetCapacityByLevel(2));
}

// The same offer as with a ticket, but showRewarded is not set either. The tap has no way to pay,
// so level and key keep their value of 1.
TEST_F(ShopTest, WithoutTicketOrAdServiceAnOfferBuysNothing) {
  Start({{keys::Capacity.name, 1}, {keys::Balance.name, 10}});
  TapCell(kCapacity);
  EXPECT_EQ(cell(kCapacity).level, 1);
  EXPECT_EQ(w.store.GetInt(keys::Capacity.name, 0), 1);
}

TEST_F(ShopTest, AnAdThatPaysOutUpgradesAndReportsIt) {
  Start({{keys::Speed.name, 2}, {keys::Balance.name, 10}});
  std::vector<std::pair<int, int>> events;
  bool result = false;
  // Answers at once with whatever `result` holds at the time of the tap. It is captured by
  // reference, so one callback plays both the ad closed early and the ad watched to the end.
  shop().showRewarded = [&](std::function<void(bool)> done) { done(result); };
  shop().analyticsCustomEvent = [&](int id, int value) { events.emplace_back(id, value); };
  TapCell(kSpeed);
  EXPECT_EQ(cell(kSpeed).level, 2) << "an ad closed early pays nothing";
  result = true;
  TapCell(kSpeed);
  EXPECT_EQ(cell(kSpeed).level, 3);
  EXPECT_EQ(Balance(), 10);
  // Two taps but a single event: the ad that paid nothing must not be reported.
  EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{8, 1}}));
}

// Buys each upgrade once and follows it to the key, the cell and the component it changes. The
// three prices 75, 100 and 500 leave 9325 of the 10000.
TEST_F(ShopTest, UpgradesPayWriteTheirKeysAndReachTheirParts) {
  Start({{keys::Balance.name, 10000}});
  TapCell(kCapacity);
  EXPECT_EQ(Balance(), 10000 - 75);
  EXPECT_EQ(w.store.GetInt(keys::Capacity.name, 0), 1);
  EXPECT_EQ(storage->maxCapacity, game::ShopPrice::GetCapacityByLevel(1));
  EXPECT_EQ(cell(kCapacity).levelText->text(), "2");
  EXPECT_EQ(Price(kCapacity), "1");

  TapCell(kSpeed);
  EXPECT_EQ(w.store.GetInt(keys::Speed.name, 0), 1);
  for (game::SpawnerController* s : w.pipes.spawners) {
    EXPECT_EQ(s->lvlSpeed, 1);
    EXPECT_FLOAT_EQ(s->speedSpawn, game::ShopPrice::GetSpeedSpawnByLevel(1));
  }

  // The camera controller is added only now, and the step lets it start before the zone upgrade
  // has to reach it. The two upgrades above run without one.
  auto* camera = platform::Camera::main()->gameObject()->AddComponent<game::CameraController>();
  w.Step();
  TapCell(kZone);
  EXPECT_EQ(w.store.GetInt(keys::ExpandZone.name, 0), 1);
  EXPECT_EQ(tiles->expandZoneLvl, 1);
  EXPECT_EQ(camera->lvlExpandZone, 1) << "the zone upgrade glides the camera";
  EXPECT_EQ(Balance(), 10000 - 75 - 100 - 500);
}

// 74 is one short of 75, and capacity at level 0 is not offered, so no other payment steps in.
// Reading the key with a fallback of -7 shows it was never written, not even with its old value.
TEST_F(ShopTest, UnaffordableUpgradeChangesNothing) {
  Start({{keys::Balance.name, 74}});
  TapCell(kCapacity);
  EXPECT_EQ(cell(kCapacity).level, 0);
  EXPECT_EQ(Balance(), 74);
  EXPECT_EQ(w.store.GetInt(keys::Capacity.name, -7), -7) << "nothing written";
}

// Stored level 19 reads "20" because the text counts from 1. After the last upgrade the level is
// 20 and the text stays at "20" instead of moving to "21".
TEST_F(ShopTest, UpgradesStopAtLevelTwenty) {
  Start({{keys::Capacity.name, 19}, {keys::Balance.name, 100000}});
  EXPECT_EQ(cell(kCapacity).levelText->text(), "20");
  EXPECT_EQ(Price(kCapacity), "20");
  TapCell(kCapacity);
  EXPECT_EQ(cell(kCapacity).level, 20);
  EXPECT_EQ(Price(kCapacity), "Max");
  EXPECT_EQ(cell(kCapacity).levelText->text(), "20");
  EXPECT_FALSE(cell(kCapacity).btnBuy->interactable);
  const int after = Balance();
  // Calls the shop directly, because a tap on the disabled button wouldn't reach this check.
  shop().BuyItem(kCapacity, true);
  EXPECT_EQ(cell(kCapacity).level, 20) << "not even a rewarded call passes the top";
  EXPECT_EQ(Balance(), after);
}

// The first pick costs 25 of the 50. The counter then moves to 1 and the price to 30, which the
// remaining 25 can't pay, so the button goes off after one purchase.
TEST_F(ShopTest, BuyingAPickPaysPlacesItAndRaisesTheCounter) {
  Start();
  TapBuy();
  EXPECT_EQ(Balance(), 25);
  EXPECT_EQ(w.store.GetInt(keys::LvlItem.name, 0), 1);
  EXPECT_EQ(shop().lvlBuyItem, 1);
  EXPECT_EQ(BoardItems(), 1);
  EXPECT_EQ(BuyText(), "Buy item 0.3");
  EXPECT_FALSE(parts.buyPick->interactable) << "0.25 left, and the first five are paid with money only";
}

// Money is plentiful, so the full board is the only thing that stops the purchase. The direct call
// goes round the disabled button. After the merge the price is still 0.25, since merging doesn't
// move the purchase counter.
TEST_F(ShopTest, AFullBoardDisablesTheBuyButtonAndBuysNothing) {
  Start({{keys::Balance.name, 1000}}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}});
  EXPECT_EQ(BuyText(), "No slots available");
  EXPECT_FALSE(parts.buyPick->interactable);
  EXPECT_FALSE(Shown(shop().btnBuyItemIconCoin));
  shop().BuyPickItem(false);
  EXPECT_EQ(Balance(), 1000);
  EXPECT_EQ(shop().lvlBuyItem, 0);

  w.DragCell(0, 1);  // a merge frees a cell
  EXPECT_EQ(BuyText(), "Buy item 0.25");
  EXPECT_TRUE(parts.buyPick->interactable);
}

TEST_F(ShopTest, TheSixthPickCanBePaidWithATicket) {
  // The fifth pick was the special one, so the schedule stands at 6 and the sixth is ordinary.
  Start({{keys::LvlItem.name, 5}, {keys::ProbabilityItemLevel.name, 6}, {keys::Balance.name, 0}, {keys::BalanceTickets.name, 1}});
  EXPECT_TRUE(parts.buyPick->interactable);
  EXPECT_TRUE(Shown(shop().btnBuyItemTicketBlock));
  EXPECT_FALSE(Shown(shop().btnBuyItemBlockPrice));
  TapBuy();
  EXPECT_EQ(w.balance->balanceTickets, 0);
  EXPECT_EQ(Balance(), 0);
  EXPECT_EQ(w.store.GetInt(keys::LvlItem.name, 0), 6);
  EXPECT_EQ(BoardItems(), 1);
  // The ad icon is shown even though no ad service is set, while the button stays off: the look of
  // the offer and the means to pay are decided separately.
  EXPECT_FALSE(parts.buyPick->interactable) << "no ticket left and no ad service";
  EXPECT_TRUE(Shown(shop().btnBuyItemRewardIcon));
}

// A counter of 4 means the next pick is the fifth, the last one that takes money only. The three
// tickets must neither enable the button nor be spent by a direct call.
TEST_F(ShopTest, TheFirstFivePicksArePaidWithMoneyOnly) {
  Start({{keys::LvlItem.name, 4}, {keys::Balance.name, 0}, {keys::BalanceTickets.name, 3}});
  EXPECT_FALSE(parts.buyPick->interactable);
  shop().BuyPickItem(false);
  EXPECT_EQ(w.balance->balanceTickets, 3);
  EXPECT_EQ(BoardItems(), 0);
}

// While the level is too low, the requirement takes the place of the price and the coin icon is
// hidden, however much money there is.
TEST_F(ShopTest, PickLevelUpgradeWaitsForTheRequiredLevel) {
  Start({{keys::Level.name, 4}, {keys::Balance.name, 100000}});
  EXPECT_EQ(shop().priceUpdateItemText->text(), "Lvl 5 Required");
  EXPECT_FALSE(parts.upgradePick->interactable);
  EXPECT_FALSE(Shown(shop().btnUpdateItemIconCoin));

  int level = 4;
  // The shop asks this function for the level as it steps. `level` is captured by reference, so
  // changing it below is seen without telling the shop.
  shop().collectCoinLevel = [&] { return level; };
  level = 5;  // the collector moves on
  w.Step();
  EXPECT_EQ(shop().currentLvl, 5);
  EXPECT_EQ(shop().priceUpdateItemText->text(), "5");
  EXPECT_TRUE(parts.upgradePick->interactable);
}

// The upgrade costs exactly the 500 in hand and moves the counter to 1. Board picks below that are
// raised to it, so the two at level 0 become 1 while the one at 3 keeps its level.
TEST_F(ShopTest, PickLevelUpgradeRaisesNewAndBoardPicks) {
  Start({{keys::Level.name, 5}, {keys::Balance.name, 500}}, {{0, 0}, {2, 0}, {4, 3}});
  TapUpgradePick();
  EXPECT_EQ(Balance(), 0);
  EXPECT_EQ(w.store.GetInt(keys::LvlUpdateItem.name, 0), 1);
  EXPECT_EQ(w.board.board->lvlUpdateItem, 1);
  EXPECT_EQ(w.Held(0), 1);
  EXPECT_EQ(w.Held(2), 1);
  EXPECT_EQ(w.Held(4), 3);
  EXPECT_EQ(shop().priceUpdateItemText->text(), "Lvl 10 Required");
  shop().BuyUpdateItem(true);
  EXPECT_EQ(shop().lvlUpdateItem, 1) << "a rewarded call still needs the level";
}

// The balance is one short of 500. Passing true doesn't waive this price, unlike a cell's upgrade,
// which an ad can pay for in full.
TEST_F(ShopTest, PickLevelUpgradeIsPaidEvenWhenRewarded) {
  Start({{keys::Level.name, 5}, {keys::Balance.name, 499}});
  EXPECT_FALSE(parts.upgradePick->interactable);
  shop().BuyUpdateItem(true);
  EXPECT_EQ(shop().lvlUpdateItem, 0);
}

// `counter` is the number of pick-level upgrades already bought, as stored. `text` is what the
// button should then show.
struct MaxCase {
  const char* name;
  int world, counter;
  const char* text;
};

class ShopPickLevelMaxTest : public ShopTest, public ::testing::WithParamInterface<MaxCase> {};

// Level 50 and a very large balance meet every other condition, so reaching the world's end is the
// one thing that can turn the button off.
TEST_P(ShopPickLevelMaxTest, EndsAtTheWorldsLastUpgrade) {
  const MaxCase& c = GetParam();
  Start({{keys::World.name, c.world},
         {keys::LvlUpdateItem.name, c.counter},
         {keys::Level.name, 50},
         {keys::Balance.name, 1000000}});
  EXPECT_EQ(shop().priceUpdateItemText->text(), c.text);
  EXPECT_EQ(parts.upgradePick->interactable, std::string(c.text) != "Max");
}

// The end depends on the world: a counter of 5 is finished in world 0 but still buys for 1500 in
// world 1, which ends at 12. The row before the first end, counter 4, still shows its price of
// 5000 as "50".
INSTANTIATE_TEST_SUITE_P(Cases, ShopPickLevelMaxTest,
                         ::testing::Values(MaxCase{"FirstWorldLast", 0, 4, "50"},
                                           MaxCase{"FirstWorldDone", 0, 5, "Max"},
                                           MaxCase{"LaterWorldFirst", 1, 5, "15"},
                                           MaxCase{"LaterWorldDone", 1, 12, "Max"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
