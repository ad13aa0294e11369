// Bodies never leak out of the world of the real main scene: a body that leaves it is back in
// its pool the frame after, and the mine's loose ore stays within its bound.

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "balance/BalanceController.h"
#include "base/Tags.h"
#include "economy/EconomyLayout.h"
#include "economy/ResourceStorage.h"
#include "economy/SpawnerOres.h"
#include "platform/Engine.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/store/SqliteStore.h"
#include "sell/SellAreaLayout.h"
#include "support/AppRun.h"
#include "support/Process.h"

using namespace platform;

namespace {

/// The one body `make` took out of the pool.
template <class F>
GameObject* Taken(game::SpawnerOres& spawner, F&& make) {
  // Active bodies are noted by pointer before the call, so a pooled object that was inactive and
  // gets reused still counts as taken. If the call activates several, the first in child order is
  // returned.
  std::vector<GameObject*> before;
  for (Transform* c : spawner.transform()->children())
    if (c->gameObject->activeSelf()) before.push_back(c->gameObject);
  make();
  for (Transform* c : spawner.transform()->children())
    if (c->gameObject->activeSelf() && std::find(before.begin(), before.end(), c->gameObject) == before.end())
      return c->gameObject;
  // Nothing new became active; callers assert on this before they touch the body.
  return nullptr;
}

}  // namespace

// Spawns a coin inside the sell area, moves it outside by hand, then runs one frame and checks the
// body, the pool, the sale counter and the balance together. The cases share one running game, so
// the baselines are read again per case instead of being compared with fixed numbers.
TEST(BodyLeakTest, AMoneyBodyFlungOutOfTheSellAreaIsBackInItsPoolWithinAFrame) {
  namespace sl = game::sell_layout;
  struct Case {
    const char* name;
    Vector3 at;
    Vector2 velocity;
  };
  const Case cases[] = {
      {"below the floor", {sl::kCenterX, sl::kFloorY - 5.f, 0.f}, {0.f, -5.f}},
      {"past the left wall", {sl::kCenterX - sl::kWallHalfGap - 4.f, -45.f, 0.f}, {-3.f, 0.f}},
      {"past the right wall", {sl::kCenterX + sl::kWallHalfGap + 4.f, -45.f, 0.f}, {3.f, 0.f}},
      {"far down, as a coin that fell for an hour", {sl::kCenterX, -349000.f, 0.f}, {0.f, -50.f}},
  };
  testsupport::TempDir dir;
  game::GameApp app(testsupport::HeadlessOptions(dir.path()));
  ASSERT_TRUE(app.Start());
  app.RunHeadless(0.5);
  game::SpawnerOres* spawner = game::SpawnerOres::Instance;
  ASSERT_NE(spawner, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read before the coin exists: a counter at 0 goes to 1 on the spawn and must be back at 0
    // after the frame.
    const int counted = spawner->countSellMoney;
    const int balance = game::BalanceController::Instance->balance;
    GameObject* body = Taken(*spawner, [&] {
      spawner->MultiplerMoney(Vector3(sl::kCenterX, -44.f, 0.f), 0.5f, "Dirt_Ore", game::Tags::Money10);
    });
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(spawner->countSellMoney, counted + 1);
    body->transform.SetPosition(c.at);
    body->GetComponent<Rigidbody2D>()->SetVelocity(c.velocity);
    // Read after the coin has left the pool and before the frame runs, so its return shows as
    // exactly one more inactive object.
    const int pooled = spawner->poolCountInactive();
    app.RunHeadless(1.0 / 60);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_EQ(spawner->poolCountInactive(), pooled + 1);
    EXPECT_EQ(spawner->countSellMoney, counted) << "the sale no longer waits for it";
    EXPECT_EQ(game::BalanceController::Instance->balance, balance + 10) << "the collector paid it";
  }
}

