// Pick bodies from the real templates in a small physics world: re-bounces, speed caps, tap boosts,
// wall contacts, and the dynamite and fire ball endings.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/ShopPrice.h"
#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "mine/TileController.h"
#include "picks/PickController.h"
#include "picks/PickTemplates.h"
#include "picks/SpawnerController.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleTrail.h"
#include "platform/tilemap/Tilemap.h"
#include "support/PhysicsFixture.h"

namespace {

using game::PickController;
using platform::GameObject;
using platform::Vector2;

// Checks single picks built from the game's templates in a physics world without a scene camera or
// finger. The fixture switches gravity off, and MakePick lets a pick start before it gets its
// velocity, so a test knows exactly how the pick moves. Contacts come about in two ways:
// StepUntilTouches waits for a real one, while ContactWith makes one by hand for tests that need
// an exact point and count. Cases that depend on the speed level store the level and start a
// spawner before they make the pick, because the pick takes its factor and cap from there.
constexpr int kShovel = 0;
constexpr int kDynamite = 17;
constexpr int kFireBall = 18;

class PickTest : public ::testing::Test {
 protected:
  // No gravity by default, so velocities change only through the pick's own code and contacts.
  // Tests that need a fall switch it on before making the pick.
  PickTest() { w.physics().SetGravity({0.f, 0.f}); }

  /// A pick of `itemId` from its template, started (one frame) and then given `velocity`.
  PickController* MakePick(int itemId, Vector2 at, Vector2 velocity = {}) {
    GameObject* g =
        platform::InstantiateIn(*w.scene, game::MakePickTemplate(itemId, nullptr), {at.x, at.y, 0.f});
    w.StepPhysics();
    auto* pick = g->GetComponent<PickController>();
    // Set after the starting step, so it replaces whatever that step gave the pick. With the
    // default argument the pick is brought to rest.
    pick->rb->SetVelocity(velocity);
    return pick;
  }
  GameObject* MakeWall(Vector2 center, Vector2 size) {
    GameObject* g = w.MakeBox(center, size, "Wall");
    // The tag is what makes the box a wall to the pick; the same box without it is ignored.
    g->tag = std::string(game::Tags::Wall);
    return g;
  }
  /// Runs physics steps until the pick has touched a wall `count` times (or gives up).
  bool StepUntilTouches(PickController* pick, int count, int maxSteps = 300) {
    platform::Ref<PickController> ref(pick);
    for (int i = 0; i < maxSteps; ++i) {
      // A pick that is removed by its contact can no longer be asked for its count, so an emptied
      // reference counts as having touched.
      if (!ref || ref->touchWall >= count) return true;
      w.StepPhysics();
    }
    // Asked once more because the last step of the loop may have brought the contact.
    return !ref || ref->touchWall >= count;
  }
  /// A wall contact handed straight to the pick, at `point` with the wall below it.
  static platform::Collision2D ContactWith(GameObject* other, Vector2 point) {
    platform::Collision2D c;
    c.gameObject = other;
    c.contactCount = 1;
    // Point, then normal, then separation. The normal points up, away from a wall below the pick.
    c.contacts[0] = {point, {0.f, 1.f}, 0.f};
    return c;
  }

