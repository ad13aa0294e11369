#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "mine/MineBuilder.h"
#include "mine/MineLayout.h"
#include "mine/TileController.h"
#include "mine/TypeTile.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteSheet.h"
#include "platform/tilemap/Tile.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/tilemap/TilemapCollider2D.h"
#include "platform/tilemap/TilemapRenderer.h"
#include "support/SceneFixture.h"

using game::MineObjects;
using game::TypeTile;
using platform::TileOre;
using platform::Vector3Int;

namespace {

namespace layout = game::layout;
namespace ml = game::mine_layout;

struct BuiltMine : testsupport::SceneFixture {
  MineObjects mine;
  explicit BuiltMine(int world, int zoneLevel = 0) {
    store.SetInt(game::keys::ExpandZone.name, zoneLevel);
    mine = game::BuildMine(*scene, world);
    Step();
  }
};

std::set<std::string> ArtSpriteNames() {
  std::set<std::string> names;
  auto images = platform::LoadSpriteDirectory(std::filesystem::path(OREFALL_SOURCE_ASSETS) / "sprites");
  EXPECT_TRUE(images.has_value());
  if (images)
    for (auto& image : *images) names.insert(image.name);
  return names;
}

// A falling body of `tag` on the named physics layer, as the pipes and the ore spawner make them.
platform::GameObject* DropBody(testsupport::SceneFixture& f, const char* tag, std::string_view layer,
                               platform::Vector2 at) {
  platform::GameObject* body = nullptr;
  f.Build([&](platform::Scene& s) {
    body = s.CreateGameObject(tag);
    body->tag = tag;
    body->layer = f.engine.physics.NameToLayer(layer);
    body->transform.localPosition = at;
    body->AddComponent<platform::CircleCollider2D>()->SetRadius(0.2f);
    body->AddComponent<platform::Rigidbody2D>();
  });
  return body;
}

}  // namespace

// Both worlds: seven columns from the top row down to a bedrock row of None, every cell an ore
// tile with a positive health, locked below the top three rows, tougher as it goes down, no
// boulder in the rows open from the start.
TEST(MineMaps, EachWorldIsAFullShaftOfOreOverBedrock) {
  // The first world pays a single hundredth for its last four ores: none of them lies there.
  const std::set<int> payNothingInFirstWorld = {10, 11, 12, 13};
  for (int world = 0; world < 2; ++world) {
    SCOPED_TRACE(world);
    BuiltMine f(world);
    ASSERT_TRUE(f.mine.mapLoaded);
    const platform::Tilemap* ore = f.mine.oreMap;
    const int rows = layout::kMineTopY - layout::kMineBottomY + 2;
    EXPECT_EQ(ore->tileCount(), 7 * rows);
    std::set<int> kinds;
    int boulders = 0;
    std::map<int, long> healthByBand;  // bands of five rows from the top
    for (int y = layout::kMineTopY; y >= layout::kMineBottomY - 1; --y)
      for (int x = layout::kMineMinX; x <= layout::kMineMaxX; ++x) {
        const TileOre* t = ore->GetTile<TileOre>({x, y, 0});
        ASSERT_NE(t, nullptr) << x << "," << y;
        EXPECT_GT(t->health, 0);
        kinds.insert(t->typeOre);
        if (y == layout::kMineBottomY - 1) {
          EXPECT_EQ(t->typeOre, static_cast<int>(TypeTile::None)) << "bedrock at " << x;
        } else if (t->typeOre == static_cast<int>(TypeTile::None)) {
          ++boulders;
        } else {
          healthByBand[(layout::kMineTopY - y) / 5] += t->health;
        }
        if (y >= 1) {
          EXPECT_NE(t->typeOre, static_cast<int>(TypeTile::None)) << "a boulder in the open rows at " << x;
        }
        if (world == 0) {
          EXPECT_FALSE(payNothingInFirstWorld.count(t->typeOre)) << x << "," << y;
        }
        EXPECT_EQ(f.mine.lockZoneMap->HasTile({x, y, 0}), y < layout::kMineTopY - 2 && y >= layout::kMineBottomY)
            << x << "," << y;
      }
    EXPECT_GE(kinds.size(), 7u) << "too few kinds of ore";
    EXPECT_GE(boulders, 3);
    // Down to the rows the shop's twenty zone levels open (y = -21: the first five bands).
    for (auto it = std::next(healthByBand.begin()); it != healthByBand.end() && it->first < 5; ++it)
      EXPECT_GT(it->second, std::prev(it)->second) << "band " << it->first;
    EXPECT_EQ(f.mine.crackTiles.size(), 3u);
  }
}