// Here the coins start inside and must be stopped by the colliders, where the test above places
// them outside directly. The check is on the spawner's count of escaped bodies, because an escaped
// coin goes back to the pool and its position would no longer tell.
TEST(BodyLeakTest, MoneyThrownHardInsideTheSellAreaStaysBetweenItsWalls) {
  namespace sl = game::sell_layout;
  testsupport::TempDir dir;
  game::GameApp app(testsupport::HeadlessOptions(dir.path()));
  ASSERT_TRUE(app.Start());
  app.RunHeadless(0.5);
  game::SpawnerOres* spawner = game::SpawnerOres::Instance;
  ASSERT_NE(spawner, nullptr);
  // Units per second: at 60 a coin covers a whole unit in one 60 Hz frame, which is what could
  // carry it through a thin collider.
  const Vector2 throws[] = {{-40.f, 5.f}, {40.f, 5.f}, {-25.f, -30.f}, {25.f, -30.f}, {0.f, -60.f}};
  std::vector<GameObject*> bodies;
  for (Vector2 v : throws) {
    GameObject* body = Taken(*spawner, [&] {
      spawner->MultiplerMoney(Vector3(sl::kCenterX, -44.f, 0.f), 0.5f, "Dirt_Ore", game::Tags::Money10);
    });
    ASSERT_NE(body, nullptr);
    body->GetComponent<Rigidbody2D>()->SetVelocity(v);
    bodies.push_back(body);
  }
  // The count runs on through the session, so the difference over the half second matters, not its
  // value.
  const int escapedBefore = spawner->escapedBodies;
  app.RunHeadless(0.5);
  EXPECT_EQ(spawner->escapedBodies, escapedBefore) << "a wall or the floor let a body through";
}

namespace {

struct PileState {
  int loose = 0;
  int sleeping = 0;
};

/// The loose ore lying in the mine and how much of it sleeps.
PileState ReadPile(game::SpawnerOres& spawner) {
  // Pooled ore is inactive and coins hang under the same parent on another layer, so both are
  // filtered out before counting.
  PileState s;
  const int oreLayer = LayerMask::NameToLayer(game::Tags::OreLayer);
  for (Transform* c : spawner.transform()->children()) {
    GameObject* g = c->gameObject;
    if (!g->activeSelf() || g->layer != oreLayer) continue;
    ++s.loose;
    if (g->GetComponent<Rigidbody2D>()->IsSleeping()) ++s.sleeping;
  }
  return s;
}

}  // namespace

