/*
 * Checks the tile map as a data store, without running a frame: conversion between world and cell
 * positions, tile and colour edits, bounds, visiting order and change events. The fixture hangs a
 * map below a grid, creates three tiles and records what tilesChanged passes on. Tests edit cells,
 * then compare the map's answers with the recorded batches, so both the stored state and its
 * announcement are covered.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/core/Scene.h"
#include "platform/tilemap/Grid.h"
#include "platform/tilemap/Tilemap.h"

using namespace platform;

namespace {

using Cells = std::vector<Vector3Int>;

class TilemapTest : public ::testing::Test {
 protected:
  Engine engine;
  Scene scene{"t", 0};
  GameObject* gridObject = scene.CreateGameObject("Grid");
  Grid* grid = gridObject->AddComponent<Grid>();
  Tilemap* map = scene.CreateGameObject("Ore", &gridObject->transform)->AddComponent<Tilemap>();

  TileSet set;
  TileOre* dirt = Ore(0, "Dirt", 50, 0);
  TileOre* gold = Ore(1, "Gold", 150, 4);
  TileBase* lock = set.Create<TileBase>(2, "Lock");

  // One entry per announcement, holding a copy of its cells. The subscription is made in SetUp,
  // before a test body makes its first edit.
  std::vector<Cells> events;
  void SetUp() override {
    map->tilesChanged.Add([this](const Cells& c) { events.push_back(c); });
  }

  TileOre* Ore(int id, const char* name, int health, int type) {
    TileOre* t = set.Create<TileOre>(id, name);
    t->health = health;
    t->typeOre = type;
    return t;
  }
};

}  // namespace

// Cells come from rounding down, not from cutting off the fraction: -0.25 lies in cell -1, where a
// plain cast to int would give 0. A position exactly on an edge belongs to the cell that begins
// there.
TEST_F(TilemapTest, WorldToCellRoundsDownAtFractionsAndBelowZero) {
  struct Case {
    Vector3 world;
    Vector3Int cell;
  } cases[] = {
      {{0, 0}, {0, 0}},
      {{0.999f, 0.5f}, {0, 0}},
      {{1, 1}, {1, 1}},
      {{-0.25f, -0.01f}, {-1, -1}},
      {{-1, -1}, {-1, -1}},
      {{2.5f, -3.75f}, {2, -4}},
      {{-3.2f, -59.5f}, {-4, -60}},
      {{0.5f, 0.5f, -10}, {0, 0}},  // z is one layer while cellSize.z is 0
  };
  for (auto& c : cases) {
    EXPECT_EQ(grid->WorldToCell(c.world), c.cell) << c.world.x << "," << c.world.y;
    EXPECT_EQ(map->WorldToCell(c.world), c.cell) << c.world.x << "," << c.world.y;
  }
  // CellToWorld gives the lower left corner and the centre lies half a cell further: -2 + 0.5 =
  // -1.5 and -3 + 0.5 = -2.5. With a cell depth of 0, z stays 0.
  EXPECT_EQ(map->CellToWorld({-2, -3}), (Vector3{-2, -3, 0}));
  EXPECT_EQ(map->GetCellCenterWorld({-2, -3}), (Vector3{-1.5f, -2.5f, 0}));
}

// The grid's transform is undone before rounding. For x = 4.6 that is (4.6 - 0.5) / 2 = 2.05, so
// cell 2; for y = 0.1 it is (0.1 + 2) / 2 = 1.05, so cell 1.
TEST_F(TilemapTest, OffsetAndScaledGridMovesEveryCell) {
  gridObject->transform.localPosition = {0.5f, -2, 0};
  gridObject->transform.localScale = {2, 2, 1};
  struct Case {
    Vector3 world;
    Vector3Int cell;
  } cases[] = {
      {{0.5f, -2}, {0, 0}},
      {{0.4f, -2}, {-1, 0}},
      {{4.6f, 0.1f}, {2, 1}},
      {{0.5f, -2.1f}, {0, -1}},
  };
  for (auto& c : cases) {
    EXPECT_EQ(grid->WorldToCell(c.world), c.cell) << c.world.x << "," << c.world.y;
    EXPECT_EQ(map->WorldToCell(c.world), c.cell) << c.world.x << "," << c.world.y;
  }
  EXPECT_EQ(map->CellToWorld({2, 1}), (Vector3{4.5f, 0, 0}));
  EXPECT_EQ(map->GetCellCenterWorld({2, 1}), (Vector3{5.5f, 1, 0}));
  EXPECT_EQ(map->cellSizeWorld(), (Vector3{2, 2, 0}));
  // Both the centre and the corner of a cell must lead back to it; the corner is the harder case,
  // as it sits right on the edge.
  for (Vector3Int c : Cells{{0, 0}, {-3, -7}, {5, 2}}) {
    EXPECT_EQ(map->WorldToCell(map->GetCellCenterWorld(c)), c);
    EXPECT_EQ(map->WorldToCell(map->CellToWorld(c)), c);
  }

  // The cell size is in the grid's local units, below its scale. A local offset of (0.6, 0.3) is
  // (1.2, 1.2) cells, hence cell (1, 1).
  grid->cellSize = {0.5f, 0.25f, 0};
  EXPECT_EQ(grid->WorldToCell({0.5f + 2 * 0.6f, -2 + 2 * 0.3f}), (Vector3Int{1, 1, 0}));
}

TEST_F(TilemapTest, SetGetAndRemoveSinglyAnnounceEachChange) {
  map->SetTile({0, -1}, dirt);
  map->SetTile({1, -1}, lock);
  EXPECT_EQ(map->GetTile({0, -1}), dirt);
  EXPECT_EQ(map->GetTile<TileOre>({0, -1}), dirt);
  EXPECT_EQ(map->GetTile<TileOre>({1, -1}), nullptr) << "a plain tile is no ore";
  EXPECT_EQ(map->GetTile({1, -1}), lock);
  EXPECT_FALSE(map->HasTile({0, 0}));
  EXPECT_EQ(map->GetTile({0, 0}), nullptr);
  EXPECT_EQ(map->tileCount(), 2);

  const TileOre* ore = map->GetTile<TileOre>({0, -1});
  EXPECT_EQ(ore->health, 50);
  EXPECT_EQ(ore->typeOre, 0);

  map->SetTile({0, -1}, dirt);     // same tile: nothing changes
  map->SetTile({5, 5}, nullptr);   // nothing to remove
  map->SetTile({0, -1}, nullptr);  // removed
  EXPECT_FALSE(map->HasTile({0, -1}));
  EXPECT_EQ(map->tileCount(), 1);
  // Five SetTile calls but three entries: the repeated tile and the removal from an empty cell
  // stay silent.
  EXPECT_EQ(events, (std::vector<Cells>{{{0, -1}}, {{1, -1}}, {{0, -1}}}));
}

TEST_F(TilemapTest, BatchSetFiresOnceWithEachChangedCellOnce) {
  map->SetTile({0, 0}, dirt);
  events.clear();
  // Cell (1, 0) appears twice: the later dirt is kept and the cell is reported once. The unchanged
  // cell and the null for an empty one are left out of the event.
  map->SetTiles({{0, 0}, {1, 0}, {2, 0}, {1, 0}, {3, 0}, {4, 0}},
                {dirt /* unchanged */, gold, gold, dirt /* wins */, nullptr /* empty */, lock});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], (Cells{{1, 0}, {2, 0}, {4, 0}}));
  EXPECT_EQ(map->GetTile({1, 0}), dirt);
  EXPECT_EQ(map->tileCount(), 4);

  // Removing in one batch, as a stored list of holes is applied at start.
  map->SetTiles({{0, 0}, {2, 0}, {9, 9}}, {nullptr, nullptr, nullptr});
  ASSERT_EQ(events.size(), 2u);
  // Cell (9, 9) was empty already, so it is not among the removed ones.
  EXPECT_EQ(events[1], (Cells{{0, 0}, {2, 0}}));
  EXPECT_EQ(map->tileCount(), 2);

  map->SetTiles({{1, 0}}, {dirt});
  EXPECT_EQ(events.size(), 2u) << "a batch that changes nothing is not announced";
}