TEST(MineMaps, EverySpriteTheMineDrawsIsInTheArt) {
  const std::set<std::string> art = ArtSpriteNames();
  for (int world = 0; world < 2; ++world) {
    BuiltMine f(world);
    for (platform::TilemapRenderer* r : f.mine.renderers) {
      const platform::Tilemap* map = r->gameObject()->GetComponent<platform::Tilemap>();
      map->ForEachTile([&](Vector3Int, const platform::TileBase* t, platform::Color) {
        EXPECT_TRUE(art.count(t->sprite)) << t->name << " draws '" << t->sprite << "'";
      });
    }
    for (const platform::TileBase* crack : f.mine.crackTiles)
      EXPECT_TRUE(art.count(crack->sprite)) << crack->sprite;
  }
}

TEST(MineMaps, ZoneLevelOneOpensTheTopSixRowsOfTheRealMap) {
  BuiltMine f(0, 1);
  for (int y = layout::kMineTopY; y >= layout::kMineBottomY; --y)
    EXPECT_EQ(f.mine.lockZoneMap->HasTile({0, y, 0}), y <= -3) << y;
}

TEST(MineBuilder, WiresTheTileGridAndTheShaft) {
  BuiltMine f(0);
  const MineObjects& m = f.mine;
  game::TileController* tc = m.tileController;
  ASSERT_EQ(game::TileController::Instance, tc);
  EXPECT_EQ(tc->tilemap, m.oreMap);
  EXPECT_EQ(tc->tilemapDamage.Get(), m.damageMap);
  EXPECT_EQ(tc->tilemapLockZone.Get(), m.lockZoneMap);
  EXPECT_EQ(tc->listTilesDamage, m.crackTiles);
  EXPECT_EQ(tc->warningFullText.Get(), m.warningFullText);
  EXPECT_FALSE(m.warningFullText->activeSelf());
  EXPECT_EQ(m.oreMap->gameObject()->tag, "Wall");
  EXPECT_EQ(m.oreCollider->boxCount(), m.oreMap->tileCount());
  EXPECT_EQ(tc->gridInfo.size(), static_cast<size_t>(m.oreMap->tileCount()));
  for (const platform::Tilemap* overlay : {m.damageMap, m.lockZoneMap})
    EXPECT_EQ(overlay->gameObject()->GetComponent<platform::Collider2D>(), nullptr);

  struct Solid {
    platform::GameObject* object;
    float xMin, xMax, yMin, yMax;
  } solids[] = {
      {m.wallLeft, -4.f, -3.f, -35.f, 13.f},
      {m.wallRight, 4.f, 5.f, -35.f, 13.f},
      {m.floor, -3.f, 4.f, -34.f, -33.f},
  };
  for (const Solid& s : solids) {
    SCOPED_TRACE(s.object->name);
    EXPECT_EQ(s.object->tag, "Wall");
    auto* box = s.object->GetComponent<platform::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    platform::Bounds2D b = box->bounds();
    EXPECT_NEAR(b.min().x, s.xMin, 0.02f);
    EXPECT_NEAR(b.max().x, s.xMax, 0.02f);
    EXPECT_NEAR(b.min().y, s.yMin, 0.02f);
    EXPECT_NEAR(b.max().y, s.yMax, 0.02f);
  }
}

