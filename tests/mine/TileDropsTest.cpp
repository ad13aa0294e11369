#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "economy/EconomyBuilder.h"
#include "economy/ResourceStorage.h"
#include "economy/SpawnerOres.h"
#include "hub/GameManager.h"
#include "mine/MineFixture.h"
#include "platform/Engine.h"

using minetest::MineFixture;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3Int;

namespace {

// The tile grid with the real ore spawner and storage beside it.
struct DropFixture : MineFixture {
  explicit DropFixture(uint64_t seed = 1) : MineFixture(seed) {}
  game::EconomyObjects economy;
  GameObject* warning = nullptr;

  void BuildAll() {
    economy = game::BuildEconomy(*scene, nullptr);
    Build();
    warning = Create("WarningFullText");
    warning->SetActive(false);
    tc->warningFullText = warning;
  }
  std::vector<GameObject*> Ores(const char* tag) const { return scene->FindGameObjectsWithTag(tag); }
  int Layer(std::string_view name) const { return engine.physics.NameToLayer(name); }
  void FillStorage() { economy.storage->maxCapacity = 0; }
};

}  // namespace

TEST(TileDrops, LockedCellDropsDirtAtTheChanceOfThePick) {
  DropFixture f;
  f.Rows(0, 0, {"G"});
  f.LockRows(0, 0, 0, 0);
  f.BuildAll();
  f.economy.spawner->maxLooseOre = 0;  // counts every drop, none may crumble
  constexpr int kHits = 300;
  for (int i = 0; i < kHits; ++i) f.HitFromAbove({0, 0, 0}, "Shovel_17");
  const int dirt = static_cast<int>(f.Ores("Dirt").size());
  EXPECT_NEAR(dirt, 0.9 * kHits, 25);  // about five standard deviations
  EXPECT_TRUE(f.Ores("Gold").empty());
  EXPECT_EQ(f.Health({0, 0, 0}), 300);
}

TEST(TileDrops, AHitDropsItsOreAtTheContactPointOnTheOreLayer) {
  DropFixture f;
  f.Rows(0, 0, {"G"});
  f.BuildAll();
  int hits = 0;
  while (f.Ores("Gold").empty() && hits < 200) {
    f.HitFromAbove({0, 0, 0}, "Shovel_1");
    f.tc->gridInfo[{0, 0, 0}] = 300;  // keep the tile whole
    ++hits;
  }
  ASSERT_EQ(f.Ores("Gold").size(), 1u);
  GameObject* ore = f.Ores("Gold")[0];
  EXPECT_EQ(ore->layer, f.Layer(game::Tags::OreLayer));
  EXPECT_NEAR(ore->transform.position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(ore->transform.position().y, 1.f, 1e-4f);
  EXPECT_NEAR(ore->transform.localScale.x, 0.2f, 1e-6f);
}

// A used-up tile bursts into 8 to 10 ores (the bound is drawn afresh before each drop, from 8 up
// to but not including 11) around the contact point, plus the ore its hit may roll.
TEST(TileDrops, AUsedUpTileBurstsAroundTheContactPoint) {
  std::vector<int> counts;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    DropFixture f(seed);
    f.Rows(0, 0, {"d"});
    f.BuildAll();
    f.HitFromAbove({0, 0, 0}, "Shovel_7");  // 20 - 25: used up
    ASSERT_FALSE(f.ore->HasTile({0, 0, 0}));
    const auto ores = f.Ores("Dirt");
    for (GameObject* o : ores) {
      EXPECT_NEAR(o->transform.position().x, 0.5f, 0.8f + 1e-4f);
      EXPECT_NEAR(o->transform.position().y, 1.f, 0.8f + 1e-4f);
      EXPECT_EQ(o->layer, f.Layer(game::Tags::OreLayer));
    }
    counts.push_back(static_cast<int>(ores.size()));
  }
  for (int n : counts) {
    EXPECT_GE(n, 8);
    EXPECT_LE(n, 11);
  }
  EXPECT_NE(*std::min_element(counts.begin(), counts.end()), *std::max_element(counts.begin(), counts.end()));
}

