#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "hub/GameManager.h"
#include "mine/MineFixture.h"

using game::TileController;
using minetest::MineFixture;
using platform::Color;
using platform::Vector3Int;

namespace {

constexpr Vector3Int kCell{0, 0, 0};

float Tint(const platform::Tilemap* map, Vector3Int cell) {
  Color c = map->GetColor(cell);
  EXPECT_FLOAT_EQ(c.r, c.g);
  EXPECT_FLOAT_EQ(c.r, c.b);
  EXPECT_FLOAT_EQ(c.a, 1.f);
  return c.r;
}

}  // namespace

// Ten hits of 5 on a tile of 50: the bands switch exactly at 0.9, 0.7, 0.5 and 0.25 (a ratio on a
// bound falls into the band below), and the light band keeps the tint of the hit before it.
TEST(TileControllerWear, Shovel1WearsA50TileThroughEveryBand) {
  MineFixture f;
  f.Rows(0, 0, {"D"});
  f.Build();
  struct Step {
    int health;
    float tint;
    int crack;  // -1 none, else index into the crack list
  } steps[] = {
      {45, 0.975f, -1}, {40, 0.95f, -1}, {35, 0.95f, 0}, {30, 0.95f, 0}, {25, 0.875f, 1},
      {20, 0.85f, 1},   {15, 0.825f, 1}, {10, 0.8f, 2},  {5, 0.775f, 2},
  };
  const platform::TileBase* cracks[] = {f.crack1, f.crack2, f.crack3};
  for (const Step& s : steps) {
    f.HitFromAbove(kCell, "Shovel_1");
    SCOPED_TRACE(s.health);
    EXPECT_EQ(f.Health(kCell), s.health);
    EXPECT_FLOAT_EQ(Tint(f.ore, kCell), s.tint);
    EXPECT_EQ(f.damage->GetTile(kCell), s.crack < 0 ? nullptr : cracks[s.crack]);
    EXPECT_EQ(f.ore->GetTile(kCell), f.dirt50);
  }
  f.HitFromAbove(kCell, "Shovel_1");
  EXPECT_EQ(f.Health(kCell), 0);
  EXPECT_FALSE(f.ore->HasTile(kCell));
  EXPECT_FALSE(f.damage->HasTile(kCell));
  ASSERT_NE(f.tc->gridSaveTiles.Find(kCell), nullptr);
  EXPECT_EQ(*f.tc->gridSaveTiles.Find(kCell), 0);
}

TEST(TileControllerWear, GetTileDamageEdges) {
  MineFixture f;
  f.Rows(0, 0, {"D"});
  f.Build();
  struct Case {
    int health, max;
    int crack;    // -1 none
    bool tinted;  // the cell's colour changed from white
  } cases[] = {
      {50, 50, -1, false}, {46, 50, -1, false}, {45, 50, -1, true}, {36, 50, -1, true},
      {35, 50, 0, false},  {26, 50, 0, false},  {25, 50, 1, true},  {1, 4, 2, true},
      {0, 50, -1, false},  {-5, 50, -1, false}, {1, 0, -1, false},  {3, -4, -1, false},
  };
  const platform::TileBase* cracks[] = {f.crack1, f.crack2, f.crack3};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.health) + "/" + std::to_string(c.max));
    f.ore->SetColor(kCell, Color::White());
    EXPECT_EQ(f.tc->GetTileDamage(c.health, c.max, kCell), c.crack < 0 ? nullptr : cracks[c.crack]);
    EXPECT_EQ(f.ore->GetColor(kCell) != Color::White(), c.tinted);
  }
  // An index past a short list gives its first entry; an empty list gives none.
  f.tc->listTilesDamage = {f.crack1};
  EXPECT_EQ(f.tc->GetTileDamage(10, 50, kCell), f.crack1);
  f.tc->listTilesDamage.clear();
  EXPECT_EQ(f.tc->GetTileDamage(10, 50, kCell), nullptr);
}

TEST(TileControllerWear, FireBallRemovesATileOf300AtOnce) {
  MineFixture f;
  f.Rows(0, 0, {"G"});
  f.Build();
  f.HitFromAbove(kCell, "Shovel_19");
  EXPECT_FALSE(f.ore->HasTile(kCell));
  EXPECT_EQ(*f.tc->gridSaveTiles.Find(kCell), -200);
}

TEST(TileControllerWear, PickTablesKeepTheirOddEntries) {
  EXPECT_EQ(TileController::GetDamage("Shovel_17"), 75);
  EXPECT_EQ(TileController::GetDamage("Shovel_18"), 25);
  EXPECT_EQ(TileController::GetDamage("Shovel_19"), 500);
  EXPECT_EQ(TileController::GetDamage("Shovel_20"), 25);
  EXPECT_FLOAT_EQ(TileController::GetProbabilitySpawnOre("Shovel_10"), 0.6f);
  EXPECT_FLOAT_EQ(TileController::GetProbabilitySpawnOre("Shovel_11"), 0.5f);
  EXPECT_FLOAT_EQ(TileController::GetProbabilitySpawnOre("Shovel_18"), 0.1f);
  EXPECT_FLOAT_EQ(TileController::GetProbabilitySpawnOre("Shovel_19"), 1.0f);
  EXPECT_EQ(TileController::GetTagOre(0), "Dirt");
  EXPECT_EQ(TileController::GetTagOre(13), "OrangeStone");
  EXPECT_EQ(TileController::GetTagOre(14), "Dirt");
  EXPECT_EQ(TileController::GetTagOre(20), "Dirt");
  EXPECT_EQ(TileController::GetTagOre(-1), "Dirt");
}