TEST_F(TilemapTest, ColourIsWhiteForNewTilesAndKeptUntilTheTileChanges) {
  map->SetTile({0, 0}, dirt);
  EXPECT_EQ(map->GetColor({0, 0}), Color::White());
  Color worn{0.8f, 0.8f, 0.8f, 1};
  map->SetColor({0, 0}, worn);
  EXPECT_EQ(map->GetColor({0, 0}), worn);
  map->SetTile({0, 0}, dirt);
  EXPECT_EQ(map->GetColor({0, 0}), worn) << "setting the same tile keeps its tint";
  map->SetTile({0, 0}, gold);
  EXPECT_EQ(map->GetColor({0, 0}), Color::White()) << "a different tile starts white";

  // Removing the tile and placing dirt again must not bring the old tint back, so a colour cannot
  // outlive its tile.
  map->SetColor({0, 0}, worn);
  map->SetTile({0, 0}, nullptr);
  map->SetTile({0, 0}, dirt);
  EXPECT_EQ(map->GetColor({0, 0}), Color::White()) << "the colour goes with the removed tile";

  map->SetColor({3, 3}, worn);
  EXPECT_EQ(map->GetColor({3, 3}), Color::White());
  EXPECT_FALSE(map->HasTile({3, 3})) << "colouring an empty cell places nothing";
}