TEST(MineBuilder, MissingOrMalformedMapBuildsAnEmptyMineWithOneError) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "orefall_mine_test";
  std::filesystem::create_directories(dir);
  const std::filesystem::path bad = dir / "bad.tmj";
  std::ofstream(bad) << R"({"type":"map","width":7,)";
  const std::filesystem::path noOre = dir / "no_ore.tmj";
  std::ofstream(noOre) << R"({"type":"map","orientation":"orthogonal","width":1,"height":1,"tilewidth":16,)"
                          R"("tileheight":16,"infinite":false,"layers":[],"tilesets":[]})";
  for (const std::filesystem::path& path : {dir / "missing.tmj", bad, noOre}) {
    SCOPED_TRACE(path.string());
    testsupport::SceneFixture f;
    f.store.SetString(game::keys::SaveDestroyTiles.name, R"({"Items":[{"pos":{"x":0,"y":3,"z":0},"health":0}]})");
    platform::LogCapture log;
    MineObjects m = game::BuildMineFromFile(*f.scene, path);
    EXPECT_EQ(log.CountLevel(spdlog::level::err), 1);
    EXPECT_FALSE(m.mapLoaded);
    EXPECT_EQ(m.oreMap->tileCount(), 0);
    ASSERT_NE(m.wallLeft, nullptr);
    f.StepSeconds(11);
    // Without a map there is nothing to restore onto: the player's damage stays stored.
    EXPECT_EQ(f.store.GetString(game::keys::SaveDestroyTiles.name, ""),
              R"({"Items":[{"pos":{"x":0,"y":3,"z":0},"health":0}]})");
  }
  std::filesystem::remove_all(dir);
}

// A real pick body falls onto the real mine: its first contact wears the top tile under it.
TEST(MinePhysics, AShovel5BodyDroppedOnTheMineDamagesTheTileUnderIt) {
  BuiltMine f(0);
  const Vector3Int top{0, layout::kMineTopY, 0};
  const int full = f.mine.oreMap->GetTile<TileOre>(top)->health;
  platform::GameObject* pick = DropBody(f, "Shovel_5", "Pick", {0.5f, layout::kMineTopY + 3.f});
  f.StepSeconds(2);
  EXPECT_NEAR(pick->transform.position().y, layout::kMineTopY + 1.2f, 0.05f);  // resting on the tile
  EXPECT_EQ(f.mine.tileController->gridInfo.at(top), full - 15);
  for (auto& [cell, health] : f.mine.tileController->gridInfo)
    if (cell != top) {
      EXPECT_EQ(health, f.mine.oreMap->GetTile<TileOre>(cell)->health) << cell.x << "," << cell.y;
    }
}

// Worn through, the tile goes and the same body falls onto the next one, which it hits in turn.
TEST(MinePhysics, ABodyFallsThroughTheHoleOfAUsedUpTile) {
  BuiltMine f(0);
  const Vector3Int top{0, layout::kMineTopY, 0}, next{0, layout::kMineTopY - 1, 0};
  f.mine.tileController->gridInfo[top] = 10;  // one hit of 15 uses it up
  const int nextFull = f.mine.oreMap->GetTile<TileOre>(next)->health;
  DropBody(f, "Shovel_5", "Pick", {0.5f, layout::kMineTopY + 3.f});
  f.StepSeconds(3);
  EXPECT_FALSE(f.mine.oreMap->HasTile(top));
  EXPECT_FALSE(f.mine.oreCollider->HasBox(top));
  EXPECT_EQ(f.mine.tileController->gridInfo.at(next), nextFull - 15);
}

// Bursts fall through the tiles, the bedrock and the floor down to the storage below the mine;
// picks and lying ore stop on the floor even where the bedrock is gone.
TEST(MinePhysics, BurstsFallThroughTheFloorPicksAndOreDoNot) {
  BuiltMine f(0);
  const float bedrockTop = layout::kMineBottomY;  // the bedrock row is y = bottom - 1
  // Holes down to the bedrock in columns -2 and 1, and through it in column -2.
  for (Vector3Int c : {Vector3Int{-2, layout::kMineBottomY, 0}, Vector3Int{-2, layout::kMineBottomY - 1, 0},
                       Vector3Int{1, layout::kMineBottomY, 0}})
    f.mine.oreMap->SetTile(c, nullptr);
  platform::GameObject* burst = DropBody(f, "Gold", game::Tags::OrePhysicsLayer, {0.5f, bedrockTop + 3.f});
  platform::GameObject* pick = DropBody(f, "Shovel_1", "Pick", {-1.5f, bedrockTop + 0.5f});
  platform::GameObject* ore = DropBody(f, "Dirt", game::Tags::OreLayer, {1.5f, bedrockTop + 0.5f});
  f.StepSeconds(2);
  EXPECT_LT(burst->transform.position().y, layout::kStorageTriggerY + 1.f);
  EXPECT_NEAR(pick->transform.position().y, ml::kFloorRow + 1.2f, 0.05f);
  EXPECT_NEAR(ore->transform.position().y, bedrockTop + 0.2f, 0.05f);
}
