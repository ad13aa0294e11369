#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "base/JsonHelper.h"
#include "base/StoredKeys.h"
#include "mine/MineFixture.h"
#include "platform/core/Log.h"
#include "sell/CollectCoin.h"

using minetest::MineFixture;
using platform::Color;
using platform::Vector3Int;

namespace {

constexpr const char* kExample =
    R"({"Items":[{"pos":{"x":-1,"y":-4,"z":0},"health":35},{"pos":{"x":0,"y":-4,"z":0},"health":-5}]})";

// Row -4: a stone of 40 and a dirt of 20; row -5: two dirts of 50. Both rows locked or not.
void TwoTileMine(MineFixture& f, bool locked) {
  f.Rows(-1, -4, {"Sd", "DD"});
  if (locked) f.LockRows(-4, -5, -1, 0);
}

}  // namespace

TEST(TileControllerSave, TenSecondSaveWritesTheExactCompactText) {
  MineFixture f;
  TwoTileMine(f, false);
  f.Build();
  f.HitFromAbove({-1, -4, 0}, "Shovel_1");  // 40 -> 35
  f.HitFromAbove({0, -4, 0}, "Shovel_7");   // 20 -> -5, removed
  EXPECT_EQ(f.Stored(), "<unset>");
  f.StepSeconds(9.9);
  EXPECT_EQ(f.Stored(), "<unset>");  // the countdown has not run out yet
  f.StepSeconds(0.2);
  EXPECT_EQ(f.Stored(), kExample);
  EXPECT_FALSE(f.tc->HasUnsavedChanges());
}

// The save writes its text by hand into a kept buffer; it must stay the text the JSON library
// makes and reads back, down to the int limits.
TEST(TileControllerSave, HandWrittenSaveTextIsTheLibrarysText) {
  using Item = game::TileController::SaveItem;
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const std::vector<std::vector<Item>> cases = {
      {},
      {{{0, 0, 0}, 0}},
      {{{-1, -4, 0}, 35}, {{0, -4, 0}, -5}},
      {{{kMin, kMax, -7}, kMin}, {{kMax, kMin, 3}, kMax}},
  };
  std::string text = "left over from an earlier save";
  for (const auto& items : cases) {
    SCOPED_TRACE(items.size());
    game::TileController::WriteSaveText(items, text);
    EXPECT_EQ(text, game::JsonHelper::ToJson(items));
    const auto back = game::JsonHelper::FromJson<Item>(text);
    ASSERT_EQ(back.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(back[i].pos, items[i].pos);
      EXPECT_EQ(back[i].health, items[i].health);
    }
  }
}

TEST(TileControllerSave, AGridWithNoHitsIsStoredAsAnEmptyList) {
  MineFixture f;
  TwoTileMine(f, false);
  f.Build();
  f.StepSeconds(10.1);
  EXPECT_EQ(f.Stored(), R"({"Items":[]})");
}

TEST(TileControllerSave, CountdownStandsStillAtTimeScaleZero) {
  MineFixture f;
  TwoTileMine(f, false);
  f.Build();
  f.engine.time.timeScale = 0.f;
  f.StepSeconds(30);
  EXPECT_EQ(f.Stored(), "<unset>");
}

TEST(TileControllerSave, RestartRestoresWearHolesAndUnlocksDestroyedCells) {
  MineFixture f;
  TwoTileMine(f, true);
  f.store.SetString(game::keys::SaveDestroyTiles.name, kExample);
  f.Build();
  const Vector3Int worn{-1, -4, 0}, hole{0, -4, 0};
  EXPECT_EQ(f.Health(worn), 35);
  EXPECT_EQ(f.Health(hole), INT32_MIN);  // gone before the grid is read
  EXPECT_FALSE(f.ore->HasTile(hole));
  EXPECT_FALSE(f.lockZone->HasTile(hole));
  EXPECT_TRUE(f.lockZone->HasTile(worn));  // worn, not destroyed: still locked
  // 35 of 40 is above 0.7: tinted, no crack.
  EXPECT_EQ(f.damage->GetTile(worn), nullptr);
  EXPECT_FLOAT_EQ(f.ore->GetColor(worn).r, 0.75f + 0.25f * (35.f / 40.f));
  EXPECT_EQ(f.Health({-1, -5, 0}), 50);
  EXPECT_EQ(f.tc->gridSaveTiles.size(), 2u);
}

