/*
 * Checks the spawner that makes ore and money bodies, dresses them and takes them back into a
 * pool. Two tables come first: ore tag and world give a money tag, and a money tag gives a rank
 * and a value. The fixture tests then follow a body from spawning through its change into money to
 * its release, looking at tag, layer, name, sprite and push. The spawner also keeps two counts
 * that must stay right along this path, the money still on sale and the ore lying loose in the
 * mine. The loose count has an upper bound, and a spawn that would pass it makes nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "economy/EconomyFixture.h"
#include "platform/core/Log.h"

namespace game::testing {
namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

// Only two rates exist, one for world 0 and one shared by every other index. Matching is exact and
// case matters, so "dirt", "Untagged" and even a money tag fall back to Money1.
TEST(OreMoneyTableTest, MoneyByOreAndWorld) {
  struct Case {
    std::string_view ore;
    const char* firstWorld;
    const char* laterWorld;
  };
  const Case cases[] = {
      {"Dirt", "Money1", "Money5"},           {"Stone", "Money2", "Money10"},
      {"Coal", "Money5", "Money20"},          {"Iron", "Money10", "Money25"},
      {"Gold", "Money20", "Money50"},         {"Diamond", "Money25", "Money75"},
      {"RedStone", "Money50", "Money100"},    {"GreenStone", "Money50", "Money100"},
      {"PinkDiamond", "Money75", "Money125"}, {"BlueDiamond", "Money100", "Money150"},
      {"GreenDiamond", "Money1", "Money150"}, {"PurpleDiamond", "Money1", "Money200"},
      {"BlueStone", "Money1", "Money20"},     {"OrangeStone", "Money1", "Money50"},
      {"Untagged", "Money1", "Money1"},       {"Money50", "Money1", "Money1"},
      {"dirt", "Money1", "Money1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ore);
    EXPECT_EQ(SpawnerOres::MoneyTagForOre(c.ore, 0), c.firstWorld);
    EXPECT_EQ(SpawnerOres::MoneyTagForOre(c.ore, 1), c.laterWorld);
    EXPECT_EQ(SpawnerOres::MoneyTagForOre(c.ore, 7), c.laterWorld) << "every world after the first";
  }
}

// The rank is the place in ascending order of value and serves as index into the sprite list.
// Unknown and empty tags get rank 0 and value 1, the same as Money1, so a caller cannot tell the
// two apart by the result.
TEST(OreMoneyTableTest, RankAndValueOfEveryMoneyTag) {
  struct Case {
    std::string_view tag;
    int rank;
    int value;
  };
  const Case cases[] = {
      {"Money1", 0, 1},     {"Money2", 1, 2},      {"Money5", 2, 5},
      {"Money10", 3, 10},   {"Money20", 4, 20},    {"Money25", 5, 25},
      {"Money50", 6, 50},   {"Money75", 7, 75},    {"Money100", 8, 100},
      {"Money125", 9, 125}, {"Money150", 10, 150}, {"Money200", 11, 200},
      {"Gold", 0, 1},       {"Money3", 0, 1},      {"", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(SpawnerOres::MoneyRank(c.tag), c.rank);
    EXPECT_EQ(SpawnerOres::MoneyValue(c.tag), c.value);
  }
}

// Adds nothing to the base, but gives these tests a suite of their own. The scene is left to each
// test because the world index differs and one test needs no economy at all.
class SpawnerOresTest : public EconomyFixture {};

// Ore sprites are looked up by type index. Money sprites are found either by a money tag or by an
// ore tag that is first turned into money, which is why "Diamond" gives two different pictures.
TEST_F(SpawnerOresTest, SpritesByOreTypeAndMoneyRank) {
  BuildEconomyScene(0);
  SpawnerOres& s = *eco.spawner;
  EXPECT_EQ(SpriteName(s.GetOreSprite(0)), "ore_Dirt");
  EXPECT_EQ(SpriteName(s.GetOreSprite(3)), "ore_Iron");
  EXPECT_EQ(SpriteName(s.GetOreSprite(13)), "ore_OrangeStone");
  EXPECT_EQ(SpriteName(s.GetOreSprite(14)), "ore_Dirt") << "past the end: the first entry";
  EXPECT_EQ(SpriteName(s.GetOreSprite(-1)), "ore_Dirt");
  EXPECT_EQ(SpriteName(s.GetMoneySpriteByTagMoney("Money125")), "Money125");
  EXPECT_EQ(SpriteName(s.GetMoneySpriteByTagMoney("Diamond")), "Money1") << "not a money tag: rank 0";
  EXPECT_EQ(SpriteName(s.GetMoneySpriteByTag("Diamond")), "Money25") << "the money the ore yields";
  // Rank 11 no longer fits a list of five, so the lookup has to check the length before it
  // indexes.
  s.listMoneySprite.resize(5);
  EXPECT_EQ(SpriteName(s.GetMoneySpriteByTagMoney("Money200")), "Money1")
      << "rank past the list: first entry";
}

TEST_F(SpawnerOresTest, LaterWorldShowsItsOwnDirtAndPaysMore) {
  BuildEconomyScene(1);
  EXPECT_EQ(eco.spawner->worldId, 1);
  GameObject* dirt = SpawnOreBody(Tags::Dirt, 0);
  ASSERT_NE(dirt, nullptr);
  EXPECT_EQ(SpriteName(SpawnerOres::RendererOf(dirt)->sprite), "ore_Dirt_world2");
  GameObject* stone = SpawnOreBody(Tags::Stone, 1);
  // Only Dirt changes its picture with the world here; Stone keeps the one it has in the first
  // world.
  EXPECT_EQ(SpriteName(SpawnerOres::RendererOf(stone)->sprite), "ore_Stone");

  // The body is converted in place: tag, sprite and layer change together. The layer matters as
  // much as the tag, since it decides what the body collides with.
  eco.spawner->TransformOreToMoney(dirt, 0.5f);
  EXPECT_EQ(dirt->tag, "Money5");
  EXPECT_EQ(SpriteName(SpawnerOres::RendererOf(dirt)->sprite), "Money5");
  EXPECT_EQ(dirt->layer, platform::LayerMask::NameToLayer(Tags::MoneyLayer));
}

TEST_F(SpawnerOresTest, FirstWorldGreenDiamondIsWorthTheLeast) {
  BuildEconomyScene(0);
  GameObject* ore = SpawnOreBody(Tags::GreenDiamond, 10);
  ASSERT_NE(ore, nullptr);
  eco.spawner->TransformOreToMoney(ore, 0.5f);
  EXPECT_EQ(ore->tag, "Money1");
  EXPECT_EQ(SpriteName(SpawnerOres::RendererOf(ore)->sprite), "Money1");
}

TEST_F(SpawnerOresTest, SpawnedOreIsDressedForItsLayer) {
  BuildEconomyScene(0);
  const int oreLayer = platform::LayerMask::NameToLayer(Tags::OreLayer);
  const int burstLayer = platform::LayerMask::NameToLayer(Tags::OrePhysicsLayer);
  GameObject* ore = SpawnOreBody(Tags::Gold, 4, false, Vector3(1.5f, -2.f, 0.f));
  ASSERT_NE(ore, nullptr);
  EXPECT_EQ(ore->tag, "Gold");
  // The name is the same for all ore types, here for a Gold body, so code that needs the type has
  // to read the tag.
  EXPECT_EQ(ore->name, "Dirt_Ore");
  EXPECT_EQ(ore->layer, oreLayer);
  EXPECT_EQ(ore->transform.position(), Vector3(1.5f, -2.f, 0.f));
  EXPECT_EQ(ore->transform.localScale, Vector3(0.2f, 0.2f, 0.2f));
  EXPECT_EQ(SpriteName(SpawnerOres::RendererOf(ore)->sprite), "ore_Gold");

  // A reused body comes back opaque white whatever it was tinted before.
  SpawnerOres::RendererOf(ore)->color = platform::Color(1.f, 0.f, 0.f, 0.2f);
  eco.spawner->DestroyOre(ore);
  GameObject* burst = SpawnOreBody(Tags::Coal, 2, true);
  // The pool must hand back the very same object, or the colour check below would look at a fresh
  // body and prove nothing.
  EXPECT_EQ(burst, ore);
  EXPECT_EQ(burst->layer, burstLayer);
  EXPECT_EQ(SpawnerOres::RendererOf(burst)->color, platform::Color::White());
}

TEST_F(SpawnerOresTest, ReleasedBodyIsParkedAndReused) {
  BuildEconomyScene(0);
  GameObject* money =
      Taken([&] { eco.spawner->MultiplerMoney(Vector3(2.f, -40.f, 0.f), 0.5f, "Addition_7", "Money50"); });
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(money->name, "Addition_7");
  // Releasing undoes what the money dressing set: name and layer go back to those of ore, and the
  // body is parked away from the play area and switched off.
  eco.spawner->DestroyOre(money);
  EXPECT_EQ(money->name, "Dirt_Ore");
  EXPECT_EQ(money->transform.position(), Vector3(0.f, 30.f, 0.f));
  EXPECT_EQ(money->layer, platform::LayerMask::NameToLayer(Tags::OreLayer));
  EXPECT_FALSE(money->activeSelf());
  EXPECT_EQ(eco.spawner->poolCountInactive(), 1);

  EXPECT_EQ(SpawnOreBody(), money) << "the next body is the one just released";
  // Still one body in total, so the second spawn took it from the pool and created nothing.
  EXPECT_EQ(eco.spawner->poolCountAll(), 1);
}

// If the second release were accepted, the pool would hold the same body twice and later give it
// to two owners at once.
TEST_F(SpawnerOresTest, ReleasingTwiceIsReportedAndIgnored) {
  BuildEconomyScene(0);
  GameObject* ore = SpawnOreBody();
  platform::LogCapture log;
  eco.spawner->DestroyOre(ore);
  eco.spawner->DestroyOre(ore);
  EXPECT_EQ(log.Count("already been released"), 1);
  EXPECT_EQ(eco.spawner->poolCountInactive(), 1);
}

TEST_F(SpawnerOresTest, PoolKeepsAtMostFiveHundredBodies) {
  BuildEconomyScene(0);
  eco.spawner->maxLooseOre = 0;  // every body stays out until released here
  std::vector<GameObject*> bodies;
  // One more than the pool keeps. The first 500 releases fill it and the last one finds no place,
  // so the total drops to 500 as well.
  for (int i = 0; i < 501; ++i) bodies.push_back(SpawnOreBody());
  // A Ref turns false once its object is destroyed, so it can be tested afterwards where the raw
  // pointer in the list would dangle.
  platform::Ref<GameObject> overflow(bodies.back());
  for (GameObject* b : bodies) eco.spawner->DestroyOre(b);
  EXPECT_EQ(eco.spawner->poolCountInactive(), 500);
  EXPECT_EQ(eco.spawner->poolCountAll(), 500);
  Step();
  EXPECT_FALSE(overflow) << "the body released beyond the limit is destroyed";
}

// Compares the set of values seen with the full expected set, so a draw outside the range fails
// and so does a value that is never reached. With seven equally likely values, 200 draws miss a
// given one with a chance of about 4 in 10^14.
TEST_F(SpawnerOresTest, PushesDrawFromTheirRanges) {
  BuildEconomyScene(0);
  struct Case {
    const char* name;
    std::function<void(SpawnerOres&)> make;
    std::set<int> xs, ys;
  };
  const Case cases[] = {
      {"burst ore",
       [](SpawnerOres& s) {
         s.SpawnOre({0, 20}, 0.2f, "Dirt", 0, true);
       },
       {-3, -2, -1, 0, 1, 2},
       {5, 6, 7, 8, 9, 10, 11}},
      {"resting ore",
       [](SpawnerOres& s) {
         s.SpawnOre({0, 20}, 0.2f, "Dirt", 0, false);
       },
       {-1, 0},
       {3}},
      {"money",
       [](SpawnerOres& s) {
         s.SpawnMoney({0, 20}, 0.5f, {1, 1, 0}, "Dirt");
       },
       {-2, 0},
       {-4}},
      {"mini-game money",
       [](SpawnerOres& s) {
         s.SpawnMoneyMiniGame({0, 20}, 0.5f, "Dirt");
       },
       {-2, 0},
       {-4}},
      {"gate money",
       [](SpawnerOres& s) {
         s.MultiplerMoney({0, 20}, 0.5f, "m", "Money1");
       },
       {-6, -3, 0, 3},
       {0, 3, 6, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<int> xs, ys;
    for (int i = 0; i < 200; ++i) {
      GameObject* body = Taken([&] { c.make(*eco.spawner); });
      ASSERT_NE(body, nullptr);
      // Mass 1: the velocity right after the push is the impulse.
      const Vector2 v = Rb(body)->velocity();
      // Rounded, not cut off: a velocity of -2.9999 must count as -3, while a plain cast would
      // make it -2.
      xs.insert(static_cast<int>(std::lround(v.x)));
      ys.insert(static_cast<int>(std::lround(v.y)));
      // Giving each body back keeps the resting ore below the loose bound; once that is reached,
      // SpawnOre makes nothing and the null check above would fail.
      eco.spawner->DestroyOre(body);
    }
    EXPECT_EQ(xs, c.xs);
    EXPECT_EQ(ys, c.ys);
  }
}

// Three ways of making money raise the counter, mini-game money does not. Releasing a body leaves
// it alone too, so whoever takes money off sale has to call SubtractMoneySell besides DestroyOre.
TEST_F(SpawnerOresTest, SaleCounterCountsMoneyForSaleOnly) {
  BuildEconomyScene(0);
  struct Case {
    const char* name;
    std::function<void(SpawnerOres&, GameObject*)> make;
    int change;
  };
  const Case cases[] = {
      {"SpawnMoney",
       [](SpawnerOres& s, GameObject*) {
         s.SpawnMoney({0, 0}, 0.5f, {}, "Coal");
       },
       1},
      {"TransformOreToMoney", [](SpawnerOres& s, GameObject* ore) { s.TransformOreToMoney(ore, 0.5f); }, 1},
      {"MultiplerMoney",
       [](SpawnerOres& s, GameObject*) {
         s.MultiplerMoney({0, 0}, 0.5f, "m", "Money2");
       },
       1},
      {"SpawnMoneyMiniGame",
       [](SpawnerOres& s, GameObject*) {
         s.SpawnMoneyMiniGame({0, 0}, 0.5f, "Coal");
       },
       0},
      {"SubtractMoneySell", [](SpawnerOres& s, GameObject*) { s.SubtractMoneySell(); }, -1},
      {"DestroyOre", [](SpawnerOres& s, GameObject* ore) { s.DestroyOre(ore); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* ore = SpawnOreBody(Tags::Coal, 2);
    // The spawner is shared by all cases and the counter carries over, so only the change made by
    // the call is compared.
    const int before = eco.spawner->GetMoneySell();
    c.make(*eco.spawner, ore);
    EXPECT_EQ(eco.spawner->GetMoneySell() - before, c.change);
  }
}

TEST_F(SpawnerOresTest, MoneyIsDressedByItsDenomination) {
  BuildEconomyScene(0);
  // SpawnMoney takes an ore tag and looks up the denomination, so Iron becomes Money10.
  // MultiplerMoney below takes the money tag itself and uses it as it is.
  GameObject* money =
      Taken([&] { eco.spawner->SpawnMoney(Vector3(1.f, -38.f, 0.f), 0.5f, Vector3(), "Iron"); });
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(money->tag, "Money10");
  EXPECT_EQ(money->layer, platform::LayerMask::NameToLayer(Tags::MoneyLayer));
  EXPECT_EQ(money->transform.localScale, Vector3(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(SpriteName(SpawnerOres::RendererOf(money)->sprite), "Money10");

  GameObject* gate = Taken([&] { eco.spawner->MultiplerMoney(Vector3(), 0.5f, "Multiplier_3", "Money200"); });
  EXPECT_EQ(gate->tag, "Money200");
  EXPECT_EQ(SpriteName(SpawnerOres::RendererOf(gate)->sprite), "Money200");
}

// Builds a bare spawner with no economy around it. SpawnOre has to give up before it creates
// anything, so neither the pool count nor the child count moves.
TEST_F(SpawnerOresTest, WithoutATemplateNothingIsMade) {
  Build([&](platform::Scene& s) { s.CreateGameObject("SpawnerOres")->AddComponent<SpawnerOres>(); });
  SpawnerOres* spawner = SpawnerOres::Instance;
  ASSERT_NE(spawner, nullptr);
  spawner->SpawnOre(Vector3(), 0.2f, Tags::Dirt, 0, true);
  EXPECT_EQ(spawner->poolCountAll(), 0);
  EXPECT_EQ(spawner->transform()->childCount(), 0);
}

TEST_F(SpawnerOresTest, EconomySpritesAllComeFromTheArt) {
  BuildEconomyScene(0);
  for (const platform::Sprite* s : eco.spawner->listOreSprite) EXPECT_NE(s, nullptr);
  ASSERT_EQ(eco.spawner->listOreSprite.size(), 14u);
  // Twelve entries match the money ranks 0 to 11; a shorter list would show the first sprite for
  // the highest denominations.
  ASSERT_EQ(eco.spawner->listMoneySprite.size(), 12u);
  for (const platform::Sprite* s : eco.spawner->listMoneySprite) EXPECT_NE(s, nullptr);
  EXPECT_NE(eco.spawner->world2DirtSprite, nullptr);
  auto* machinePicture = eco.sellMachine->bottomMachinePart.Get();
  ASSERT_NE(machinePicture, nullptr);
  EXPECT_EQ(SpriteName(machinePicture->GetComponent<platform::SpriteRenderer>()->sprite), "sell_machine");
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// Once the bound is reached new drops are refused, and the ore already lying there is not removed
// to make room. Storing an ore takes it out of the count, so its place is free again.
TEST_F(SpawnerOresTest, LooseOreNeverExceedsItsBoundAndNothingLyingThereVanishes) {
  struct Case {
    const char* name;
    int cap;
    int drops;
    int storedEvery;  ///< every n-th drop made goes into the storage at once (0: none)
  };
  // In the last case every seventh body made is stored. After 23 bodies 3 are in the storage and
  // 20 lie loose, so the mine is full and the remaining drops give nothing.
  const Case cases[] = {
      {"untapped mine", 80, 400, 0},
      {"a small bound", 5, 60, 0},
      {"tapped now and then", 20, 200, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildEconomyScene(0);
    eco.spawner->maxLooseOre = c.cap;
    // Far above what any case stores, so the storage has room for each ore entered and the loose
    // count is the only limit at work.
    eco.storage->maxCapacity = 1000;
    std::vector<GameObject*> lying;
    int made = 0, stored = 0;
    for (int i = 1; i <= c.drops; ++i) {
      // Asked before the spawn, because the answer decides whether the next call may return a
      // body.
      const bool full = eco.spawner->IsMineFull();
      EXPECT_EQ(full, eco.spawner->looseOreCount() >= c.cap);
      GameObject* body = SpawnOreBody(Tags::Stone, 1, false);
      if (full) {
        ASSERT_EQ(body, nullptr) << "a full mine drops nothing, drop " << i;
      } else {
        ASSERT_NE(body, nullptr) << "drop " << i;
        ++made;
        if (c.storedEvery > 0 && made % c.storedEvery == 0) {
          Enter(body);
          ++stored;
        } else {
          lying.push_back(body);
        }
      }
      // A burst falls to the storage whatever the mine holds, and is not loose.
      if (i % 10 == 0) {
        ASSERT_NE(SpawnOreBody(Tags::Coal, 2, true), nullptr) << "burst at drop " << i;
      }
      ASSERT_LE(eco.spawner->looseOreCount(), c.cap);
    }
    EXPECT_EQ(eco.spawner->looseOreCount(), c.cap);
    EXPECT_EQ(static_cast<int>(lying.size()), c.cap);
    EXPECT_EQ(eco.storage->GetCountOre(), stored) << "stored ore is not loose";
    for (size_t k = 0; k < lying.size(); ++k) EXPECT_TRUE(lying[k]->activeSelf()) << "lying ore " << k;
    Step();
  }
}

// Selling frees the place of the ore. With a bound of 3, three more bodies fit beside the sold
// one, which stays active because it has left the loose ore.
TEST_F(SpawnerOresTest, OreThatBecameMoneyIsNoLongerLoose) {
  BuildEconomyScene(0);
  eco.spawner->maxLooseOre = 3;
  GameObject* sold = SpawnOreBody();
  eco.spawner->TransformOreToMoney(sold, 1.f);
  for (int i = 0; i < 3; ++i) SpawnOreBody();
  EXPECT_TRUE(sold->activeSelf()) << "money on its way to the collector must not crumble";
  EXPECT_EQ(eco.spawner->looseOreCount(), 3);
}

}  // namespace
}  // namespace game::testing
