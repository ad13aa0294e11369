// Bodies never leak out of the world of the real main scene: a body that leaves it is back in
// its pool the frame after, and the mine's loose ore stays within its bound.

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "economy/SpawnerOres.h"
#include "platform/Engine.h"
#include "platform/physics/Rigidbody2D.h"
#include "scenes/EconomyLayout.h"
#include "scenes/SellAreaLayout.h"
#include "state/BalanceController.h"
#include "state/Tags.h"
#include "support/Process.h"

using namespace platform;

namespace {

game::AppOptions HeadlessOptions(const std::string& dir) {
  game::AppOptions o;
  o.headless = true;
  o.seconds = 1;
  o.dataDir = dir;
  o.seed = 5;
  return o;
}

/// The one body `make` took out of the pool.
template <class F>
GameObject* Taken(game::SpawnerOres& spawner, F&& make) {
  std::vector<GameObject*> before;
  for (Transform* c : spawner.transform()->children())
    if (c->gameObject->activeSelf()) before.push_back(c->gameObject);
  make();
  for (Transform* c : spawner.transform()->children())
    if (c->gameObject->activeSelf() && std::find(before.begin(), before.end(), c->gameObject) == before.end())
      return c->gameObject;
  return nullptr;
}

}  // namespace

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
  game::GameApp app(HeadlessOptions(dir.path()));
  ASSERT_TRUE(app.Start());
  app.RunHeadless(0.5);
  game::SpawnerOres* spawner = game::SpawnerOres::Instance;
  ASSERT_NE(spawner, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int counted = spawner->countSellMoney;
    const int balance = game::BalanceController::Instance->balance;
    GameObject* body = Taken(*spawner, [&] {
      spawner->MultiplerMoney(Vector3(sl::kCenterX, -44.f, 0.f), 0.5f, "Dirt_Ore", game::Tags::Money10);
    });
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(spawner->countSellMoney, counted + 1);
    body->transform.SetPosition(c.at);
    body->GetComponent<Rigidbody2D>()->SetVelocity(c.velocity);
    const int pooled = spawner->poolCountInactive();
    app.RunHeadless(1.0 / 60);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_EQ(spawner->poolCountInactive(), pooled + 1);
    EXPECT_EQ(spawner->countSellMoney, counted) << "the sale no longer waits for it";
    EXPECT_EQ(game::BalanceController::Instance->balance, balance + 10) << "the collector paid it";
  }
}

TEST(BodyLeakTest, MoneyThrownHardInsideTheSellAreaStaysBetweenItsWalls) {
  namespace sl = game::sell_layout;
  testsupport::TempDir dir;
  game::GameApp app(HeadlessOptions(dir.path()));
  ASSERT_TRUE(app.Start());
  app.RunHeadless(0.5);
  game::SpawnerOres* spawner = game::SpawnerOres::Instance;
  ASSERT_NE(spawner, nullptr);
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
  const int escapedBefore = spawner->escapedBodies;
  app.RunHeadless(0.5);
  EXPECT_EQ(spawner->escapedBodies, escapedBefore) << "a wall or the floor let a body through";
}