  testsupport::PhysicsFixture w;
};

// A pick that leaves a contact slower than 1.2 gets a new speed of 0.5 plus its outgoing speed
// times the bounce factor; from 1.2 on the solver's result stands.
struct BounceCase {
  const char* name;
  Vector2 impact;  // going into the step
  Vector2 after;   // what the solver left the pick with
  Vector2 expected;
};

class PickBounceTest : public PickTest, public ::testing::WithParamInterface<BounceCase> {};

// The floor's normal points up; the bounce factor is the default 1.5.
TEST_P(PickBounceTest, SlowAfterTheContactGetsAFreshBounceAwayFromTheWall) {
  const BounceCase& c = GetParam();
  // The top of this wall is at -1 + 0.5 = -0.5, the height of the contact point handed over below.
  GameObject* wall = MakeWall({0.f, -1.f}, {20.f, 1.f});
  PickController* pick = MakePick(kShovel, {0.f, 0.2f}, c.impact);
  ASSERT_FLOAT_EQ(pick->speed, 1.5f) << "no spawner: the default bounce factor";
  // Called by hand so that the pick notes its velocity before the contact. Without it the cases
  // with no outgoing direction would have no impact heading to reflect.
  pick->FixedUpdate();
  // Stands in for the solver, and also overwrites any push that the FixedUpdate call added.
  pick->rb->SetVelocity(c.after);
  pick->OnCollisionEnter2D(ContactWith(wall, {0.f, -0.5f}));
  const Vector2 v = pick->rb->velocity();
  EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
  EXPECT_NEAR(v.y, c.expected.y, 1e-3f);
}

// Worked through with the factor 1.5: a speed of 1.19 is under the limit and becomes 0.5 + 1.785 =
// 2.285, while 1.2 is left alone. Sliding at 0.66 gives 0.5 + 0.99 = 1.49, and as that motion does
// not lead off the floor, the impact heading (0.6, -0.8) is flipped to (0.6, 0.8) for the
// direction.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickBounceTest,
    ::testing::Values(
        // Came in fast, left slow: bounced along its outgoing direction, 0.5 + 0.8 x 1.5.
        BounceCase{"FastInSlowOut", Vector2{0.6f, -0.8f} * 3.f, Vector2{0.6f, 0.8f} * 0.8f,
                   Vector2{0.6f, 0.8f} * 1.7f},
        // Came in slow, the solver sent it off fast: the physics stands.
        BounceCase{"SlowInFastOut", Vector2{0.6f, -0.8f} * 1.1f, Vector2{0.6f, 0.8f} * 1.5f,
                   Vector2{0.6f, 0.8f} * 1.5f},
        BounceCase{"JustUnderTheLimit", Vector2{0.f, -2.f}, Vector2{0.f, 1.19f},
                   Vector2{0.f, 0.5f + 1.19f * 1.5f}},
        BounceCase{"AtTheLimit", Vector2{0.f, -2.f}, Vector2{0.f, 1.2f}, Vector2{0.f, 1.2f}},
        // No outgoing direction: it leaves along the impact heading reflected at the floor.
        BounceCase{"StoppedDead", Vector2{0.6f, -0.8f} * 1.1f, Vector2{}, Vector2{0.6f, 0.8f} * 0.5f},
        BounceCase{"SlidingAlongTheFloor", Vector2{0.6f, -0.8f} * 1.1f, Vector2{0.66f, 0.f},
                   Vector2{0.6f, 0.8f} * (0.5f + 0.66f * 1.5f)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickTest, ASlowPickInTheRealWorldLeavesTheWallItTouched) {
  struct Wall {
    Vector2 center, size, normal;
  };
  // A floor whose top is at y = -0.5 and a wall whose left face is at x = 1.5. The pick's start at
  // (0.8, 0.2) is 0.7 units from either surface, so both cases cover the same distance.
  const Wall walls[] = {{{0.f, -1.f}, {20.f, 1.f}, {0.f, 1.f}}, {{2.f, 0.f}, {1.f, 20.f}, {-1.f, 0.f}}};
  for (const Wall& wall : walls) {
    GameObject* g = MakeWall(wall.center, wall.size);
    PickController* pick = MakePick(kShovel, {0.8f, 0.2f}, wall.normal * -0.9f);
    ASSERT_TRUE(StepUntilTouches(pick, 1));
    const Vector2 v = pick->rb->velocity();
    // Only the part of the velocity along the normal counts. The limit is a little below 0.5 to
    // leave room for what the solver does.
    EXPECT_GT(Vector2::Dot(v, wall.normal), 0.4f) << "off the wall, at least the fresh 0.5";
    platform::Destroy(pick->gameObject());
    platform::Destroy(g);
    // The destroyed pick and wall are gone after this step, so the second round meets nothing of
    // the first.
    w.StepPhysics();
  }
}

// Level 22 lies past the end of the cap list: the bounce factor stays at 12, but the cap falls
// back to 4, the value without a spawner.
struct CapCase {
  const char* name;
  int speedLevel;  // -1: no spawner
  float speed;
  float maxSpeed;
};

class PickCapTest : public PickTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(PickCapTest, BounceFactorAndBoostCapFollowTheSpeedLevel) {
  const CapCase& c = GetParam();
  if (c.speedLevel >= 0) {
    // The order matters: the level is stored before the spawner starts, and the spawner starts
    // before the pick is made and reads it.
    w.store.SetInt(game::keys::Speed.name, c.speedLevel);
    w.Create("Pipe")->AddComponent<game::SpawnerController>();
    w.StepPhysics();
  }
  PickController* pick = MakePick(kShovel, {0.f, 0.f});
  EXPECT_FLOAT_EQ(pick->speed, c.speed);
  EXPECT_FLOAT_EQ(pick->maxSpeed, c.maxSpeed);
}

INSTANTIATE_TEST_SUITE_P(Cases, PickCapTest,
                         ::testing::Values(CapCase{"NoSpawner", -1, 1.5f, 4.f},
                                           CapCase{"Level0", 0, 1.5f, 4.f}, CapCase{"Level3", 3, 4.f, 4.15f},
                                           CapCase{"Level21", 21, 12.f, 4.8f},
                                           CapCase{"PastTheCapList", 22, 12.f, 4.f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BoostCase {
  const char* name;
  float speed;
  bool pushed;
};

class PickBoostTest : public PickTest, public ::testing::WithParamInterface<BoostCase> {};

TEST_P(PickBoostTest, ATapPushesOnlyUnderTheCapButAlwaysLightsTheFire) {
  const BoostCase& c = GetParam();
  w.store.SetInt(game::keys::Speed.name, 21);
  w.Create("Pipe")->AddComponent<game::SpawnerController>();
  w.StepPhysics();
  PickController* pick = MakePick(kShovel, {0.f, 0.f}, {c.speed, 0.f});
  ASSERT_FALSE(pick->psEffectStartSpeed->isPlaying());
  pick->AddForceSpeed();
  // A push multiplies the velocity by 1.7 and is not cut off at the cap: 4.7 becomes 7.99. The cap
  // decides only whether a push happens.
  EXPECT_NEAR(pick->rb->velocity().x, c.pushed ? c.speed * 1.7f : c.speed, 1e-4f);
  EXPECT_TRUE(pick->psEffectStartSpeed->isEmitting());
}

INSTANTIATE_TEST_SUITE_P(Cases, PickBoostTest,
                         ::testing::Values(BoostCase{"UnderTheCap", 4.7f, true},
                                           BoostCase{"AtTheCap", 4.8f, false},
                                           BoostCase{"OverTheCap", 6.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickTest, ReleasingTheTapPutsOutShovelsButNotTheSpecialPicks) {
  PickController* shovel = MakePick(kShovel, {0.f, 0.f}, {1.f, 0.f});
  PickController* dynamite = MakePick(kDynamite, {3.f, 0.f});
  PickController* ball = MakePick(kFireBall, {6.f, 0.f});
  EXPECT_TRUE(dynamite->psEffectStartSpeed->isEmitting()) << "special picks burn from the start";
  EXPECT_TRUE(ball->psEffectStartSpeed->isEmitting());
  // Lights the shovel's fire first, since otherwise there would be nothing for the release to put
  // out.
  shovel->AddForceSpeed();
  for (PickController* p : {shovel, dynamite, ball}) p->StopEffectFireSpeed();
  EXPECT_FALSE(shovel->psEffectStartSpeed->isEmitting());
  EXPECT_TRUE(dynamite->psEffectStartSpeed->isEmitting());
  EXPECT_TRUE(ball->psEffectStartSpeed->isEmitting());
}

TEST_F(PickTest, TheTrailShowsOnlyAboveSpeedThree) {
  PickController* pick = MakePick(kShovel, {0.f, 0.f}, {3.5f, 0.f});
  // A frame step, because the trail is switched per frame from the current speed; 3.5 and 2.9 lie
  // on either side of the limit.
  w.Step();
  EXPECT_TRUE(pick->psSpeed->emitting);
  pick->rb->SetVelocity({2.9f, 0.f});
  w.Step();
  EXPECT_FALSE(pick->psSpeed->emitting);
}

TEST_F(PickTest, ASlowPickIsPushedAlongItsVelocityAndAStillOneIsNot) {
  PickController* still = MakePick(kShovel, {5.f, 0.f});
  // Made last on purpose: making a pick runs a physics step, which would already have pushed a
  // slow pick that was there before.
  PickController* slow = MakePick(kShovel, {0.f, 0.f}, {0.5f, 0.f});
  w.StepPhysics();
  // The push is 1.025 times the velocity over one step of 0.02 s: 0.5 + 0.01025 = 0.51025. As it
  // is proportional to the velocity, a pick at rest gets nothing.
  EXPECT_NEAR(slow->rb->velocity().x, 0.5f + 1.025f * 0.5f * 0.02f, 1e-4f);
  EXPECT_EQ(still->rb->velocity().Magnitude(), 0.f);
}

TEST_F(PickTest, TheFireBallKeepsItselfFast) {
  PickController* ball = MakePick(kFireBall, {0.f, 0.f});
  PickController* fast = MakePick(kFireBall, {0.f, 5.f});
  // Both velocities are set after both balls exist, because the step inside MakePick would have
  // pushed the first ball early.
  ball->rb->SetVelocity({5.f, 0.f});
  fast->rb->SetVelocity({10.f, 0.f});
  w.StepPhysics();
  // 5 + 2 x 5 x 0.02 = 5.2 after one step.
  EXPECT_NEAR(ball->rb->velocity().x, 5.f + 2.f * 5.f * 0.02f, 1e-3f);
  EXPECT_NEAR(fast->rb->velocity().x, 10.f, 1e-3f) << "no push from speed 10 on";
}

TEST_F(PickTest, OnlyWallContactsCountAndEachWearsThePickDown) {
  w.physics().SetGravity({0.f, -9.81f});
  w.MakeBox({0.f, -1.f}, {4.f, 1.f}, "Ore");
  PickController* pick = MakePick(kShovel, {0.f, 0.f});
  const float health = pick->health;
  // Sixty steps of 0.02 s are 1.2 s, time enough to fall onto the box just below.
  w.StepPhysics(60);
  EXPECT_EQ(pick->touchWall, 0) << "the untagged box is no wall";
  EXPECT_FLOAT_EQ(pick->health, health);

  // Ten units away from the pick, so that the only wall contacts are those handed over by hand.
  GameObject* wall = MakeWall({10.f, -1.f}, {4.f, 1.f});
  platform::Ref<PickController> ref(pick);
  pick->health = 3.f;
  // Each contact takes 1 off the health: 3 becomes 1 here, and the third contact below brings it
  // to 0.
  for (int i = 0; i < 2; ++i) pick->OnCollisionEnter2D(ContactWith(wall, {0.f, -0.5f}));
  // Removal shows only after a frame, so the frame has to run before the reference proves that the
  // pick survived.
  w.Step();
  ASSERT_TRUE(ref);
  EXPECT_EQ(pick->touchWall, 2);
  EXPECT_FLOAT_EQ(pick->health, 1.f);
  pick->OnCollisionEnter2D(ContactWith(wall, {0.f, -0.5f}));
  w.Step();
  EXPECT_FALSE(ref) << "the last wall contact removes the pick";
}

TEST_F(PickTest, TheFirstWallContactStiffensTheSpinHalfASecondLater) {
  GameObject* wall = MakeWall({0.f, -2.f}, {4.f, 1.f});
  PickController* pick = MakePick(kShovel, {0.f, 0.f});
  const float before = pick->rb->angularDrag();
  pick->OnCollisionEnter2D(ContactWith(wall, {0.f, -1.5f}));
  // The two waits lie on either side of the half second: nothing has changed after 0.4 s, and the
  // drag is 0.5 after 0.6 s.
  w.StepSeconds(0.4);
  EXPECT_FLOAT_EQ(pick->rb->angularDrag(), before);
  w.StepSeconds(0.2);
  EXPECT_FLOAT_EQ(pick->rb->angularDrag(), 0.5f);
}

TEST_F(PickTest, TheFireBallEndsInAQuarterSizedExplosion) {
  GameObject* wall = MakeWall({0.f, -2.f}, {4.f, 1.f});
  PickController* ball = MakePick(kFireBall, {0.f, 0.f});
  platform::Ref<PickController> ref(ball);
  // One contact is left, so the next one ends the ball.
  ball->health = 1.f;
  ball->OnCollisionEnter2D(ContactWith(wall, {1.f, -1.5f}));
  // Looked up before any frame runs: the explosion is made within the contact call, at the contact
  // point (1, -1.5) and not at the ball's centre.
  GameObject* fx = w.scene->Find("Explosion");
  ASSERT_NE(fx, nullptr);
  EXPECT_NEAR(fx->transform.position().x, 1.f, 1e-5f);
  EXPECT_NEAR(fx->transform.position().y, -1.5f, 1e-5f);
  EXPECT_FLOAT_EQ(fx->transform.localScale.x, 0.25f);
  w.Step();
  EXPECT_FALSE(ref);
  w.StepSeconds(2.0);
  EXPECT_EQ(w.scene->Find("Explosion"), nullptr) << "the explosion removes itself";
}

// The dynamite falls onto a small mine: the tiles around the contact go at its first contact.
TEST_F(PickTest, DynamiteBlastsTheTilesAtItsFirstWallContactAndIsGone) {
  w.physics().SetGravity({0.f, -9.81f});
  platform::TileOre dirt;
  dirt.health = 20;
  dirt.typeOre = 0;
  platform::Tilemap* map = nullptr;
  w.Build([&](platform::Scene& s) {
    GameObject* mine = s.CreateGameObject("Mine");
    mine->tag = std::string(game::Tags::Wall);
    map = mine->AddComponent<platform::Tilemap>();
    for (int x = -1; x <= 1; ++x) map->SetTile({x, 0, 0}, &dirt);
    // Two rows below the ground row, as the tile the blast must not reach.
    map->SetTile({0, -2, 0}, &dirt);
    mine->AddComponent<game::TileController>();
    auto* ground = mine->AddComponent<platform::BoxCollider2D>();
    // The box spans x from -1 to 2 and y from 0 to 1, which is the area of the three ground tiles.
    // The pick drops at x = 0.5, the middle of the centre tile.
    ground->SetOffset({0.5f, 0.5f});
    ground->SetSize({3.f, 1.f});
  });
  PickController* dynamite = MakePick(kDynamite, {0.5f, 2.f});
  ASSERT_GT(dynamite->health, 0.f);
  // A wall contact wears off 1, so with 10 left the pick cannot have gone through wear; it has to
  // be the dynamite's own ending.
  dynamite->health = 10.f;
  platform::Ref<PickController> ref(dynamite);
  ASSERT_TRUE(StepUntilTouches(dynamite, 1));
  EXPECT_FALSE(map->HasTile({0, 0, 0}));
  EXPECT_FALSE(map->HasTile({-1, 0, 0}));
  EXPECT_FALSE(map->HasTile({1, 0, 0}));
  EXPECT_TRUE(map->HasTile({0, -2, 0})) << "out of the blast";
  EXPECT_NE(w.scene->Find("Explosion"), nullptr);
  w.Step();
  EXPECT_FALSE(ref) << "gone at its first contact, whatever its health";
}

TEST_F(PickTest, EveryTemplateCarriesItsTagTypeAndHealth) {
  for (int id = 0; id < game::kPickTemplateCount; ++id) {
    // Two units apart, so that picks made earlier in the loop do not sit on top of one another.
    PickController* pick = MakePick(id, {static_cast<float>(id) * 2.f, 0.f});
    EXPECT_EQ(pick->gameObject()->tag, game::Tags::Shovels[static_cast<size_t>(id)]);
    const auto expected = id == kDynamite   ? PickController::TypePick::Dynamite
                          : id == kFireBall ? PickController::TypePick::Ball
                                            : PickController::TypePick::None;
    EXPECT_EQ(pick->typePick, expected) << "item " << id;
    // Compares neighbours among the shovels only, items 1 to 16 with the one before; the dynamite
    // and the fire ball are no part of that ladder.
    if (id > 0 && id < kDynamite) {
      EXPECT_GT(pick->health, game::PickHealth(id - 1)) << "higher shovels last longer";
    }
  }
  EXPECT_FLOAT_EQ(game::PickHealth(0), 10.f);
  EXPECT_FLOAT_EQ(game::PickHealth(16), 38.f);
}

}  // namespace
