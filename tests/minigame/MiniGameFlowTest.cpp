/*
 * Plays the trip from the main scene into the mini game and back on a headless GameApp, and checks
 * what the trip may change and what it must leave alone. PrepareSave fills a SQLite save in a
 * temporary directory before an app is started on it, so a case is set up by stored keys rather
 * than by play. The helpers then act as the player: they find objects by name, queue pointer
 * events and advance the app with RunHeadless. Results are read from the scenes, from singletons
 * such as BalanceController::Instance, which need a started app, and from the stored keys. The
 * last test runs the real executable instead and reads its output and save.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/SceneIndex.h"
#include "balance/BalanceController.h"
#include "base/MoneyText.h"
#include "base/RunStats.h"
#include "base/ShopPrice.h"
#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "board/Slot.h"
#include "economy/ResourceStorage.h"
#include "economy/SpawnerOres.h"
#include "hub/GameManager.h"
#include "mine/TileController.h"
#include "minigame/ResourceCollect.h"
#include "platform/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sell/CollectCoin.h"
#include "support/Process.h"

using namespace platform;

namespace {

// The seed is fixed so that a failing run can be repeated. Frames are driven by the tests' own
// RunHeadless calls, and the autoplay test sets its extra flag on the returned copy.
game::AppOptions HeadlessOptions(const std::string& dir) {
  game::AppOptions o;
  o.headless = true;
  o.seconds = 1;
  o.dataDir = dir;
  o.seed = 3;
  return o;
}

/// A returning player one coin short of completing level 2.
void PrepareSave(const std::string& dir, int tickets, const std::string& miniGameTime) {
  // The handle is local, so it is gone before the caller starts an app on the same directory.
  // Tests that need other values reopen the file afterwards and overwrite single keys.
  auto store = SqliteStore::Open(std::filesystem::path(dir) / "save.db");
  ASSERT_TRUE(store);
  store->SetInt(game::keys::Tutorial.name, 1);
  store->SetInt(game::keys::TutorialDynamite.name, 1);
  store->SetInt(game::keys::Level.name, 2);
  // One below the level's target: if the target were 50, 49 would be stored. The one body that
  // CompleteLevelTwo hands over is then enough.
  store->SetInt(game::keys::LevelProgress.name, game::ShopPrice::GetLvlProgress(2, 0) - 1);
  store->SetInt(game::keys::BalanceTickets.name, tickets);
  store->SetInt("Slot_1", 3);
  // An empty time leaves the key unwritten, which is how the tests ask for a free game that is
  // ready.
  if (!miniGameTime.empty()) store->SetString(game::keys::TimeAvaibleMiniGame.name, miniGameTime);
}

/// Object by name in the active scene (shown ones only).
GameObject* Shown(game::GameApp& app, const char* name) {
  // The search follows the active scene. While the mini game is active, objects of the main scene
  // are not found here; InMain looks those up.
  Scene* s = app.engine().scenes.GetActiveScene();
  return s ? s->Find(name) : nullptr;
}

// Press and release get a frame each, so the app sees them one after the other. The point is read
// once, so both land on the same spot even if the element moves in between. The helper returns
// void because ASSERT_ macros require it, and a failed one leaves only this helper, not the
// calling test.
void TapObject(game::GameApp& app, const char* name) {
  GameObject* g = Shown(app, name);
  ASSERT_NE(g, nullptr) << name << " is not on screen";
  Vector2 at = g->GetComponent<RectTransform>()->ScreenCenter();
  app.engine().input.QueuePointer(PointerAction::Down, at);
  app.RunHeadless(1.0 / 60);
  app.engine().input.QueuePointer(PointerAction::Up, at);
  app.RunHeadless(1.0 / 60);
}

/// Runs until `name` is shown (real seconds at most), true when it is.
bool WaitFor(game::GameApp& app, const char* name, double seconds) {
  // The check comes before the run, so an object already on screen costs no time. With 3 seconds
  // this makes about 30 steps of 0.1.
  for (double t = 0; t < seconds; t += 0.1) {
    if (Shown(app, name)) return true;
    app.RunHeadless(0.1);
  }
  // Catches an object that appeared during the last step.
  return Shown(app, name) != nullptr;
}

/// Holds a finger on the field and keeps it under the lowest pick, `seconds` long or until the
/// finish panel shows.
void PlayByFinger(game::GameApp& app, double seconds) {
  // The active scene is taken on entry, so the mini game must already be the active one when this
  // is called.
  Scene* mg = app.engine().scenes.GetActiveScene();
  Camera* cam = mg->Find("MiniGame Camera")->GetComponent<Camera>();
  // Read once, since only the sideways place of the finger changes during play.
  const float pillarY = mg->Find("Pillar")->transform.position().y;
  bool down = false;
  int frame = 0;
  // The limit is in frames of 1/60 s: 60 seconds allow at most 3600. The finish panel ends the
  // loop earlier.
  for (; frame < seconds * 60 && !Shown(app, "Finish Panel"); ++frame) {
    // With no pick in the air the finger goes to x = -50, which is also where it is lifted at the
    // end.
    float x = -50.f, lowest = std::numeric_limits<float>::max();
    for (std::string_view tag : game::Tags::Shovels)
      for (GameObject* pick : mg->FindGameObjectsWithTag(tag))
        if (pick->transform.position().y < lowest) {
          lowest = pick->transform.position().y;
          x = pick->transform.position().x;
        }
    Vector3 s = cam->WorldToScreenPoint({x, pillarY - 1.f, 0.f});
    // The first frame presses and later ones move, so the whole game is a single unbroken drag.
    app.engine().input.QueuePointer(down ? PointerAction::Move : PointerAction::Down, {s.x, s.y});
    down = true;
    app.RunHeadless(1.0 / 60);
    // Frame 1200, twenty seconds in. A call with seconds = 20 stops after frame 1199 and takes no
    // picture.
    if (frame == 20 * 60)
      if (const char* shots = std::getenv("OREFALL_SHOT_DIR"))
        app.SaveScreenshot(std::string(shots) + "/minigame.png");
  }
  // Lifting the finger ends the drag, so that a following TapObject starts with a fresh press.
  Vector3 s = cam->WorldToScreenPoint({-50.f, pillarY - 1.f, 0.f});
  app.engine().input.QueuePointer(PointerAction::Up, {s.x, s.y});
  app.RunHeadless(1.0 / 60);
}

/// What the main scene holds apart from money.
struct MainState {
  // Slot id to the id the slot holds.
  std::map<int, int> board;
  int storage = 0;
  // Packed cell and health, in the order the save grid lists them. The comparison depends on that
  // order too.
  std::vector<std::pair<long long, int>> tiles;
  int tileCount = 0;

  // Works while another scene is active, because the main scene is fetched by its build index. A
  // singleton that is null leaves its fields at their defaults, so two such snapshots would
  // compare equal there.
  static MainState Read(Engine& engine) {
    MainState m;
    Scene* main = engine.scenes.GetSceneByBuildIndex(game::kMainSceneIndex);
    for (GameObject* root : main->GetRootGameObjects())
      for (game::Slot* s : root->GetComponentsInChildren<game::Slot>(true)) m.board[s->id] = s->HeldId();
    if (game::ResourceStorage::Instance) m.storage = game::ResourceStorage::Instance->GetCountOre();
    if (auto* tc = game::TileController::Instance) {
      // x fills the upper 32 bits and y the lower ones. Cell (1, -1) becomes 0x1FFFFFFFF. Without
      // the mask a negative y would be sign-extended and flip the bits of x.
      for (const auto& e : tc->gridSaveTiles.entries())
        m.tiles.emplace_back((static_cast<long long>(e.cell.x) << 32) ^ (e.cell.y & 0xffffffffLL), e.health);
      m.tileCount = static_cast<int>(tc->gridInfo.size());
    }
    return m;
  }
  // Compares every field in turn. A field added to the struct joins the comparison by itself, but
  // it must also be filled in Read, or it is equal on both sides.
  bool operator==(const MainState&) const = default;
};

/// The collector takes one money body that completes level 2.
void CompleteLevelTwo(game::GameApp& app) {
  // Needs a save from PrepareSave, at level 2 and one short of the target.
  auto* spawner = game::SpawnerOres::Instance;
  auto* collector = game::CollectCoin::Instance;
  ASSERT_TRUE(spawner && collector);
  ASSERT_EQ(collector->level, 2);
  spawner->SpawnMoney({0.5f, -50.f, 0.f}, 0.3f, {}, game::Tags::Gold);
  GameObject* coin = nullptr;
  // The new body is looked up among the spawner's children. Inactive ones are skipped because they
  // are resting in the pool, and if several active ones match, the last is taken.
  for (Transform* t : spawner->transform()->children())
    if (t->gameObject->activeSelf() && t->gameObject->tag == "Money20") coin = t->gameObject;
  ASSERT_NE(coin, nullptr);
  // The body is handed over directly, so the test does not depend on it falling into the
  // collector.
  collector->Collect(coin);
  app.RunHeadless(0.1);
  ASSERT_EQ(collector->level, 3);
}

TEST(MiniGameFlowTest, UnlockAtLevelThreeThenPlayByPointerAndComeBackWithThePurse) {
  struct Case {
    const char* name;
    int tickets;
    bool cooling;
    // Tickets that entering the game must take: none for the free game, one while the cooldown
    // runs.
    int ticketCost;
  };
  const Case cases[] = {
      {"the free game of a new unlock", 0, false, 0},
      {"a ticket while the cooldown runs", 2, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    // Five minutes ahead, so the cooldown is running at the start. The text is kept because the
    // end of the test expects the stored value to be exactly the same after a paid game.
    const std::string cooling = c.cooling ? SystemClock().Now().AddSeconds(300).ToIso() : "";
    PrepareSave(dir.path(), c.tickets, cooling);
    game::GameApp app(HeadlessOptions(dir.path()));
    ASSERT_TRUE(app.Start());
    app.RunHeadless(0.5);
    Engine& engine = app.engine();
    ASSERT_NE(Shown(app, "Mini Game"), nullptr);
    EXPECT_NE(Shown(app, "Lock"), nullptr) << "locked below level 3";

    CompleteLevelTwo(app);
    EXPECT_EQ(Shown(app, "Lock"), nullptr) << "the lock goes with the completion";
    ASSERT_TRUE(WaitFor(app, "No Thanks", 3));
    EXPECT_EQ(Shown(app, "Mini Game Panel"), nullptr) << "the invitation waits for the roulette";
    TapObject(app, "No Thanks");
    ASSERT_TRUE(WaitFor(app, "Mini Game Panel", 4));
    if (const char* shots = std::getenv("OREFALL_SHOT_DIR"))
      app.SaveScreenshot(std::string(shots) + "/minigame_invitation.png");
    EXPECT_EQ(Shown(app, "Description")->GetComponentInChildren<Text>()->text(),
              "You unlocked Breakout game!");
    EXPECT_EQ(Shown(app, "Free Game") != nullptr, !c.cooling);
    app.RunHeadless(2);  // the roulette's coins land

    // The snapshots are taken only after the roulette is closed and its coins have had time to
    // land. Taken earlier, its winnings would be counted as the mini game's.
    const int balanceBefore = game::BalanceController::Instance->GetBalance();
    const MainState before = MainState::Read(engine);
    const int ticketsBefore = game::BalanceController::Instance->balanceTickets;  // the roulette may give one
    // Bodies in use are those the pool has made minus those resting in it: 40 made and 25 inactive
    // give 15 out.
    auto bodiesOut = [] {
      return game::SpawnerOres::Instance->poolCountAll() - game::SpawnerOres::Instance->poolCountInactive();
    };
    const int outBefore = bodiesOut();
    TapObject(app, "Play Mini Game");
    app.RunHeadless(0.2);
    Scene* mg = engine.scenes.GetSceneByBuildIndex(game::kMiniGameSceneIndex);
    ASSERT_NE(mg, nullptr);
    EXPECT_EQ(engine.scenes.GetActiveScene(), mg);
    // Each entry names a component with a field it needs but lacks, and each is reported as its
    // own failure.
    for (const auto& m : engine.scenes.lastSceneCheck())
      ADD_FAILURE() << "mini-game scene: " << m.component << " on '" << m.object << "' needs " << m.field;
    // The main scene stays loaded under the mini game, but paused and with its canvas and camera
    // hidden.
    EXPECT_TRUE(game::GameManager::Instance->isPauseScene);
    EXPECT_FALSE(engine.scenes.GetSceneByBuildIndex(game::kMainSceneIndex)->Find("Canvas"));
    EXPECT_FALSE(engine.scenes.GetSceneByBuildIndex(game::kMainSceneIndex)->Find("Main Camera"));
    EXPECT_EQ(game::BalanceController::Instance->balanceTickets, ticketsBefore - c.ticketCost);

    TapObject(app, "Start Mini Game");
    PlayByFinger(app, 60);
    ASSERT_NE(Shown(app, "Finish Panel"), nullptr);
    const std::string purseText = Shown(app, "Reward Text")->GetComponentInChildren<Text>()->text();
    // Measured with the finish panel up and before Collect is tapped, so the purse must already be
    // in the balance. The same sum checked after the return shows that Collect does not pay a
    // second time.
    const int paid = game::BalanceController::Instance->GetBalance() - balanceBefore;
    EXPECT_GT(paid, 0) << "a game of catching picks breaks bricks";
    EXPECT_EQ(purseText, game::MoneyToK(paid));
    app.RunHeadless(1.5);
    TapObject(app, "Collect Mini Game");
    app.RunHeadless(0.5);

    EXPECT_EQ(engine.scenes.GetSceneByBuildIndex(game::kMiniGameSceneIndex), nullptr) << "unloaded on return";
    EXPECT_EQ(engine.scenes.sceneCount(), 1);
    EXPECT_FALSE(game::GameManager::Instance->isPauseScene);
    EXPECT_NE(Shown(app, "Canvas"), nullptr);
    EXPECT_NE(Shown(app, "Main Camera"), nullptr);
    EXPECT_EQ(game::BalanceController::Instance->GetBalance(), balanceBefore + paid);
    EXPECT_EQ(MainState::Read(engine), before) << "board, storage and tiles untouched";
    EXPECT_EQ(bodiesOut(), outBefore) << "every coin of the mini game is back in the pool";

    KeyValueStore* store = app.store();
    const auto next = DateTime::ParseIso(store->GetString(game::keys::TimeAvaibleMiniGame.name, ""));
    if (c.cooling) {
      EXPECT_EQ(store->GetString(game::keys::TimeAvaibleMiniGame.name, ""), cooling);
    } else {
      ASSERT_TRUE(next.has_value());
      // Counted from the clock after the return. The quitting test counts the same key from the
      // start of the game.
      EXPECT_NEAR(engine.clock().Now().SecondsUntil(*next), 600.0, 2.0) << "ten minutes after the return";
      EXPECT_NE(Shown(app, "Mini Game Timer"), nullptr);
    }
    // The default of -1 tells a key that was not written from a stored 0.
    const int miniLevel = store->GetInt(game::keys::MiniGameLevel.name, -1);
    const int miniProgress = store->GetInt(game::keys::MiniGameProgress.name, -1);
    ASSERT_GE(miniLevel, 0);
    // The save held no progress, so without a level-up the stored progress equals the purse. After
    // a level-up only the remainder is kept, which must lie below the new level's target.
    if (miniLevel == 0)
      EXPECT_EQ(miniProgress, paid) << "level 0 keeps all it caught";
    else
      EXPECT_LT(miniProgress, game::ResourceCollect::ProgressMaxOf(miniLevel));
    app.Quit();
  }
}

/// The element's centre is not covered by anything else (a tap there reaches it).
bool OnTop(GameObject* g) {
  // False for null, so a lookup that found nothing can be passed straight in.
  if (!g) return false;
  EventSystem* events = EventSystem::current();
  // Without an event system there is nothing to ask, and the element counts as uncovered.
  if (!events) return true;
  // The ray may hit a child such as a button's label, so the search climbs from the hit to the
  // root. A hit on a covering element climbs a branch that does not contain g and ends in false.
  for (GameObject* hit = events->Raycast(g->GetComponent<RectTransform>()->ScreenCenter()); hit;
       hit = hit->transform.parent() ? hit->transform.parent()->gameObject : nullptr)
    if (hit == g) return true;
  return false;
}

// Reaches the main scene while the mini game is the active one. Null when the scene is not loaded
// or the object is not found.
GameObject* InMain(game::GameApp& app, const char* name) {
  Scene* main = app.engine().scenes.GetSceneByBuildIndex(game::kMainSceneIndex);
  return main ? main->Find(name) : nullptr;
}

// The unlock announcement comes two seconds after the roulette closes; a player who opens the
// mini game by its button in between must still see the mini game alone and get back by Collect.
TEST(MiniGameFlowTest, AGameStartedBeforeTheUnlockAnnouncementEndsBackInTheMainScene) {
  struct Case {
    const char* name;
    int tickets;
    bool cooling;
  };
  const Case cases[] = {
      {"the free game", 0, false},
      {"a ticket while the cooldown runs", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    PrepareSave(dir.path(), c.tickets, c.cooling ? SystemClock().Now().AddSeconds(300).ToIso() : "");
    game::GameApp app(HeadlessOptions(dir.path()));
    ASSERT_TRUE(app.Start());
    app.RunHeadless(0.5);
    Engine& engine = app.engine();
    CompleteLevelTwo(app);
    ASSERT_TRUE(WaitFor(app, "No Thanks", 3));
    TapObject(app, "No Thanks");
    app.RunHeadless(2.2);  // the roulette is gone, its announcement not yet here
    // These two checks prove that the test stands in the gap between the roulette and the
    // announcement. If the timing changes, they fail here and not somewhere later.
    ASSERT_EQ(Shown(app, "Level Completed Panel"), nullptr);
    ASSERT_EQ(Shown(app, "Mini Game Panel"), nullptr);
    TapObject(app, "Mini Game");
    // Read after the roulette, which may give a ticket, and before Play, which may take one.
    const int ticketsBefore = game::BalanceController::Instance->balanceTickets;
    TapObject(app, "Play Mini Game");
    app.RunHeadless(0.2);
    Scene* mg = engine.scenes.GetSceneByBuildIndex(game::kMiniGameSceneIndex);
    ASSERT_NE(mg, nullptr);
    ASSERT_EQ(engine.scenes.GetActiveScene(), mg);

    app.RunHeadless(3);  // the announcement's time passes inside the mini game
    EXPECT_EQ(InMain(app, "Mini Game Panel"), nullptr) << "the invitation opened over the mini game";
    TapObject(app, "Start Mini Game");
    PlayByFinger(app, 60);
    ASSERT_NE(Shown(app, "Finish Panel"), nullptr);
    EXPECT_EQ(InMain(app, "Mini Game Panel"), nullptr);
    EXPECT_TRUE(OnTop(Shown(app, "Collect Mini Game"))) << "Collect is covered";
    app.RunHeadless(1.5);
    TapObject(app, "Collect Mini Game");
    app.RunHeadless(0.5);
    EXPECT_EQ(engine.scenes.sceneCount(), 1) << "Collect did not bring the player back";
    EXPECT_EQ(engine.scenes.GetActiveScene(), engine.scenes.GetSceneByBuildIndex(game::kMainSceneIndex));
    EXPECT_EQ(game::BalanceController::Instance->balanceTickets, ticketsBefore - (c.cooling ? 1 : 0))
        << "one game, paid once";

    // Back home the announcement shows, now for a paid game, and its X closes it.
    ASSERT_TRUE(WaitFor(app, "Mini Game Panel", 3)) << "the announcement was lost";
    EXPECT_EQ(Shown(app, "Description")->GetComponentInChildren<Text>()->text(), "You unlocked Breakout game!");
    // Holds in both cases: the first has just used up its free game, and the second is still in
    // its cooldown.
    EXPECT_EQ(Shown(app, "Free Game"), nullptr) << "the free game was just played";
    ASSERT_TRUE(OnTop(Shown(app, "Close Mini Game")));
    TapObject(app, "Close Mini Game");
    EXPECT_EQ(Shown(app, "Mini Game Panel"), nullptr);
    EXPECT_NE(Shown(app, "Canvas"), nullptr);
    app.Quit();
  }
}

// The autoplayer gets out of every way the invitation can stand in its way.
TEST(MiniGameFlowTest, AutoplayClosesAnInvitationInItsWayAndComesBack) {
  struct Case {
    const char* name;
    bool overMiniGame;  // left open over a finished mini game; else a paid one in the main scene
  };
  const Case cases[] = {
      {"a paid invitation in the main scene", false},
      {"an invitation left open over the mini game", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    // Three tickets make a paid game affordable, so an unchanged count later means that it was
    // declined and not that it was out of reach.
    PrepareSave(dir.path(), 3, c.overMiniGame ? "" : SystemClock().Now().AddSeconds(300).ToIso());
    {
      // Raises the level so that the mini game is open from the start. The braces close the handle
      // before the app opens the same file.
      auto store = SqliteStore::Open(std::filesystem::path(dir.path()) / "save.db");
      store->SetInt(game::keys::Level.name, 3);
    }
    game::AppOptions o = HeadlessOptions(dir.path());
    o.autoplay = true;
    game::GameApp app(o);
    ASSERT_TRUE(app.Start());
    app.RunHeadless(0.5);
    // The statistics are shared by the whole process, so without the reset the second case would
    // also count what came before it.
    game::RunStats::Get().Reset();
    Engine& engine = app.engine();
    if (c.overMiniGame) {
      bool inGame = false;
      // At most 600 steps of 0.1, a minute, for the autoplayer to enter the game. The next loop
      // gives it ninety seconds to finish.
      for (int i = 0; i < 600 && !inGame; ++i) {
        app.RunHeadless(0.1);
        inGame = engine.scenes.GetActiveScene() == engine.scenes.GetSceneByBuildIndex(game::kMiniGameSceneIndex);
      }
      ASSERT_TRUE(inGame) << "the autoplayer never took the free game";
      for (int i = 0; i < 900 && !Shown(app, "Finish Panel"); ++i) app.RunHeadless(0.1);
      ASSERT_NE(Shown(app, "Finish Panel"), nullptr);
    }
    // Scene::Find returns shown objects only and the closed panel is hidden, so the tree is walked
    // by hand. It is a std::function because the lambda has to call itself by name.
    std::function<GameObject*(GameObject*)> below = [&below](GameObject* g) -> GameObject* {
      if (g->name == "Mini Game Panel") return g;
      for (Transform* t : g->transform.children())
        if (GameObject* found = below(t->gameObject)) return found;
      return nullptr;
    };
    GameObject* panel = nullptr;
    for (GameObject* root : engine.scenes.GetSceneByBuildIndex(game::kMainSceneIndex)->GetRootGameObjects())
      if (!panel) panel = below(root);
    ASSERT_NE(panel, nullptr);
    // Shown directly, without the button or the announcement, so that the autoplayer meets a panel
    // it did not open.
    panel->SetActive(true);
    const int tickets = game::BalanceController::Instance->balanceTickets;
    bool closed = false;
    for (int i = 0; i < 300 && !closed; ++i) {
      app.RunHeadless(0.1);
      // Both must hold: the panel is hidden and only one scene is loaded. For the second case this
      // means that the autoplayer has also left the finished mini game.
      closed = !panel->activeInHierarchy() && engine.scenes.sceneCount() == 1;
    }
    EXPECT_TRUE(closed) << "still standing at the invitation";
    EXPECT_EQ(engine.scenes.GetActiveScene(), engine.scenes.GetSceneByBuildIndex(game::kMainSceneIndex));
    EXPECT_EQ(game::BalanceController::Instance->balanceTickets, tickets) << "a paid game is declined";
    // The one game is the free one played before the invitation was opened. The main scene case
    // must not start any.
    EXPECT_EQ(game::RunStats::Get().minigames, c.overMiniGame ? 1 : 0);
    app.Quit();
  }
}

TEST(MiniGameFlowTest, QuittingInTheMiddleOfAGameKeepsTheCooldownAndTheLevelButNotThePurse) {
  testsupport::TempDir dir;
  PrepareSave(dir.path(), 0, "");
  {
    auto store = SqliteStore::Open(std::filesystem::path(dir.path()) / "save.db");
    store->SetInt(game::keys::Level.name, 3);
    // Starting from values other than zero lets the test tell progress that was kept from progress
    // that was reset.
    store->SetInt(game::keys::MiniGameLevel.name, 1);
    store->SetInt(game::keys::MiniGameProgress.name, 120);
  }
  // Declared outside the block because the second app is compared with the first one's balance.
  int balanceBefore = 0;
  DateTime startedAt;
  {
    // The first app lives in its own block, so it is destroyed before the second one opens the
    // same directory.
    game::GameApp app(HeadlessOptions(dir.path()));
    ASSERT_TRUE(app.Start());
    app.RunHeadless(0.5);
    balanceBefore = game::BalanceController::Instance->GetBalance();
    ASSERT_NE(Shown(app, "Free Game"), nullptr);
    TapObject(app, "Mini Game");
    startedAt = app.engine().clock().Now();
    TapObject(app, "Play Mini Game");
    app.RunHeadless(0.2);
    TapObject(app, "Start Mini Game");
    // Twenty seconds are too short for the round to end, and the assertion below confirms it.
    PlayByFinger(app, 20);
    ASSERT_EQ(Shown(app, "Finish Panel"), nullptr) << "still playing";
    app.Quit();
    KeyValueStore* store = app.store();
    auto next = DateTime::ParseIso(store->GetString(game::keys::TimeAvaibleMiniGame.name, ""));
    ASSERT_TRUE(next.has_value());
    EXPECT_NEAR(startedAt.SecondsUntil(*next), 600.0, 2.0) << "written as the free game started";
    const int level = store->GetInt(game::keys::MiniGameLevel.name, -1);
    EXPECT_GE(level, 1);
    // If play lifted the level from 1 to 2, the stored progress is 0. If not, it is still the 120
    // of the save, whatever was caught since.
    EXPECT_EQ(store->GetInt(game::keys::MiniGameProgress.name, -1), level > 1 ? 0 : 120)
        << "progress is written at a level-up and at the end, not on the way";
  }
  game::GameApp app(HeadlessOptions(dir.path()));
  ASSERT_TRUE(app.Start());
  app.RunHeadless(1.2);
  EXPECT_EQ(app.engine().scenes.sceneCount(), 1) << "a restart opens the main scene only";
  EXPECT_EQ(game::BalanceController::Instance->GetBalance(), balanceBefore)
      << "an unfinished purse is not paid";
  EXPECT_EQ(Shown(app, "Free Game"), nullptr);
  EXPECT_NE(Shown(app, "Mini Game Timer"), nullptr) << "the free game's cooldown goes on";
}

TEST(MiniGameFlowTest, HeadlessAutoplayTakesTheFreeGameAndComesBack) {
  testsupport::TempDir dir;
  PrepareSave(dir.path(), 0, "");
  {
    auto store = SqliteStore::Open(std::filesystem::path(dir.path()) / "save.db");
    store->SetInt(game::keys::Level.name, 3);
  }
  // Runs the built executable, so command line, autoplay and the printed result are tested
  // together. It has ended before the save is opened again below.
  auto r = testsupport::RunProcess(
      OREFALL_EXE, {"--headless", "--autoplay", "--seconds", "120", "--seed", "1", "--data", dir.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The result is the last line of the output, so anything printed before it is ignored.
  auto j = nlohmann::json::parse(testsupport::LastLine(r.out));
  // The run lasts 120 seconds and the cooldown 600, so a second free game cannot fall into it.
  EXPECT_EQ(j["minigames"].get<int>(), 1) << "one free game; the next one is ten minutes away";
  auto store = SqliteStore::Open(std::filesystem::path(dir.path()) / "save.db");
  EXPECT_FALSE(store->GetString(game::keys::TimeAvaibleMiniGame.name, "").empty());
  // The sum is used because either part may be 0 after a good game: level 0 with progress 50 gives
  // 50, and level 1 with progress 0 gives 1.
  EXPECT_GT(store->GetInt(game::keys::MiniGameLevel.name, 0) + store->GetInt(game::keys::MiniGameProgress.name, 0), 0)
      << "the finger caught picks that broke bricks";
}

}  // namespace