// Plays four minutes without input: the bound is checked on all 14400 frames, the state of the
// pile over the second half. A tap then takes one sleeping ore, and the rest must not stay asleep
// in mid-air.
TEST(BodyLeakTest, AnUntappedMineKeepsItsLooseOreBoundAndThePileSleepsYetTapsStillTakeIt) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> save;
  };
  const Case cases[] = {
      {"one pipe", {{"Slot_6", 5}}},
      {"strong picks in three pipes",
       {{"Slot_6", 12}, {"Slot_7", 12}, {"Slot_8", 12}, {"SlotSpawn_0", 1}, {"SlotSpawn_1", 1}, {"ExpandZone", 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    {
      // The inner scope releases the store before the game opens the same save.
      auto store = SqliteStore::Open(std::filesystem::path(dir.path()) / "save.db");
      ASSERT_TRUE(store);
      store->SetInt("Tutorial", 1);
      store->SetInt("Capacity", 20);  // room in the storage for the tap at the end
      for (const auto& [key, value] : c.save) store->SetInt(key, value);
    }
    game::GameApp app(testsupport::HeadlessOptions(dir.path()));
    ASSERT_TRUE(app.Start());
    game::SpawnerOres* spawner = game::SpawnerOres::Instance;
    game::ResourceStorage* storage = game::ResourceStorage::Instance;
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(storage, nullptr);
    int most = 0;
    long samples = 0, lying = 0, sleeping = 0, contacts = 0;
    for (int frame = 0; frame < 240 * 60; ++frame) {
      app.RunHeadless(1.0 / 60);
      most = std::max(most, spawner->looseOreCount());
      ASSERT_LE(spawner->looseOreCount(), game::layout::kMaxLooseOre) << "frame " << frame;
      // The first two minutes let the mine fill. From frame 7200 on, one sample a second gives 120
      // samples, summed so that a tile breaking at one moment cannot decide the result.
      if (frame >= 120 * 60 && frame % 60 == 0) {
        const PileState s = ReadPile(*spawner);
        ++samples;
        lying += s.loose;
        sleeping += s.sleeping;
        contacts += app.engine().physics.contactCount();
      }
    }
    // Reaching the bound exactly shows that the limit was really put to work; a mine that stayed
    // half empty would pass the per-frame check too.
    EXPECT_EQ(most, game::layout::kMaxLooseOre) << "the picks fill the mine";
    // Picks still break tiles under it now and then, and what lay there falls and settles.
    EXPECT_GE(sleeping * 4, lying * 3) << "a full, untapped pile lies still";
    // A pile asleep as one island keeps four contacts a body; each body asleep on its own, none.
    EXPECT_LT(contacts, lying) << "resting ore keeps its contacts alive";

    // A tap on a sleeping ore takes it up; what lay on it comes down and rests again.
    // The sleeping ore nearest the middle of the mine's view, clear of the pipe cells and the board.
    const Vector2 middle{270.f, 320.f};
    // Pointer input is queued in screen coordinates, so the search and the tap both use the
    // projected position.
    auto screenOf = [](GameObject* g) {
      const Vector3 p = Camera::main()->WorldToScreenPoint(g->transform.position());
      return Vector2(p.x, p.y);
    };
    GameObject* target = nullptr;
    const int oreLayer = LayerMask::NameToLayer(game::Tags::OreLayer);
    for (Transform* t : spawner->transform()->children()) {
      GameObject* g = t->gameObject;
      if (g->activeSelf() && g->layer == oreLayer && g->GetComponent<Rigidbody2D>()->IsSleeping() &&
          (!target || (screenOf(g) - middle).SqrMagnitude() < (screenOf(target) - middle).SqrMagnitude()))
        target = g;
    }
    ASSERT_NE(target, nullptr);
    const int stored = storage->GetCountOre();
    // With a full storage the tap could not raise the ore count checked below.
    ASSERT_LT(stored, storage->maxCapacity);
    // Kept from before the press, because the ore may be gone from the mine by the time the
    // pointer is released at the same point.
    const Vector2 screen = screenOf(target);
    app.engine().input.QueuePointer(PointerAction::Down, {screen.x, screen.y});
    app.RunHeadless(0.1);
    app.engine().input.QueuePointer(PointerAction::Up, {screen.x, screen.y});
    app.RunHeadless(1.0 / 60);
    EXPECT_FALSE(target->activeSelf()) << "the tapped ore went into the storage";
    EXPECT_GT(storage->GetCountOre(), stored);
    // Time for the ore above the gap to wake, fall and go back to sleep before the pile is
    // examined.
    app.RunHeadless(5.0);
    for (Transform* t : spawner->transform()->children()) {
      GameObject* g = t->gameObject;
      if (!g->activeSelf() || g->layer != oreLayer || !g->GetComponent<Rigidbody2D>()->IsSleeping()) continue;
      const Vector3 p = g->transform.position();
      // The collider's radius at the ore's own scale plus a small margin, so a neighbour or floor
      // that just touches it is still found.
      const float reach = game::layout::kOreColliderRadius * g->transform.localScale.x + 0.05f;
      // The query finds the ore's own collider as well, so a count of 1 means that it hangs alone
      // and support needs at least 2.
      EXPECT_GT(app.engine().physics.OverlapCircleAll({p.x, p.y}, reach).size(), 1u)
          << "a sleeping ore at (" << p.x << ", " << p.y << ") rests on nothing";
    }
  }
}