// The fire ball's roll always succeeds (one ore at the contact point, or the warning), then a
// falling burst of 8 to 13 at the cell's corner that no full storage stops.
TEST(TileDrops, FireBallDropsOneOreThenAFallingBurstAtTheCell) {
  for (bool full : {false, true}) {
    SCOPED_TRACE(full);
    DropFixture f;
    f.Rows(1, -2, {"G"});
    f.BuildAll();
    if (full) f.FillStorage();
    f.HitFromAbove({1, -2, 0}, "Shovel_19");
    int atContact = 0, burst = 0;
    for (GameObject* o : f.Ores("Gold")) {
      const platform::Vector3 p = o->transform.position();
      if (o->layer == f.Layer(game::Tags::OrePhysicsLayer)) {
        EXPECT_EQ(p, platform::Vector3(1.f, -2.f, 0.f));
        ++burst;
      } else {
        EXPECT_EQ(Vector2(p), Vector2(1.5f, -1.f));
        ++atContact;
      }
    }
    EXPECT_EQ(atContact, full ? 0 : 1);
    EXPECT_GE(burst, 8);
    EXPECT_LE(burst, 13);
    EXPECT_EQ(f.warning->activeSelf(), full);
  }
}

TEST(TileDrops, FullStorageTurnsDropsIntoTheFloatingWarning) {
  DropFixture f;
  f.Rows(0, 0, {"G"});
  f.BuildAll();
  f.Create("Hub")->AddComponent<game::GameManager>();  // the storage warns only in the mine view
  f.FillStorage();
  for (int i = 0; i < 4 && !f.warning->activeSelf(); ++i) f.HitFromAbove({0, 0, 0}, "Shovel_16");
  ASSERT_TRUE(f.warning->activeSelf());
  EXPECT_TRUE(f.Ores("Dirt").empty());
  EXPECT_TRUE(f.economy.storage->isShowWarningFull);
  EXPECT_EQ(Vector2(f.warning->transform.position()), Vector2(0.5f, 1.f));

  f.StepSeconds(0.4);
  const float midway = f.warning->transform.position().y;
  EXPECT_GT(midway, 1.2f);
  // Shown, it is not restarted by more refused drops.
  f.tc->SpawnObject({-2.5f, 1.f, 0.f}, 0);
  EXPECT_FLOAT_EQ(f.warning->transform.position().y, midway);
  EXPECT_FLOAT_EQ(f.warning->transform.position().x, 0.5f);
  f.StepSeconds(0.5);
  EXPECT_FALSE(f.warning->activeSelf());
  EXPECT_NEAR(f.warning->transform.position().y, 1.5f, 1e-4f);
}

TEST(TileDrops, DynamiteBurstsFallFromEveryBlastedCell) {
  DropFixture f;
  f.Rows(-1, 0, {"DGS"});
  f.BuildAll();
  f.FillStorage();  // the blast does not ask the storage
  f.tc->ExplosiveDynamite({0.5f, 0.5f, 0.f});
  for (auto [tag, x] : {std::pair{"Dirt", -1}, std::pair{"Gold", 0}, std::pair{"Stone", 1}}) {
    SCOPED_TRACE(tag);
    const auto ores = f.Ores(tag);
    EXPECT_GE(ores.size(), 10u);
    EXPECT_LE(ores.size(), 13u);
    for (GameObject* o : ores) {
      EXPECT_EQ(o->transform.position(), platform::Vector3(static_cast<float>(x), 0.f, 0.f));
      EXPECT_EQ(o->layer, f.Layer(game::Tags::OrePhysicsLayer));
    }
  }
  EXPECT_FALSE(f.warning->activeSelf());
}

TEST(TileDrops, NothingDropsWithoutTheStorage) {
  DropFixture f;
  f.Rows(0, 0, {"d"});
  f.BuildAll();
  platform::Destroy(f.economy.storage->gameObject());
  f.Step();
  ASSERT_EQ(game::ResourceStorage::Instance, nullptr);
  f.HitFromAbove({0, 0, 0}, "Shovel_7");
  EXPECT_FALSE(f.ore->HasTile({0, 0, 0}));
  EXPECT_TRUE(f.Ores("Dirt").empty());
}