// Which cells one contact damages. The contact cell is the cell of (x - 0.25, y - 0.25); the scan
// goes row by row from below, left to right, skips the corners and stops a row at its first hit.
TEST(TileControllerScan, NeighbourScanOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;  // three rows y = 1, 0, -1 over x = -1, 0, 1
    std::set<Vector3Int> hit;
  } cases[] = {
      {"centre hit alone", {"DDD", "DDD", "DDD"}, {{0, 0, 0}}},
      {"empty centre: below, left, above", {"DDD", "D.D", "DDD"}, {{0, -1, 0}, {-1, 0, 0}, {0, 1, 0}}},
      {"None centre: the scan goes on", {".D.", "DND", ".D."}, {{0, -1, 0}, {-1, 0, 0}, {0, 1, 0}}},
      {"right when left is missing", {"...", "..D", "..."}, {{1, 0, 0}}},
      {"right when left is None", {"...", "N.D", "..."}, {{1, 0, 0}}},
      {"corners are never reached", {"D.D", "...", "D.D"}, {}},
      {"one per row; the upper corners are skipped", {"D.D", "..D", ".D."}, {{0, -1, 0}, {1, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MineFixture f;
    f.Rows(-1, 1, c.rows);
    f.Build();
    std::map<Vector3Int, int> before(f.tc->gridInfo.begin(), f.tc->gridInfo.end());
    f.HitFromAbove(kCell, "Shovel_1");
    std::set<Vector3Int> hit;
    for (auto& [cell, health] : f.tc->gridInfo)
      if (health != before[cell]) hit.insert(cell);
    EXPECT_EQ(hit, c.hit);
    EXPECT_EQ(f.ore->GetTile(kCell), f.layout.count(kCell) ? f.layout[kCell] : nullptr);
  }
}

TEST(TileControllerScan, ContactPointIsPulledIntoTheTileBelowAndLeft) {
  MineFixture f;
  f.Rows(-1, 1, {"...", ".DD", "..."});
  f.Build();
  // A touch on the right face of (0, 0) at x = 1 lands in (0, 0), not (1, 0).
  f.tc->OnContact("Shovel_1", {1.f, 0.5f});
  EXPECT_EQ(f.Health({0, 0, 0}), 45);
  EXPECT_EQ(f.Health({1, 0, 0}), 50);
}

TEST(TileControllerLock, LockedCellTakesNoDamageButConsumesTheRow) {
  MineFixture f;
  f.Rows(-1, 1, {"...", "DDD", ".D."});
  f.LockRows(0, 0, -1, 1);
  f.Build();
  // Locked centre: the hit is used there, so nothing else is damaged.
  f.HitFromAbove(kCell, "Shovel_17");
  EXPECT_EQ(f.Health(kCell), 50);
  EXPECT_EQ(f.Health({0, -1, 0}), 50);
  EXPECT_EQ(f.damage->tileCount(), 0);
  EXPECT_TRUE(f.tc->gridSaveTiles.empty());
  EXPECT_FALSE(f.tc->HasUnsavedChanges());
}

TEST(TileControllerLock, TileAddedAfterStartCountsAsUsedWithoutDamage) {
  MineFixture f;
  f.Rows(-1, 1, {"...", "...", ".D."});
  f.Build();
  f.ore->SetTile(kCell, f.dirt50);
  f.HitFromAbove(kCell, "Shovel_1");
  EXPECT_EQ(f.tc->gridInfo.count(kCell), 0u);
  EXPECT_EQ(f.Health({0, -1, 0}), 50);  // the hit was used on the new tile
}

// Contacts from anything but a damaging pick, and every contact while the view is down or the
// scene paused, change nothing: no damage and not even a roll for an ore.
TEST(TileControllerContact, IgnoredForOtherTagsAndWhileTheHubSaysSo) {
  MineFixture f;
  f.Rows(0, 0, {"D"});
  f.Build();
  auto untouched = [&](const char* why) {
    SCOPED_TRACE(why);
    EXPECT_EQ(f.Health(kCell), 50);
    EXPECT_TRUE(f.tc->gridSaveTiles.empty());
  };
  for (const char* tag : {"Shovel_20", "Shovel_0", "shovel_1", "Dirt", "Money1", "Wall", "Untagged", ""}) {
    platform::Random before = f.engine.random;
    f.HitFromAbove(kCell, tag);
    untouched(tag);
    EXPECT_EQ(f.engine.random.Value(), before.Value()) << tag;
  }

  platform::GameObject* hubObject = f.Create("Hub");
  auto* hub = hubObject->AddComponent<game::GameManager>();
  for (int flag = 0; flag < 2; ++flag) {
    hub->isMoveDown = flag == 0;
    hub->isPauseScene = flag == 1;
    platform::Random before = f.engine.random;
    f.HitFromAbove(kCell, "Shovel_17");
    untouched(flag == 0 ? "isMoveDown" : "isPauseScene");
    EXPECT_EQ(f.engine.random.Value(), before.Value());
  }
  hub->isPauseScene = false;
  f.HitFromAbove(kCell, "Shovel_17");
  EXPECT_EQ(f.Health(kCell), -25);
}
