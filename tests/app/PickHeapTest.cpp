#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/GameApp.h"
#include "picks/PickController.h"
#include "picks/PicksLayout.h"
#include "picks/SpawnerController.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/store/SqliteStore.h"
#include "support/Process.h"

using namespace platform;

namespace {

struct HeapCase {
  const char* name;
  int item;   // what every pipe fires
  int pipes;  // 1 to 4
};

std::vector<game::SpawnerController*> Spawners(Engine& engine) {
  std::vector<game::SpawnerController*> out;
  for (GameObject* root : engine.scenes.GetActiveScene()->GetRootGameObjects())
    for (auto* s : root->GetComponentsInChildren<game::SpawnerController>())
      if (s->gameObject()->activeInHierarchy() && s->isWork) out.push_back(s);
  return out;
}

}  // namespace

// Nobody plays for minutes at zone level 5 and speed level 0: the pipes keep firing into
// a mine whose storage is full, where picks used to come to rest on each other and stay for ever.
// Each pick must leave within its life limit, the mine must never hold more picks than the pipes
// fire in one spawn period, and a press in a moment without picks must tap the pipes again.
TEST(PickHeapTest, IdlePipesNeverPileUpPicksAndAPressAfterwardsReachesThePipes) {
  const HeapCase cases[] = {
      {"one pipe of the first shovel", 0, 1},
      {"four pipes of a stronger shovel", 5, 4},
  };
  for (const HeapCase& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    {
      auto store = SqliteStore::Open(std::filesystem::path(dir.path()) / "save.db");
      ASSERT_TRUE(store);
      store->SetInt("Tutorial", 1);
      store->SetInt("ExpandZone", 5);
      store->SetInt("Speed", 0);
      store->SetInt("Slot_0", -1);
      for (int i = 0; i < c.pipes; ++i) {
        store->SetInt("Slot_" + std::to_string(6 + i), c.item);
        if (i > 0) store->SetInt("SlotSpawn_" + std::to_string(i - 1), 1);
      }
    }
    game::AppOptions o;
    o.headless = true;
    o.seconds = 1;
    o.dataDir = dir.path();
    o.seed = 3;
    game::GameApp app(o);
    ASSERT_TRUE(app.Start());
    app.RunHeadless(0.5);
    ASSERT_EQ(static_cast<int>(Spawners(app.engine()).size()), c.pipes);

    // Idle minutes (picks used to come to rest on each other within the first), looked at every half second.
    std::map<int, double> born;  // pick object id -> first seen
    double longest = 0;
    size_t most = 0;
    long long seen = 0;
    for (int step = 0; step < 300; ++step) {
      app.RunHeadless(0.5);
      const double now = app.engine().time.time;
      std::map<int, double> alive;
      for (game::PickController* p : game::PickController::All()) {
        const int id = p->gameObject()->GetInstanceID();
        auto it = born.find(id);
        alive[id] = it == born.end() ? now : it->second;
        if (it == born.end()) ++seen;
        longest = std::max(longest, now - alive[id]);
      }
      born = std::move(alive);
      most = std::max(most, born.size());
    }
    EXPECT_GE(seen, 6 * c.pipes) << "the pipes stopped firing";
    EXPECT_LE(longest, game::layout::kPickLifeSeconds + 0.5) << "a pick outlived its life limit";
    EXPECT_LE(most, static_cast<size_t>(c.pipes)) << "picks piled up in the mine";

    // Wait for a moment without picks (one spawn period at most), then press in the mine.
    int waited = 0;
    while (!game::PickController::All().empty() && waited < 60 * 21) {
      app.RunHeadless(1.0 / 60);
      ++waited;
    }
    ASSERT_TRUE(game::PickController::All().empty()) << "the mine never emptied within a spawn period";
    std::vector<game::SpawnerController*> spawners = Spawners(app.engine());
    std::vector<float> before;
    for (auto* s : spawners) before.push_back(s->timer);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Vector3 mid = cam->transform()->position();
    Vector3 at = cam->WorldToScreenPoint(Vector3(mid.x, mid.y, 0.f));
    app.engine().input.QueuePointer(PointerAction::Down, Vector2(at.x, at.y));
    app.RunHeadless(1.0 / 60);
    app.engine().input.QueuePointer(PointerAction::Up, Vector2(at.x, at.y));
    app.RunHeadless(1.0 / 60);
    for (size_t i = 0; i < spawners.size(); ++i) {
      // A frame's countdown is 1/60 of a unit at speed level 0; a tap is a quarter unit more.
      if (before[i] < 0.5f) continue;  // fired during the press: its timer started over
      EXPECT_GT(before[i] - spawners[i]->timer, spawners[i]->clickSpeed * 0.9f) << "pipe " << i << " was not tapped";
    }
    app.Quit();
  }
}
