/*
 * Runs the whole game without a window and checks the main scene by its visible results. Most
 * tests build a GameApp on a temporary save folder, push simulated time forward with RunHeadless,
 * and read state through scene searches and static instances. One test instead starts the game as
 * a separate process and reads its printed summary. Input, saved values and calls on components
 * take effect only as frames run, so the order of seeding, starting, running and reading matters
 * throughout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "balance/BalanceController.h"
#include "base/RunStats.h"
#include "board/GameController.h"
#include "board/Slot.h"
#include "boosts/AdsController.h"
#include "economy/ResourceStorage.h"
#include "economy/SpawnerOres.h"
#include "feedback/AudioManager.h"
#include "feedback/HapticVibroController.h"
#include "hub/GameManager.h"
#include "mine/CameraController.h"
#include "mine/TileController.h"
#include "picks/ClickerController.h"
#include "picks/SpawnerPickMain.h"
#include "platform/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/store/SqliteStore.h"
#include "platform/tilemap/Tile.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/ui/RectTransform.h"
#include "publisher/AdsManager.h"
#include "publisher/KVManager.h"
#include "rewards/CasesManager.h"
#include "rewards/RouletteLevel.h"
#include "sell/CollectCoin.h"
#include "sell/SellOreToMoney.h"
#include "settings/SettingManager.h"
#include "shop/ShopController.h"
#include "support/AppRun.h"
#include "support/Process.h"

using namespace platform;

namespace {

game::Slot* FindSlot(Engine& engine, int id) {
  for (GameObject* root : engine.scenes.GetActiveScene()->GetRootGameObjects())
    for (game::Slot* s : root->GetComponentsInChildren<game::Slot>())
      if (s->id == id) return s;
  return nullptr;
}

/// A finger drag in screen pixels: a small first move, then the rest.
void DragByFinger(game::GameApp& app, Vector2 from, Vector2 to) {
  // Each pointer event gets a frame of its own, so press, moves and release reach the game one
  // after another and not as a single jump.
  auto& input = app.engine().input;
  input.QueuePointer(PointerAction::Down, from);
  app.RunHeadless(1.0 / 60);
  Vector2 dir = (to - from).Normalized();
  for (float d : {6.f, 14.f}) {
    input.QueuePointer(PointerAction::Move, from + dir * d);
    app.RunHeadless(1.0 / 60);
  }
  // These points are fractions of the whole drag, while the two before were fixed pixel distances.
  // For a 200 pixel drag the steps are 20, 40 and so on to 200, so the pointer is already at the
  // target when it is released.
  for (int i = 1; i <= 10; ++i) {
    input.QueuePointer(PointerAction::Move, from + (to - from) * (i / 10.f));
    app.RunHeadless(1.0 / 60);
  }
  input.QueuePointer(PointerAction::Up, to);
  app.RunHeadless(1.0 / 60);
}

/// Cells whose health is below the full health of their tile, and cells that became holes.
struct Wear {
  // Counts each saved entry with health above zero. Nothing here compares with a tile's full
  // health, so the number means wear only while the saved list holds just damaged cells.
  int worn = 0;
  int holes = 0;
};

Wear ReadWear() {
  Wear w;
  auto* tc = game::TileController::Instance;
  // Without a controller both counts stay zero, so the caller's check fails instead of the test
  // crashing.
  if (!tc) return w;
  for (const auto& e : tc->gridSaveTiles.entries()) {
    if (e.health <= 0)
      ++w.holes;
    else
      ++w.worn;
  }
  return w;
}

}  // namespace

TEST(MainSceneTest, DraggingThePickOntoThePipeMinesAndTheMineComesBackAfterARestart) {
  // Declared outside both blocks so that the two runs share one save folder. The first app is
  // destroyed at the end of its block, before the second one opens the same data.
  testsupport::TempDir dir;
  std::vector<platform::Vector3Int> holes;
  std::map<std::pair<int, int>, int> health;
  {
    game::GameApp app(testsupport::HeadlessOptions(dir.path()));
    ASSERT_TRUE(app.Start());
    app.RunHeadless(0.5);
    game::Slot* cell0 = FindSlot(app.engine(), 0);
    game::Slot* cell6 = FindSlot(app.engine(), 6);
    ASSERT_TRUE(cell0 && cell6);
    ASSERT_EQ(cell0->HeldId(), 0) << "a new save starts with a pick in cell 0";
    // Pick ids start at 0, so an empty cell reads as -1. Testing for zero would mistake a held
    // pick for an empty cell.
    ASSERT_EQ(cell6->HeldId(), -1);
    // A new player's tutorial first asks for a pick to be bought: tap the buy button.
    if (GameObject* buy = app.engine().scenes.GetActiveScene()->Find("Buy Pick")) {
      Vector2 at = buy->GetComponent<RectTransform>()->ScreenCenter();
      app.engine().input.QueuePointer(PointerAction::Down, at);
      app.RunHeadless(1.0 / 60);
      app.engine().input.QueuePointer(PointerAction::Up, at);
      app.RunHeadless(0.2);
    }

    DragByFinger(app, cell0->GetComponent<RectTransform>()->ScreenCenter(),
                 cell6->GetComponent<RectTransform>()->ScreenCenter());
    EXPECT_EQ(cell0->HeldId(), -1);
    EXPECT_EQ(cell6->HeldId(), 0);

    // The counter is compared with its earlier value, not with zero, so picks counted before this
    // point cannot satisfy the check.
    long long picksBefore = game::RunStats::Get().picksSpawned;
    app.RunHeadless(25);
    EXPECT_GT(game::RunStats::Get().picksSpawned, picksBefore) << "no pick fell from the first pipe";
    Wear w = ReadWear();
    EXPECT_GT(w.worn + w.holes, 0) << "no tile lost health";
    // Let it dig on until there are holes too, then remember the mine.
    app.RunHeadless(60);
    // No frame runs between this copy and Quit, so the copied healths are those the mine had on
    // closing. The cell's z is dropped from the key and put back as 0 after the restart.
    for (const auto& e : game::TileController::Instance->gridSaveTiles.entries()) {
      health[{e.cell.x, e.cell.y}] = e.health;
      if (e.health <= 0) holes.push_back(e.cell);
    }
    EXPECT_FALSE(holes.empty());
    app.Quit();
  }
  {
    game::GameApp app(testsupport::HeadlessOptions(dir.path()));
    ASSERT_TRUE(app.Start());
    // Kept to about six frames because cell 6 still holds a pick, and more digging could change
    // the healths being compared.
    app.RunHeadless(0.1);
    auto* tc = game::TileController::Instance;
    ASSERT_NE(tc, nullptr);
    for (const auto& [cell, hp] : health) {
      Vector3Int c{cell.first, cell.second, 0};
      if (hp <= 0) {
        EXPECT_FALSE(tc->tilemap->HasTile(c)) << c.x << "," << c.y << " should stay a hole";
      } else {
        // Checked first because at() throws for a cell that is not in the map.
        ASSERT_TRUE(tc->gridInfo.count(c));
        EXPECT_EQ(tc->gridInfo.at(c), hp) << c.x << "," << c.y;
      }
    }
    EXPECT_EQ(FindSlot(app.engine(), 6)->HeldId(), 0);
    EXPECT_EQ(FindSlot(app.engine(), 0)->HeldId(), -1);
    EXPECT_EQ(FindSlot(app.engine(), 1)->HeldId(), 0) << "the tutorial's bought pick is still in cell 1";
  }
}

TEST(MainSceneTest, ASaveWithAPickInThePipeDigsHeadless) {
  testsupport::TempDir dir;
  {
    auto store = SqliteStore::Open(std::filesystem::path(dir.path()) / "save.db");
    ASSERT_TRUE(store);
    // Cell 6 is the pipe cell the first test drags to, so seeding it lets digging start without
    // any input.
    store->SetInt("Slot_6", 5);
    store->SetInt("Tutorial", 1);
  }
  auto r = testsupport::RunProcess(OREFALL_EXE, {"--headless", "--seconds", "300", "--data", dir.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Only the last line of output is parsed, so text printed before the summary does no harm. The
  // exit code is asserted first, since parse throws on text that is not JSON.
  auto j = nlohmann::json::parse(testsupport::LastLine(r.out));
  EXPECT_GT(j["picks_spawned"].get<int>(), 0);
  EXPECT_GT(j["tiles_destroyed"].get<int>(), 0);
}

TEST(MainSceneTest, TheLevelRouletteStopsTheWorldAndPaysIntoTheBalance) {
  testsupport::TempDir dir;
  game::GameApp app(testsupport::HeadlessOptions(dir.path()));
  ASSERT_TRUE(app.Start());
  app.RunHeadless(0.2);
  // The search does not stop at a match, so the last one found would be used if there were
  // several.
  game::RouletteLevel* roulette = nullptr;
  for (GameObject* root : app.engine().scenes.GetActiveScene()->GetRootGameObjects())
    for (auto* r : root->GetComponentsInChildren<game::RouletteLevel>(true)) roulette = r;
  ASSERT_NE(roulette, nullptr);
  roulette->Show(2, 0);
  app.RunHeadless(0.6);
  EXPECT_EQ(app.engine().time.timeScale, 0.f);
  // The picture is taken only when the variable is set, and before the prize is collected;
  // otherwise this step does nothing.
  if (const char* shots = std::getenv("OREFALL_SHOT_DIR"))
    app.SaveScreenshot(std::string(shots) + "/roulette.png");
  app.RunHeadless(0.6);
  // Read before the click so that only the gain counts: a balance of 50 must become 150.
  int before = game::BalanceController::Instance->GetBalance();
  roulette->OnClickNoThanks();
  app.RunHeadless(3);
  EXPECT_EQ(game::BalanceController::Instance->GetBalance(), before + 100) << "the coins reach the balance";
  EXPECT_EQ(app.engine().time.timeScale, 1.f);
}

TEST(MainSceneTest, TheSceneCheckFindsEveryRequiredReferenceSet) {
  for (int world : {0, 1}) {
    SCOPED_TRACE(world);
    // A new folder for each world keeps the second pass from loading the first one's save. It is
    // declared before the app, so it also outlives it.
    testsupport::TempDir dir;
    {
      auto store = SqliteStore::Open(std::filesystem::path(dir.path()) / "save.db");
      ASSERT_TRUE(store);
      store->SetInt("World", world);
    }
    game::GameApp app(testsupport::HeadlessOptions(dir.path()));
    ASSERT_TRUE(app.Start());
    for (const auto& m : app.engine().scenes.lastSceneCheck())
      ADD_FAILURE() << m.component << " on '" << m.object << "' needs " << m.field;
    // The components other code reaches through their instance are there from the start, also
    // those whose panels are hidden (the tutorial's is reached only while it runs).
    app.RunHeadless(1.0 / 60);
    // The pointers are copied while this array is built, so it must come after the frame above.
    // Using const void* lets unrelated types share one table.
    const std::pair<const char*, const void*> instances[] = {
        {"GameManager", game::GameManager::Instance},
        {"BalanceController", game::BalanceController::Instance},
        {"GameController", game::GameController::instance},
        {"ShopController", game::ShopController::Instance},
        {"CollectCoin", game::CollectCoin::Instance},
        {"RouletteLevel", game::RouletteLevel::Instance},
        {"SpawnerOres", game::SpawnerOres::Instance},
        {"ResourceStorage", game::ResourceStorage::Instance},
        {"SellOreToMoney", game::SellOreToMoney::Instance},
        {"TileController", game::TileController::Instance},
        {"CameraController", game::CameraController::Instance},
        {"ClickerController", game::ClickerController::Instance},
        {"SpawnerPickMain", game::SpawnerPickMain::Instance},
        {"CasesManager", game::CasesManager::Instance},
        {"AdsController", game::AdsController::Instance},
        {"AdsManager", game::AdsManager::Instance},
        {"KVManager", game::KVManager::instance},
        {"AudioManager", game::AudioManager::Instance},
        {"HapticVibroController", game::HapticVibroController::Instance},
        {"SettingManager", game::SettingManager::Instance},
    };
    for (const auto& [name, instance] : instances) EXPECT_NE(instance, nullptr) << name;
  }
}

namespace {

// The real main scene with SDL's dummy sound device open, as a window opens it before the first
// frame: that frame makes no sound (the music waits for slices of frames to make it), and the
// music plays once they have.
TEST(MainSceneTest, TheFirstFrameWaitsForNoSoundAndTheMusicPlaysOnceFramesHaveMadeIt) {
  // The final 0 keeps a driver already set in the environment. This must come before OpenDevice,
  // which opens the sound device.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  testsupport::TempDir dir;
  game::GameApp app(testsupport::HeadlessOptions(dir.path()));
  ASSERT_TRUE(app.Start());
  ASSERT_TRUE(Audio::OpenDevice());
  auto* mixer = dynamic_cast<SdlMixerBackend*>(&Audio::Backend());
  ASSERT_TRUE(mixer);
  app.RunHeadless(1.0 / 60);
  game::AudioManager* audio = game::AudioManager::Instance;
  ASSERT_TRUE(audio);
  const game::AudioManagerType* music = nullptr;
  int made = 0;
  // Iterates by reference because music keeps the address of an element; the address of a loop
  // copy would dangle. A missing clip adds 0 to the count.
  for (const game::AudioManagerType& e : audio->sounds) {
    if (e.name == game::Sound::BackgroundMusic) music = &e;
    made += e.clip && e.clip->made();
  }
  ASSERT_TRUE(music && music->clip && music->source);
  EXPECT_EQ(made, 0) << "the first frame made no sound";
  EXPECT_EQ(mixer->waitingVoices(), 1u) << "the music waits to be made";
  // The source reports playing even while its voice waits, so only waitingVoices tells the two
  // states apart.
  EXPECT_TRUE(music->source->isPlaying());
  // Stops as soon as the music is made, or after 1200 frames, which is 20 simulated seconds. The
  // check after the loop catches running out of frames.
  for (int frame = 0; frame < 1200 && !music->clip->made(); ++frame) app.RunHeadless(1.0 / 60);
  EXPECT_TRUE(music->clip->made());
  EXPECT_EQ(mixer->waitingVoices(), 0u) << "it plays on a channel now";
  EXPECT_TRUE(music->source->isPlaying());
  for (int frame = 0; frame < 600; ++frame) app.RunHeadless(1.0 / 60);
  made = 0;
  for (const game::AudioManagerType& e : audio->sounds) made += e.clip && e.clip->made();
  // Entries without a clip count as 0, so equality also requires every sound to have one.
  EXPECT_EQ(made, static_cast<int>(audio->sounds.size())) << "every sound was made ahead of need";
  app.Quit();
  // The device was opened through static Audio calls, not by the app object, so the test closes it
  // itself.
  Audio::Shutdown();
}

}  // namespace
