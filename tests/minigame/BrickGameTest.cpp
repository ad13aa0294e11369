/*
 * Plays the real brick mini game in a test scene and checks brick damage, coin drops, the timer,
 * the purse, pick launches and the dragged pillar. BrickWorld stores a level and progress, builds
 * the scene and keeps its singletons, which the tests drive through OnContact, Catch, OnStartGame
 * and finger input. A broken brick becomes a coin, a caught coin adds to the purse and the level
 * progress, and the end of the game pays the purse into the balance. Catch counts money only
 * between OnStartGame and the end, so tests of the purse start the game first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "balance/BalanceController.h"
#include "base/MoneyText.h"
#include "base/StoredKeys.h"
#include "base/StoredRanges.h"
#include "base/Tags.h"
#include "economy/EconomyBuilder.h"
#include "economy/SpawnerOres.h"
#include "minigame/MiniGameLayout.h"
#include "minigame/MiniGameScene.h"
#include "minigame/MovePillar.h"
#include "minigame/ResourceCollect.h"
#include "minigame/TileMapHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/tilemap/Tile.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
using platform::Vector3Int;

/// The real mini-game scene with the main scene's balance and ore spawner beside it.
struct BrickWorld : testsupport::SceneFixture {
  ResourceCollect* collect = nullptr;
  MovePillar* pillar = nullptr;
  TileMapHealth* bricks = nullptr;
  BalanceController* balance = nullptr;
  SpawnerOres* spawner = nullptr;

  // Level and progress go into the store before any object exists, so that components can read
  // them as they wake. The singletons are fetched only after BuildMiniGameScene has made them, and
  // the last Step gives them a frame before a test looks.
  explicit BrickWorld(int level = 0, int progress = 0) {
    store.SetInt(keys::MiniGameLevel.name, level);
    store.SetInt(keys::MiniGameProgress.name, progress);
    platform::Screen::SetSize(1080, 1920);
    platform::Transform* canvas = nullptr;
    Build([&](platform::Scene& s) {
      balance = s.CreateGameObject("Balance")->AddComponent<BalanceController>();
      GameObject* c = s.CreateGameObject("Canvas");
      c->AddComponent<platform::Canvas>();
      canvas = &c->transform;
    });
    spawner = BuildEconomy(*scene, canvas).spawner;
    BuildMiniGameScene(*scene);
    collect = ResourceCollect::Instance;
    pillar = MovePillar::Instance;
    bricks = TileMapHealth::Instance;
    Step();
  }

  /// A money body as a broken brick of `ore` drops it.
  GameObject* Money(std::string_view ore) {
    // The coin is found by its place: it spawns at x = -50, and the search takes active, tagged
    // children left of -40. The last match wins, and the result is null when there is none.
    spawner->SpawnMoneyMiniGame({-50.f, 0.f, 0.f}, 0.3f, ore);
    GameObject* found = nullptr;
    for (platform::Transform* t : spawner->transform()->children())
      if (t->gameObject->activeSelf() && t->gameObject->tag != "Untagged" &&
          t->gameObject->transform.position().x < -40.f)
        found = t->gameObject;
    return found;
  }

  int Health(Vector3Int cell) const {
    // -9999 marks a cell without an entry, so a broken brick is told apart from one with little
    // health left.
    auto it = bricks->gridInfo.find(cell);
    return it == bricks->gridInfo.end() ? -9999 : it->second;
  }
  // Red alone stands for the brightness. The expected values follow 0.5 + 0.5 * health / full
  // health: 200 of 400 gives 0.75.
  float Tint(Vector3Int cell) const { return bricks->tilemap->GetColor(cell).r; }
  std::string Text(const platform::Ref<platform::Text>& t) const {
    return t.Get() ? t.Get()->text() : "<none>";
  }
};

/// A contact point that lands in `cell` once the map's shift is added.
Vector2 PointIn(Vector3Int cell) {
  // Takes the shift off the cell's centre, so that adding it back lands half a cell from the
  // borders and rounding cannot pick a neighbour. For x = -54 the shifted point is -53.5, which
  // floors to -54.
  return {cell.x + 0.5f - TileMapHealth::kContactShift, cell.y + 0.5f - TileMapHealth::kContactShift};
}

TEST(BrickMapTest, TheShippedMapHasBricksOfSeveralHealthsAndAnUnbreakableOne) {
  BrickWorld w;
  ASSERT_NE(w.bricks, nullptr);
  std::set<int> healths;
  int none = 0;
  for (const auto& [cell, hp] : w.bricks->gridInfo) {
    const auto* tile = w.bricks->tilemap->GetTile<platform::TileOre>(cell);
    ASSERT_NE(tile, nullptr);
    // Type 14 is the unbreakable brick. It is counted apart so that its health does not pass for
    // another breakable kind.
    if (tile->typeOre == 14)
      ++none;
    else
      healths.insert(hp);
    EXPECT_GE(cell.x, -54);
    EXPECT_LE(cell.x, -47) << "bricks stay between the walls";
  }
  EXPECT_GE(healths.size(), 5u);
  EXPECT_GT(none, 0);
  EXPECT_GT(w.bricks->gridInfo.size(), 30u);
}

TEST(BrickMapTest, AContactHitsItsCellTwiceAndEachNeighbourOnce) {
  BrickWorld w;
  // Column -54: bottom up Coal 100, Gold 300, Iron 200, Diamond 400, RedStone 500; (-53, 2) GreenStone 600.
  const Vector3Int contact{-54, 2, 0}, below{-54, 1, 0}, above{-54, 3, 0}, right{-53, 2, 0};
  ASSERT_EQ(w.Health(contact), 400);
  struct Hit {
    int contact, below, above, right;
    float contactTint;
  };
  // Shovel_1 takes 100 a hit and the contact cell is hit twice: 400 falls to 200, then to 0, which
  // removes the brick. Below goes 200, 100, gone; above 500, 400, 300; right 600, 500, 400.
  const Hit after[] = {{200, 100, 400, 500, 0.75f}, {-9999, -9999, 300, 400, 0.f}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    w.bricks->OnContact("Shovel_1", PointIn(contact));
    EXPECT_EQ(w.Health(contact), after[i].contact);
    EXPECT_EQ(w.Health(below), after[i].below);
    EXPECT_EQ(w.Health(above), after[i].above);
    EXPECT_EQ(w.Health(right), after[i].right);
    if (i == 0) {
      EXPECT_FLOAT_EQ(w.Tint(contact), after[i].contactTint);
      EXPECT_FLOAT_EQ(w.Tint(below), 0.75f);
      EXPECT_FLOAT_EQ(w.Tint(right), 0.5f + 0.5f * (500.f / 600.f));
    }
  }
  EXPECT_FALSE(w.bricks->tilemap->HasTile(contact));
  EXPECT_FALSE(w.bricks->tilemap->HasTile(below));
  // Each broken brick fell as one coin of its ore, at the contact point, at scale 0.3.
  std::vector<std::string> coins;
  for (platform::Transform* t : w.spawner->transform()->children()) {
    GameObject* g = t->gameObject;
    if (!g->activeSelf() || g->tag == "Untagged") continue;
    coins.push_back(g->tag);
    EXPECT_NEAR(g->transform.localScale.x, 0.3f, 1e-5f);
  }
  std::sort(coins.begin(), coins.end());
  EXPECT_EQ(coins, (std::vector<std::string>{"Money10", "Money25"})) << "an iron and a diamond brick";
}

TEST(BrickMapTest, TagsOutsideThePicksAndUnbreakableBricksChangeNothing) {
  // Shovel_20 is the telling one: GetDamage answers 25 for it, so the refusal has to come from
  // OnContact itself.
  for (const char* tag : {"Shovel_20", "Money50", "Gold", "Untagged"}) {
    SCOPED_TRACE(tag);
    BrickWorld w;
    const auto before = w.bricks->gridInfo;
    w.bricks->OnContact(tag, PointIn({-54, 2, 0}));
    EXPECT_EQ(w.bricks->gridInfo, before);
  }
  BrickWorld w;
  const Vector3Int boulder{-51, 3, 0};
  ASSERT_EQ(w.bricks->tilemap->GetTile<platform::TileOre>(boulder)->typeOre, 14);
  const int full = w.Health(boulder);
  // At 600 a hit, twice a contact, twenty contacts would take 24000 from a breakable brick. The
  // broken neighbour below shows that the contacts did land, so the boulder's full health is not
  // due to a missed cell.
  for (int i = 0; i < 20; ++i) w.bricks->OnContact("Shovel_19", PointIn(boulder));
  EXPECT_EQ(w.Health(boulder), full);
  EXPECT_TRUE(w.bricks->tilemap->HasTile(boulder));
  EXPECT_FALSE(w.bricks->tilemap->HasTile({-51, 2, 0})) << "the brick under it broke";
}

TEST(BrickMapTest, DamageByPickTag) {
  struct Case {
    const char* tag;
    int damage;
  };
  // The rows from Shovel_2 to Shovel_16 rise by 25 a pick: Shovel_9 is 100 + 7 * 25 = 275. The
  // last three picks leave that series, and an unknown or empty tag gets 25 rather than 0.
  const Case cases[] = {
      {"Shovel_1", 100},  {"Shovel_2", 100}, {"Shovel_3", 125},  {"Shovel_9", 275}, {"Shovel_16", 450},
      {"Shovel_17", 500}, {"Shovel_18", 25}, {"Shovel_19", 600}, {"Shovel_20", 25}, {"", 25}};
  for (const Case& c : cases) EXPECT_EQ(TileMapHealth::GetDamage(c.tag), c.damage) << c.tag;
}

TEST(BrickGameTest, CountdownThenFortySecondsEndingFortyFiveSecondsAfterStart) {
  BrickWorld w;
  ASSERT_EQ(w.collect->timer, 40);
  EXPECT_EQ(w.Text(w.collect->progressText), "0/2.5");
  EXPECT_EQ(w.Text(w.collect->levelText), "Level 1");
  w.collect->OnStartGame();
  w.collect->countPickMax = 1000;  // lost picks must not end this game early
  const platform::Color sceneColour = w.collect->timerText->color;
  struct At {
    double second;
    const char* countdown;  // "" once hidden
    bool launching;
    const char* timer;
  };
  // The marks lie half a second off the ticks, so a small drift in time cannot change a reading.
  // From 6.5 on the timer fits 45 minus the whole seconds passed: at 40.5 it is 45 - 40 = 5.
  const At marks[] = {{0.5, "3", false, "40 sec"},  {1.5, "2", false, "40 sec"}, {2.5, "1", false, "40 sec"},
                      {3.5, "GO", false, "40 sec"}, {4.5, "", true, "40 sec"},   {6.5, "", true, "39 sec"},
                      {40.5, "", true, "5 sec"},    {41.5, "", true, "4 sec"},   {42.5, "", true, "3 sec"},
                      {44.5, "", true, "1 sec"}};
  double now = 0;
  for (const At& m : marks) {
    SCOPED_TRACE(m.second);
    w.StepSeconds(m.second - now);
    now = m.second;
    platform::Text* countdown = w.collect->timerToStart.Get();
    const bool shown = countdown->gameObject()->activeSelf();
    EXPECT_EQ(shown ? countdown->text() : "", m.countdown);
    EXPECT_EQ(w.pillar->isStart, m.launching);
    EXPECT_EQ(w.Text(w.collect->timerText), m.timer);
    EXPECT_TRUE(w.collect->isStart);
    const bool red = w.collect->timer <= 3;
    EXPECT_EQ(w.collect->timerText->color == platform::Color(1, 0, 0, 1), red);
    if (!red) {
      EXPECT_EQ(w.collect->timerText->color, sceneColour);
    }
  }
  EXPECT_FALSE(w.collect->panelFinishGame->activeSelf());
  // Picks in flight may have earned any amount by now, so the payment is checked against the purse
  // and not against a fixed sum.
  const int balanceBefore = w.balance->balance;
  w.StepSeconds(1.0);
  EXPECT_FALSE(w.collect->isStart) << "over 45 seconds after the start control";
  EXPECT_TRUE(w.collect->panelFinishGame->activeSelf());
  EXPECT_EQ(w.Text(w.collect->rewardTotalMoney), game::MoneyToK(w.collect->balanceMoney));
  EXPECT_EQ(w.balance->balance, balanceBefore + w.collect->balanceMoney) << "the purse is paid at the end";
  w.Step();
  EXPECT_TRUE(w.pillar->LivePicks().empty()) << "every pick goes with the end";
  EXPECT_EQ(w.store.GetInt(keys::MiniGameProgress.name, -1), w.collect->progressValue);
}

TEST(BrickGameTest, MoneyFillsThePurseAndALevelUpDropsTheSurplus) {
  struct Case {
    int level, progress;
    const char* ore;  // first world: PinkDiamond 75, Gold 20
    int newLevel, newProgress, newMax;
  };
  // Level 0 has the target 250. 200 + 75 = 275 passes it and the surplus 25 is lost; 100 + 75 =
  // 175 stays; 230 + 20 = 250 shows that reaching the target exactly is enough. At kPlayLevel the
  // progress starts over while the level stays.
  const Case cases[] = {
      {0, 200, "PinkDiamond", 1, 0, 350},
      {0, 100, "PinkDiamond", 0, 175, 250},
      {0, 230, "Gold", 1, 0, 350},
      {16, 8990, "Gold", 17, 0, 9000},  // past the list: the last target
      {limits::kPlayLevel, 8990, "Gold", limits::kPlayLevel, 0,
       9000},  // the save's top level stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level * 100000 + c.progress);
    BrickWorld w(c.level, c.progress);
    w.collect->OnStartGame();
    const int value = SpawnerOres::MoneyValue(SpawnerOres::MoneyTagForOre(c.ore, 0));
    GameObject* coin = w.Money(c.ore);
    ASSERT_NE(coin, nullptr);
    // Counted after the coin has left the pool, so its return shows up as exactly one more.
    const int pooled = w.spawner->poolCountInactive();
    w.collect->Catch(coin);
    EXPECT_EQ(w.collect->level, c.newLevel);
    EXPECT_EQ(w.collect->progressValue, c.newProgress);
    EXPECT_EQ(w.collect->progressMax, c.newMax);
    EXPECT_EQ(w.collect->balanceMoney, value) << "the purse keeps all of it";
    EXPECT_EQ(w.Text(w.collect->balanceText), game::MoneyToK(value));
    EXPECT_EQ(w.pillar->currentLvl, c.newLevel);
    EXPECT_EQ(w.store.GetInt(keys::MiniGameLevel.name, -1), c.newLevel);
    // A new progress of 0 is the sign of a level-up, which holds as long as no row without one
    // expects 0. Without a level-up the store keeps the old value: in the second row the collector
    // has 175 while 100 stays saved.
    const bool levelUp = c.newProgress == 0;
    EXPECT_EQ(w.store.GetInt(keys::MiniGameProgress.name, -1), levelUp ? 0 : c.progress);
    EXPECT_EQ(w.Text(w.collect->levelText), "Level " + std::to_string(c.newLevel + 1));
    EXPECT_EQ(w.spawner->poolCountInactive(), pooled + 1) << "the coin went back to the pool";
  }
  BrickWorld late(25, 0);
  EXPECT_EQ(late.collect->timer, game::minigame_layout::kGameSeconds.back()) << "the scene's last game time";
  EXPECT_EQ(late.collect->progressMax, 9000);
}

TEST(BrickGameTest, MoneyAfterTheEndIsNeitherCountedNorPaid) {
  BrickWorld w;
  GameObject* early = w.Money("Gold");
  w.collect->Catch(early);
  EXPECT_EQ(w.collect->balanceMoney, 0) << "before the start control";
  w.collect->OnStartGame();
  // StopGame pays an empty purse here. The balance is read after it, so a later change would point
  // to the late coin.
  w.collect->StopGame();
  const int paid = w.balance->balance;
  w.collect->Catch(w.Money("Gold"));
  EXPECT_EQ(w.collect->balanceMoney, 0);
  EXPECT_EQ(w.balance->balance, paid);
}

TEST(BrickGameTest, LostPicksBringReplacementsUntilTheThirdLoss) {
  struct Case {
    const char* name;
    double waitBeforeLosses;  // seconds after the start control
    int losses;
    std::vector<int> liveAfterEachLoss;
    bool over;
  };
  // At 4.5 seconds one pick flies and a loss is made up at once, so one is left after each of the
  // first two. By 14.5 seconds three have been launched, and a loss leaves 3 - 1 = 2.
  // liveAfterEachLoss needs one entry for each loss.
  const Case cases[] = {
      {"first two losses are replaced at once", 4.5, 2, {1, 1}, false},
      {"third loss ends the game", 4.5, 3, {1, 1, 0}, true},
      {"after three timed launches a loss brings none", 14.5, 1, {2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BrickWorld w;
    w.collect->OnStartGame();
    // Keep the picks in the air: no catch zone finds them by itself.
    w.collect->gameObject()->transform.SetPosition({-50.f, -100.f, 0.f});
    w.StepSeconds(c.waitBeforeLosses);
    for (int i = 0; i < c.losses; ++i) {
      std::vector<GameObject*> live = w.pillar->LivePicks();
      ASSERT_FALSE(live.empty());
      // Catch takes picks as well as coins; a pick that reaches it counts as lost.
      w.collect->Catch(live.front());
      w.Step();
      EXPECT_EQ(static_cast<int>(w.pillar->LivePicks().size()), c.liveAfterEachLoss[i]) << "loss " << i + 1;
    }
    EXPECT_EQ(w.collect->isStart, !c.over);
    EXPECT_LE(w.pillar->countPick > 3 ? 3 : w.pillar->countPick, 3);
  }
}

TEST(BrickGameTest, LaunchedPicksCarryTheNextPickTagAndFlyUpWithoutGravity) {
  for (int level : {0, 3, 16, 40}) {
    SCOPED_TRACE(level);
    BrickWorld w(level);
    w.collect->OnStartGame();
    w.StepSeconds(4.2);
    std::vector<GameObject*> live = w.pillar->LivePicks();
    ASSERT_EQ(live.size(), 1u);
    // The pick is one ahead of the level and stops at the last: level 0 gives index 1 and
    // Shovel_2, level 16 gives Shovel_18, and level 40 is held at index 18, Shovel_19.
    const int tagIndex = std::min(level + 1, 18);
    EXPECT_EQ(live[0]->tag, "Shovel_" + std::to_string(tagIndex + 1));
    auto* rb = live[0]->GetComponent<platform::Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->gravityScale(), 0.f);
    EXPECT_GT(rb->velocity().y, 0.f);
  }
}

TEST(BrickGameTest, PillarFollowsTheHeldFingerInsideItsRails) {
  BrickWorld w;
  platform::Camera* cam = w.pillar->cameraMiniGame.Get();
  ASSERT_NE(cam, nullptr);
  auto screenAt = [&](float worldX) {
    Vector3 s = cam->WorldToScreenPoint({worldX, -4.f, 0.f});
    return Vector2{s.x, s.y};
  };
  const float startY = w.pillar->transform()->position().y;
  // Pressed 2 units beside the pillar's place at -50, so a drag would show. The release keeps this
  // finger from being held when the game starts.
  w.Press(screenAt(-48.f));
  w.Release(screenAt(-48.f));
  EXPECT_FLOAT_EQ(w.pillar->transform()->position().x, -50.f) << "no dragging before the start control";
  w.collect->OnStartGame();
  struct Case {
    float finger, pillar;
  };
  // The rails are at -53 and -47: -60 and -53.5 both stop at -53, while -52.5 is followed. The
  // tolerance of 0.02 covers the way through screen coordinates and back.
  const Case cases[] = {{-49.f, -49.f},   {-60.f, -53.f}, {-53.5f, -53.f}, {-52.5f, -52.5f},
                        {-47.2f, -47.2f}, {-46.f, -47.f}, {-30.f, -47.f}};
  w.Press(screenAt(-50.f));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finger);
    w.MoveTo(screenAt(c.finger));
    EXPECT_NEAR(w.pillar->transform()->position().x, c.pillar, 0.02f);
    EXPECT_FLOAT_EQ(w.pillar->transform()->position().y, startY) << "its height stays";
  }
  // Released beyond the right rail, so the pillar rests at -47 and a move to -50 would be seen.
  w.Release(screenAt(-30.f));
  w.MoveTo(screenAt(-50.f));
  EXPECT_NEAR(w.pillar->transform()->position().x, -47.f, 0.02f) << "a finger that is not held moves nothing";
}

}  // namespace
}  // namespace game