TEST(TileControllerSave, A35Of50TileComesBackLightlyCrackedWithoutTint) {
  MineFixture f;
  f.Rows(0, 0, {"D"});
  f.store.SetString(game::keys::SaveDestroyTiles.name, R"({"Items":[{"pos":{"x":0,"y":0,"z":0},"health":35}]})");
  f.Build();
  EXPECT_EQ(f.damage->GetTile({0, 0, 0}), f.crack1);
  EXPECT_EQ(f.ore->GetColor({0, 0, 0}), Color::White());
}

TEST(TileControllerSave, HitsSurviveARoundTripThroughTheStore) {
  MineFixture f;
  f.Rows(-1, 0, {"DDD", "DDD"});
  f.Build();
  for (int i = 0; i < 3; ++i) f.HitFromAbove({-1, 0, 0}, "Shovel_1");
  f.HitFromAbove({1, 0, 0}, "Shovel_17");
  f.StepSeconds(10.1);
  const std::string saved = f.Stored();
  f.Restart();
  EXPECT_EQ(f.Health({-1, 0, 0}), 35);
  EXPECT_FALSE(f.ore->HasTile({1, 0, 0}));
  EXPECT_EQ(f.damage->GetTile({-1, 0, 0}), f.crack1);
  f.StepSeconds(10.1);
  EXPECT_EQ(f.Stored(), saved);
}

// A text that is not what the game writes loads as no damage, with one warning, and stays in the
// store until the next ten-second save (tearing down does not rewrite it).
TEST(TileControllerSave, BadStoredTextLoadsAsNoDamageAndIsKeptUntilTheNextSave) {
  const char* texts[] = {
      "{not json",
      R"({"Items":5})",
      R"([1,2,3])",
      R"({"Items":[{"pos":{"x":0,"y":0},"health":10}]})",
      R"({"Items":[{"pos":{"x":0,"y":0,"z":0},"health":"ten"}]})",
      R"({"Items":[{"pos":{"x":1e300,"y":0,"z":0},"health":10}]})",
      R"({"Items":[{"pos":{"x":0,"y":0,"z":0},"health":4294967296}]})",
      R"({"Items":[{"pos":{"x":0.5,"y":0,"z":0},"health":10}]})",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    MineFixture f;
    f.Rows(0, 0, {"D"});
    f.store.SetString(game::keys::SaveDestroyTiles.name, text);
    platform::LogCapture log;
    f.Build();
    EXPECT_EQ(log.CountLevel(spdlog::level::warn), 1);
    EXPECT_EQ(f.Health({0, 0, 0}), 50);
    EXPECT_TRUE(f.ore->HasTile({0, 0, 0}));
    f.Restart();
    EXPECT_EQ(f.Stored(), text);
    f.StepSeconds(10.1);
    EXPECT_EQ(f.Stored(), R"({"Items":[]})");
  }
}

TEST(TileControllerSave, ItemsOutsideTheMapAreSkippedWithOneWarning) {
  MineFixture f;
  f.Rows(0, 0, {"DD"});
  f.store.SetString(
      game::keys::SaveDestroyTiles.name,
      R"({"Items":[{"pos":{"x":9,"y":0,"z":0},"health":0},{"pos":{"x":0,"y":0,"z":0},"health":0},)"
      R"({"pos":{"x":1,"y":0,"z":3},"health":0},{"pos":{"x":1,"y":-70,"z":0},"health":10}]})");
  platform::LogCapture log;
  f.Build();
  EXPECT_EQ(log.CountLevel(spdlog::level::warn), 1);
  EXPECT_TRUE(log.Contains("skipped 3"));
  EXPECT_FALSE(f.ore->HasTile({0, 0, 0}));
  EXPECT_TRUE(f.ore->HasTile({1, 0, 0}));
  EXPECT_EQ(f.tc->gridSaveTiles.size(), 1u);
  f.StepSeconds(10.1);
  EXPECT_EQ(f.Stored(), R"({"Items":[{"pos":{"x":0,"y":0,"z":0},"health":0}]})");
}

