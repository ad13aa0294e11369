// The real main scene does not gather objects over long play: coins of a sale never end up
// anywhere but the sell area or the mini game's field, and reloading the scene (a new world) or
// a mini game round trip leaves the scenes with the objects they had before.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "app/GameApp.h"
#include "app/SceneIndex.h"
#include "base/RunStats.h"
#include "economy/EconomyLayout.h"
#include "economy/PoolObjectText.h"
#include "economy/SpawnerOres.h"
#include "hub/GameManager.h"
#include "minigame/MiniGameLayout.h"
#include "minigame/SceneController.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "sell/SellAreaLayout.h"
#include "support/Process.h"

using namespace platform;

namespace {

game::AppOptions Options(const std::string& dir, bool autoplay, double seconds) {
  game::AppOptions o;
  o.headless = true;
  o.autoplay = autoplay;
  o.seconds = seconds;
  o.dataDir = dir;
  o.seed = 7;
  return o;
}

bool InMiniGameField(Vector3 p) {
  namespace mg = game::minigame_layout;
  return p.x >= mg::kWallLeftX - 1.f && p.x <= mg::kWallRightX + 1.f && p.y >= mg::kWallBottomY - 2.f &&
         p.y <= mg::kCeilingY + 4.f;
}

/// Coins out anywhere but where a sale or the mini game collects them.
int StrayCoins(const game::SpawnerOres& spawner) {
  int stray = 0;
  for (const Transform* c : spawner.transform()->children()) {
    const GameObject* g = c->gameObject;
    if (!g->activeSelf() || g->layer != spawner.layerMaskMoney) continue;
    const Vector3 p = c->position();
    if (!game::sell_layout::kMoneyArea.Contains(Vector2(p.x, p.y)) && !InMiniGameField(p)) ++stray;
  }
  return stray;
}

void CountNames(const Transform& t, std::map<std::string, int>& names) {
  ++names[t.gameObject->name];
  for (const Transform* c : t.children()) CountNames(*c, names);
}

/// Objects by name in every scene, leaving out the two pools' bodies (their size follows play).
std::map<std::string, int> Census(Engine& engine) {
  std::map<std::string, int> names;
  engine.scenes.ForEachScene([&](Scene& s) {
    for (GameObject* root : s.GetRootGameObjects()) {
      if (root->GetComponent<game::SpawnerOres>() || root->GetComponent<game::PoolObjectText>()) {
        ++names[root->name];
        continue;
      }
      CountNames(root->transform, names);
    }
  });
  return names;
}

std::string Growth(const std::map<std::string, int>& before, const std::map<std::string, int>& after) {
  std::string out;
  for (const auto& [name, n] : after) {
    auto it = before.find(name);
    const int was = it == before.end() ? 0 : it->second;
    if (n != was) out += " " + name + ": " + std::to_string(was) + " -> " + std::to_string(n) + ";";
  }
  for (const auto& [name, n] : before)
    if (!after.count(name)) out += " " + name + ": " + std::to_string(n) + " -> 0;";
  return out;
}

}  // namespace

TEST(ObjectGrowthTest, AutoplayedSalesLeaveNoCoinOutsideTheSellAreaAndTheMiniGame) {
  // Sales with their gates start within the first minutes; a stray coin is never collected.
  constexpr double kSeconds = 1500;
  testsupport::TempDir dir;
  game::GameApp app(Options(dir.path(), true, kSeconds));
  ASSERT_TRUE(app.Start());
  int worst = 0, escaped = 0;
  double worstAt = 0;
  for (double t = 0; t < kSeconds; t += 1.0) {
    app.RunHeadless(1.0);
    const game::SpawnerOres* spawner = game::SpawnerOres::Instance;
    ASSERT_NE(spawner, nullptr);
    // The sweep returns a body that left the play area; in ordinary play none should need it.
    escaped = std::max(escaped, spawner->escapedBodies);
    const int stray = StrayCoins(*spawner);
    if (stray > worst) {
      worst = stray;
      worstAt = t;
    }
  }
  EXPECT_EQ(worst, 0) << "stray coins at " << worstAt << " s of play";
  EXPECT_EQ(escaped, 0) << "bodies the out-of-bounds sweep had to take back";
  EXPECT_GT(game::RunStats::Get().oresSold, 0) << "sales ran";
}

/// The mini game's switcher in whichever scene has one.
game::SceneController* Switcher(int sceneIndex) {
  Scene* scene = Engine::Get().scenes.GetSceneByBuildIndex(sceneIndex);
  if (!scene) return nullptr;
  for (GameObject* root : scene->GetRootGameObjects())
    if (auto* c = root->GetComponentInChildren<game::SceneController>(true)) return c;
  return nullptr;
}

TEST(ObjectGrowthTest, RepeatedSceneChangesKeepTheObjectsTheScenesHad) {
  struct Case {
    const char* name;
    std::function<void(game::GameApp&)> change;
  };
  const Case cases[] = {
      {"a new world reloads the main scene",
       [](game::GameApp& app) {
         ASSERT_NE(game::GameManager::Instance, nullptr);
         game::GameManager::Instance->ReloadScene();
         app.RunHeadless(1.0);
       }},
      {"a mini game round trip",
       [](game::GameApp& app) {
         game::SceneController* there = Switcher(game::kMainSceneIndex);
         ASSERT_NE(there, nullptr);
         there->ChangeSceneToMiniGame();
         app.RunHeadless(1.0);
         game::SceneController* back = Switcher(game::kMiniGameSceneIndex);
         ASSERT_NE(back, nullptr) << "the mini game loaded";
         back->ChangeSceneToMain();
         app.RunHeadless(1.0);
         EXPECT_EQ(Engine::Get().scenes.GetSceneByBuildIndex(game::kMiniGameSceneIndex), nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    game::GameApp app(Options(dir.path(), false, 60));
    ASSERT_TRUE(app.Start());
    int loads = 0;
    const uint64_t counting = app.engine().scenes.sceneLoaded.Add([&loads](Scene*) { ++loads; });
    app.RunHeadless(1.0);
    c.change(app);
    const std::map<std::string, int> first = Census(app.engine());
    for (int round = 2; round <= 4; ++round) {
      SCOPED_TRACE(round);
      c.change(app);
      EXPECT_EQ(Growth(first, Census(app.engine())), "");
    }
    EXPECT_EQ(loads, 4) << "each change loaded a scene";
    app.engine().scenes.sceneLoaded.Remove(counting);
  }
}