TEST_F(TilemapTest, BoundsGrowWithTilesAndShrinkOnlyWhenCompressed) {
  EXPECT_TRUE(map->cellBounds().empty());
  map->SetTiles({{-3, 0}, {3, -5}, {0, -2}}, {dirt, dirt, gold});
  // Bounds are a lowest corner and a size. Cells -3 to 3 make 7 columns and -5 to 0 make 6 rows.
  EXPECT_EQ(map->cellBounds(), (BoundsInt{{-3, -5, 0}, {7, 6, 1}}));

  map->SetTile({3, -5}, nullptr);
  EXPECT_EQ(map->cellBounds(), (BoundsInt{{-3, -5, 0}, {7, 6, 1}})) << "removal leaves the bounds";
  map->CompressBounds();
  // What is left is (-3, 0) and (0, -2): 4 columns from -3 and 3 rows from -2.
  EXPECT_EQ(map->cellBounds(), (BoundsInt{{-3, -2, 0}, {4, 3, 1}}));

  map->ClearAllTiles();
  EXPECT_EQ(map->tileCount(), 0);
  EXPECT_TRUE(map->cellBounds().empty());
  // Clearing announces the cells that still held tiles, not the whole area of the bounds.
  EXPECT_EQ(events.back(), (Cells{{-3, 0}, {0, -2}}));
}

TEST_F(TilemapTest, BlockAndVisitOrdersAreFixed) {
  map->SetTiles({{1, 1}, {0, 0}, {1, 0}, {-1, 1}}, {gold, dirt, lock, dirt});
  std::vector<const TileBase*> block = map->GetTilesBlock({{0, 0, 0}, {2, 2, 1}});
  EXPECT_EQ(block, (std::vector<const TileBase*>{dirt, lock, nullptr, gold})) << "x fastest, then y";
  // A size of 0 along one axis yields an empty list, not a list of nulls.
  EXPECT_TRUE(map->GetTilesBlock({{0, 0, 0}, {2, 0, 1}}).empty());

  Cells visited;
  map->ForEachTile([&](Vector3Int c, const TileBase* t, Color) {
    visited.push_back(c);
    // Visiting goes column by column, so (1, 1) would come right after (1, 0). The callback
    // removes it just before its turn, and it must then be skipped without upsetting the loop.
    if (t == lock) map->SetTile({c.x, c.y + 1}, nullptr);  // changing the map while visiting it
  });
  EXPECT_EQ(visited, (Cells{{-1, 1}, {0, 0}, {1, 0}})) << "(1, 1) went while visiting";
  EXPECT_EQ(map->tileCount(), 3);
}

TEST_F(TilemapTest, ManyCellsStayDistinct) {
  // The mine's column: 7 x 80 cells around x = 0, all found again.
  std::vector<Vector3Int> cells;
  std::vector<const TileBase*> tiles;
  for (int x = -3; x <= 3; ++x)
    for (int y = 0; y > -80; --y) {
      cells.push_back({x, y, 0});
      // For odd negative sums the remainder is -1, which still counts as true, so the checkerboard
      // holds below zero. Direct neighbours differ, so a lookup that lands one cell off is
      // noticed.
      tiles.push_back((x + y) % 2 ? gold : dirt);
    }
  map->SetTiles(cells, tiles);
  ASSERT_EQ(map->tileCount(), 7 * 80);
  for (size_t i = 0; i < cells.size(); ++i) ASSERT_EQ(map->GetTile(cells[i]), tiles[i]);
  EXPECT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].size(), cells.size());
}