TEST(TileControllerSave, StoredHealthAboveFullIsClampedToFull) {
  MineFixture f;
  f.Rows(0, 0, {"D"});
  f.store.SetString(game::keys::SaveDestroyTiles.name, R"({"Items":[{"pos":{"x":0,"y":0,"z":0},"health":900}]})");
  f.Build();
  EXPECT_EQ(f.Health({0, 0, 0}), 50);
  EXPECT_EQ(f.damage->GetTile({0, 0, 0}), nullptr);
  EXPECT_EQ(f.ore->GetColor({0, 0, 0}), Color::White());
  f.HitFromAbove({0, 0, 0}, "Shovel_1");
  EXPECT_EQ(f.Health({0, 0, 0}), 45);
}

// The last hits before the app quits or goes to the background are kept; the engine events are
// let go when the grid is destroyed.
TEST(TileControllerSave, QuitPauseAndTeardownSaveUnsavedHits) {
  MineFixture f;
  f.Rows(0, 0, {"DD"});
  f.Build();
  const std::string one = R"({"Items":[{"pos":{"x":0,"y":0,"z":0},"health":45}]})";

  f.engine.applicationPause.Invoke(false);  // coming back saves nothing
  f.HitFromAbove({0, 0, 0}, "Shovel_1");
  f.engine.applicationPause.Invoke(false);
  EXPECT_EQ(f.Stored(), "<unset>");
  f.engine.applicationPause.Invoke(true);
  EXPECT_EQ(f.Stored(), one);

  f.store.SetString(game::keys::SaveDestroyTiles.name, "probe");
  f.engine.applicationQuit.Invoke();  // nothing new since the last save
  EXPECT_EQ(f.Stored(), "probe");
  f.store.SetString(game::keys::SaveDestroyTiles.name, one);

  f.HitFromAbove({1, 0, 0}, "Shovel_1");
  f.engine.applicationQuit.Invoke();
  const std::string two =
      R"({"Items":[{"pos":{"x":0,"y":0,"z":0},"health":45},{"pos":{"x":1,"y":0,"z":0},"health":45}]})";
  EXPECT_EQ(f.Stored(), two);

  f.HitFromAbove({1, 0, 0}, "Shovel_1");
  platform::Destroy(f.root);
  f.Step();
  EXPECT_EQ(f.Stored(),
            R"({"Items":[{"pos":{"x":0,"y":0,"z":0},"health":45},{"pos":{"x":1,"y":0,"z":0},"health":40}]})");
  f.store.SetString(game::keys::SaveDestroyTiles.name, "after");
  f.engine.applicationQuit.Invoke();
  f.engine.applicationPause.Invoke(true);
  EXPECT_EQ(f.Stored(), "after");
}

// World completion clears the key and then reloads the scene: hits from the old world must not
// come back through the teardown save.
TEST(TileControllerSave, TeardownDoesNotUndoAWorldReset) {
  MineFixture f;
  f.Rows(0, 0, {"D"});
  f.Build();
  f.HitFromAbove({0, 0, 0}, "Shovel_1");
  f.store.SetString(game::keys::SaveDestroyTiles.name, "");
  platform::Destroy(f.root);
  f.Step();
  EXPECT_EQ(f.Stored(), "");
}

// The real world completion, from each text the session may have started on: a teardown before the
// first ten-second save must leave the reset key alone.
TEST(TileControllerSave, AWorldCompletionKeepsTheOldWorldsHitsOutOfTheStore) {
  const char* starts[] = {nullptr, "", kExample};
  for (const char* start : starts) {
    SCOPED_TRACE(start ? start : "<unset>");
    MineFixture f;
    f.Rows(-1, -4, {"Sd", "DD"});
    if (start) f.store.SetString(game::keys::SaveDestroyTiles.name, start);
    f.store.SetInt(game::KeyName(game::keys::WorldProgress, 0), 100000 - 1);
    f.Build();
    auto* collector = f.root->scene()->CreateGameObject("Collector")->AddComponent<game::CollectCoin>();
    f.Step();
    f.HitFromAbove({-1, -5, 0}, "Shovel_1");
    platform::GameObject* coin = f.root->scene()->CreateGameObject("Coin");
    coin->tag = std::string(game::Tags::Money5);
    collector->Collect(coin);
    ASSERT_TRUE(collector->isNextWorld);
    EXPECT_EQ(f.Stored(), "");
    platform::Destroy(f.root);
    f.engine.applicationQuit.Invoke();
    f.Step();
    EXPECT_EQ(f.Stored(), "");
    f.engine.time.timeScale = 1.f;
  }
}
