#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/StoredKeys.h"
#include "mine/MineFixture.h"

using minetest::MineFixture;
using platform::Vector3Int;

namespace {

// The first world's shape: seven columns, rows 3 down to -31, locked below the top three rows.
void FullMine(MineFixture& f) {
  for (int y = 3; y >= -31; --y) f.Rows(-3, y, {"DDDDDDD"});
  f.LockRows(0, -31);
}

// Rows of the mine where at least one cell is still locked.
std::set<int> LockedRows(const MineFixture& f) {
  std::set<int> rows;
  f.lockZone->ForEachTile(
      [&](Vector3Int c, const platform::TileBase*, platform::Color) { rows.insert(c.y); });
  return rows;
}

std::set<int> RowsBelow(int top) {
  std::set<int> rows;
  for (int y = top; y >= -31; --y) rows.insert(y);
  return rows;
}

}  // namespace

// The band of level L opens the rows from r(L) - 1 below the anchor (0, 1) up to two above it.
TEST(ExpandZone, StoredLevelOpensItsBandAtStart) {
  struct Case {
    int level;
    int firstLockedRow;
  } cases[] = {{0, 0}, {1, -3}, {2, -4}, {3, -5}, {10, -12}, {26, -28}, {30, -29}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    MineFixture f;
    FullMine(f);
    f.store.SetInt(game::keys::ExpandZone.name, c.level);
    f.Build();
    EXPECT_EQ(f.tc->expandZoneLvl, c.level);
    EXPECT_EQ(LockedRows(f), RowsBelow(c.firstLockedRow));
    EXPECT_EQ(f.lockZone->tileCount(), 7 * (c.firstLockedRow + 32));
    EXPECT_EQ(f.ore->tileCount(), 7 * 35);  // ore tiles are never touched
  }
}

TEST(ExpandZone, BandOpensHalfASecondOfRealTimeLater) {
  MineFixture f;
  FullMine(f);
  f.store.SetInt(game::keys::ExpandZone.name, 1);
  f.Build();
  f.engine.time.timeScale = 0.f;  // a panel is open: real time goes on
  f.tc->ExpandZone();
  EXPECT_EQ(f.tc->expandZoneLvl, 2);
  f.StepSeconds(0.4);
  EXPECT_TRUE(f.lockZone->HasTile({0, -3, 0}));
  f.StepSeconds(0.2);
  EXPECT_EQ(LockedRows(f), RowsBelow(-4));
}

TEST(ExpandZone, OpenedCellsAreNotStoredButReopenFromTheLevel) {
  MineFixture f;
  FullMine(f);
  f.Build();
  f.tc->ExpandZone();
  f.StepSeconds(10.6);
  EXPECT_EQ(f.Stored(), R"({"Items":[]})");
  f.store.SetInt(game::keys::ExpandZone.name, 1);  // as the shop stores it
  f.Restart();
  EXPECT_EQ(LockedRows(f), RowsBelow(-3));
}

TEST(ExplosiveDynamite, CornerColumnOnlyReachesColumnsTwoAndThree) {
  MineFixture f;
  // Columns 2..4 of rows -4..-6; x = 4 lies outside the mine and must survive.
  f.Rows(2, -4, {"DDD", "DDD", "DDD"});
  f.Build();
  f.tc->ExplosiveDynamite({3.5f, -4.5f, 0.f});  // in cell (3, -5)
  std::set<Vector3Int> gone;
  for (int x = 2; x <= 4; ++x)
    for (int y = -6; y <= -4; ++y)
      if (!f.ore->HasTile({x, y, 0})) gone.insert({x, y, 0});
  // Below row first (2 and 3), then the first of the middle row; the cap stops the rest.
  EXPECT_EQ(gone, (std::set<Vector3Int>{{2, -6, 0}, {3, -6, 0}, {2, -5, 0}}));
}

TEST(ExplosiveDynamite, BlastsTheFirstThreeInScanOrderAndNoneSurvives) {
  MineFixture f;
  // Five ore tiles and two None tiles among the nine cells around (0, 0).
  f.Rows(-1, 1, {"DGD", "N.N", "S.D"});
  f.LockRows(1, 1, -1, 1);
  f.Build();
  f.HitFromAbove({1, -1, 0}, "Shovel_7");  // a crack that the blast must clear as well
  ASSERT_EQ(f.damage->GetTile({1, -1, 0}), f.crack2);
  f.tc->ExplosiveDynamite({0.5f, 0.5f, 0.f});
  // Row -1: S and D; row 0: None only; row 1: the first D, then the cap.
  for (Vector3Int c : {Vector3Int{-1, -1, 0}, Vector3Int{1, -1, 0}, Vector3Int{-1, 1, 0}}) {
    SCOPED_TRACE(c.x * 10 + c.y);
    EXPECT_FALSE(f.ore->HasTile(c));
    EXPECT_FALSE(f.lockZone->HasTile(c));
    EXPECT_FALSE(f.damage->HasTile(c));
    EXPECT_EQ(*f.tc->gridSaveTiles.Find(c), 0);
  }
  EXPECT_EQ(f.ore->GetTile({-1, 0, 0}), f.none);
  EXPECT_EQ(f.ore->GetTile({1, 0, 0}), f.none);
  EXPECT_EQ(f.ore->GetTile({0, 1, 0}), f.gold300);
  EXPECT_EQ(f.ore->GetTile({1, 1, 0}), f.dirt50);
  EXPECT_TRUE(f.lockZone->HasTile({0, 1, 0}));

  // After a restart the blasted cells stay empty and unlocked.
  f.StepSeconds(10.1);
  f.Restart();
  for (Vector3Int c : {Vector3Int{-1, -1, 0}, Vector3Int{1, -1, 0}, Vector3Int{-1, 1, 0}}) {
    EXPECT_FALSE(f.ore->HasTile(c));
    EXPECT_FALSE(f.lockZone->HasTile(c));
  }
  EXPECT_TRUE(f.lockZone->HasTile({0, 1, 0}));
}
