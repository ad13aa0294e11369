/*
 * Pins the game's price and progress tables through the lookup functions that read them. Rows pair
 * a call with its expected result, with levels below, inside and beyond each table. Further tests
 * cover an unknown category and the relation between first-world and later-world money. A
 * deliberate change to a table therefore has to be repeated in the rows here.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "base/ShopPrice.h"
#include "platform/core/Log.h"

namespace game {
namespace {

// The call is kept as text beside its result, so a failure names the lookup that went wrong.
struct IntCase {
  const char* call;
  int got;
  int expected;
};
struct FloatCase {
  const char* call;
  float got;
  float expected;
};
// Turns one call into three initialisers: its source text, its result and the expected value. The
// stringised text leaves out the ShopPrice:: prefix. Commas between the call's arguments do no
// harm, since they stand inside its parentheses.
#define CALL(expr, expected) \
  { #expr, ShopPrice::expr, expected }

// Levels are clamped to the table: -1 gives the first entry, and 31 and 32 both give 6200 for
// category 0. Worlds 1 and 2 share one price list. A negative world gives the first entry of the
// first world whatever the level, as with GetLvlPrize(37, -1), which is 100 and not 20000.
TEST(ShopPriceTest, MoneyAndCountLookups) {
  // The tables do not rise all the way. In category 2 the price drops from 25000 at level 23 to
  // 7000 at level 24, and capacity goes from 200 at level 27 to 180 at level 28. A lookup must
  // index by level and cannot search for a value as if the list were sorted.
  const IntCase cases[] = {
      // Shop upgrades: category, current level, world.
      CALL(GetShopPrice(0, 0, 0), 75),
      CALL(GetShopPrice(0, 0, 1), 225),
      CALL(GetShopPrice(0, 0, 2), 225),
      CALL(GetShopPrice(0, -1, 0), 75),
      CALL(GetShopPrice(0, 9, 0), 460),
      CALL(GetShopPrice(0, 31, 0), 6200),
      CALL(GetShopPrice(0, 32, 0), 6200),
      CALL(GetShopPrice(0, 10, 1), 1575),
      CALL(GetShopPrice(0, 19, 1), 6000),
      CALL(GetShopPrice(1, 0, 0), 100),
      CALL(GetShopPrice(1, 15, 0), 1880),
      CALL(GetShopPrice(1, 40, 0), 7200),
      CALL(GetShopPrice(1, -5, 1), 300),
      CALL(GetShopPrice(1, 10, 1), 2805),
      CALL(GetShopPrice(1, 27, 1), 21600),
      CALL(GetShopPrice(1, 0, -1), 100),
      CALL(GetShopPrice(2, 19, 0), 15000),
      CALL(GetShopPrice(2, 23, 0), 25000),
      CALL(GetShopPrice(2, 24, 0), 7000),
      CALL(GetShopPrice(2, 30, 0), 20000),
      CALL(GetShopPrice(2, 0, 1), 1500),
      CALL(GetShopPrice(2, 26, 1), 38700),
      CALL(GetShopPrice(2, 99, 1), 60000),
      // Picks by the number bought.
      CALL(GetPriceItems(-1, 0), 25),
      CALL(GetPriceItems(0, 0), 25),
      CALL(GetPriceItems(28, 0), 460),
      CALL(GetPriceItems(57, 0), 3260),
      CALL(GetPriceItems(65, 0), 5600),
      CALL(GetPriceItems(500, 0), 5600),
      CALL(GetPriceItems(0, 1), 75),
      CALL(GetPriceItems(57, 1), 9780),
      CALL(GetPriceItems(65, 1), 16800),
      CALL(GetPriceItems(1000, 1), 16800),
      CALL(GetPriceItems(-1, 1), 75),
      CALL(GetPriceItems(10, -1), 25),
      // Level prizes.
      CALL(GetLvlPrize(0, 0), 100),
      CALL(GetLvlPrize(18, 0), 3600),
      CALL(GetLvlPrize(34, 0), 14800),
      CALL(GetLvlPrize(37, 0), 20000),
      CALL(GetLvlPrize(100, 0), 20000),
      CALL(GetLvlPrize(18, 1), 10800),
      CALL(GetLvlPrize(36, 1), 58800),
      CALL(GetLvlPrize(37, 1), 60000),
      CALL(GetLvlPrize(5, -1), 100),
      CALL(GetLvlPrize(37, -1), 100),
      // Level targets.
      CALL(GetLvlProgress(0, 0), 250),
      CALL(GetLvlProgress(1, 0), 250),
      CALL(GetLvlProgress(16, 0), 10500),
      CALL(GetLvlProgress(32, 0), 30000),
      CALL(GetLvlProgress(0, 1), 1000),
      CALL(GetLvlProgress(2, 1), 1750),
      CALL(GetLvlProgress(3, 1), 2500),
      CALL(GetLvlProgress(4, 1), 3000),
      CALL(GetLvlProgress(16, 1), 31500),
      CALL(GetLvlProgress(1000, 1), 90000),
      CALL(GetLvlProgress(10, -2), 250),
      // Pick-level upgrade: one list for every world.
      CALL(GetPriceUpdateItem(0, 0), 500),
      CALL(GetPriceUpdateItem(4, 0), 5000),
      CALL(GetPriceUpdateItem(5, 0), 1500),
      CALL(GetPriceUpdateItem(5, 1), 1500),
      CALL(GetPriceUpdateItem(11, 1), 15000),
      CALL(GetPriceUpdateItem(14, 0), 45000),
      CALL(GetPriceUpdateItem(20, 1), 45000),
      CALL(GetPriceUpdateItem(-1, 1), 500),
      CALL(GetRequiredLvlUpdateItem(-1), 5),
      CALL(GetRequiredLvlUpdateItem(4), 17),
      CALL(GetRequiredLvlUpdateItem(5), 5),
      CALL(GetRequiredLvlUpdateItem(11), 25),
      CALL(GetRequiredLvlUpdateItem(14), 35),
      CALL(GetRequiredLvlUpdateItem(99), 35),
      // Storage capacity in ore bodies.
      CALL(GetCapacityByLevel(-1), 30),
      CALL(GetCapacityByLevel(0), 30),
      CALL(GetCapacityByLevel(17), 120),
      CALL(GetCapacityByLevel(20), 150),
      CALL(GetCapacityByLevel(27), 200),
      CALL(GetCapacityByLevel(28), 180),
      CALL(GetCapacityByLevel(35), 250),
      CALL(GetCapacityByLevel(99), 250),
      // Open zone in tile cells.
      CALL(GetRadiusExpandZone(-1), 4),
      CALL(GetRadiusExpandZone(1), 4),
      CALL(GetRadiusExpandZone(2), 5),
      CALL(GetRadiusExpandZone(19), 22),
      CALL(GetRadiusExpandZone(26), 29),
      CALL(GetRadiusExpandZone(27), 30),
      CALL(GetRadiusExpandZone(40), 30),
  };
  // The calls have already run while the array was filled; the loop only compares.
  for (const IntCase& c : cases) EXPECT_EQ(c.got, c.expected) << c.call;
}

// The same clamping at both ends, for factors. Steps can be uneven: click speed goes from 1.0 at
// level 15 to 2.1 at level 16.
TEST(ShopPriceTest, FactorLookups) {
  const FloatCase cases[] = {
      CALL(GetSpeedSpawnByLevel(-1), 1.0f),  CALL(GetSpeedSpawnByLevel(1), 1.05f),
      CALL(GetSpeedSpawnByLevel(14), 1.3f),  CALL(GetSpeedSpawnByLevel(15), 1.4f),
      CALL(GetSpeedSpawnByLevel(25), 1.5f),  CALL(GetSpeedSpawnByLevel(99), 1.5f),
      CALL(GetClickSpeedByLevel(-1), 0.25f), CALL(GetClickSpeedByLevel(15), 1.0f),
      CALL(GetClickSpeedByLevel(16), 2.1f),  CALL(GetClickSpeedByLevel(25), 3.0f),
      CALL(GetClickSpeedByLevel(30), 3.0f),  CALL(GetSpeedPickByLevel(-3), 1.5f),
      CALL(GetSpeedPickByLevel(1), 2.0f),    CALL(GetSpeedPickByLevel(18), 11.25f),
      CALL(GetSpeedPickByLevel(19), 11.5f),  CALL(GetSpeedPickByLevel(20), 12.0f),
      CALL(GetSpeedPickByLevel(50), 12.0f),
  };
  // Allows a few units in the last place, because values such as 1.05 have no exact float form.
  for (const FloatCase& c : cases) EXPECT_FLOAT_EQ(c.got, c.expected) << c.call;
}

TEST(ShopPriceTest, UnknownShopCategoryCostsNothingAndWarns) {
  platform::LogCapture log;
  // The first number past the table, so that a new category keeps this test.
  EXPECT_EQ(ShopPrice::GetShopPrice(static_cast<int>(ShopPrice::upgradePrices.size()), 0, 0), 0);
  // A category has no nearest entry to fall back on, so unlike a level it is not clamped. The
  // valid level and world next to it make no difference.
  EXPECT_EQ(ShopPrice::GetShopPrice(-1, 5, 1), 0);
  // One warning for each of the two calls.
  EXPECT_EQ(log.CountLevel(spdlog::level::warn), 2);
}

TEST(ShopPriceTest, LaterWorldMoneyIsThreeTimesTheFirstWorlds) {
  // The spans only view the tables in ShopPrice, so lists of different lengths fit one row type
  // without copying.
  struct Pair {
    const char* name;
    std::span<const int> first;
    std::span<const int> later;
  };
  const Pair pairs[] = {
      {"capacityPrice", ShopPrice::capacityPrice, ShopPrice::capacityPriceWorld2},
      {"speedPrice", ShopPrice::speedPrice, ShopPrice::speedPriceWorld2},
      {"expandZonePrice", ShopPrice::expandZonePrice, ShopPrice::expandZonePriceWorld2},
      {"itemsPrice", ShopPrice::itemsPrice, ShopPrice::itemsPriceWorld2},
      {"levelPrizePrice", ShopPrice::levelPrizePrice, ShopPrice::levelPrizePriceWorld2},
      {"levelProgressTargetMoney", ShopPrice::levelProgressTargetMoney,
       ShopPrice::levelProgressTargetMoneyWorld2},
  };
  // The first later-world levels ask for more than three times as much.
  const int earlyTargets[] = {1000, 1000, 1750, 2500};
  for (const Pair& p : pairs) {
    // Stops the test here if the lengths differ, since the loop below uses the length of first to
    // index later and a span does not check its bounds.
    ASSERT_EQ(p.first.size(), p.later.size()) << p.name;
    // Made into a string so that the characters are compared and not the addresses of two
    // literals.
    const bool targets = std::string(p.name) == "levelProgressTargetMoney";
    for (std::size_t i = 0; i < p.first.size(); ++i) {
      // The bounds test comes before earlyTargets[i] is read, so longer tables never index past
      // its four entries.
      const int expected = targets && i < std::size(earlyTargets) ? earlyTargets[i] : 3 * p.first[i];
      EXPECT_EQ(p.later[i], expected) << p.name << "World2[" << i << "]";
    }
  }
}

}  // namespace
}  // namespace game
