// The world: named layers and the collision matrix, queries, and when steps run.

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "support/PhysicsFixture.h"

using namespace platform;

namespace {

class PhysicsWorldTest : public ::testing::Test, protected testsupport::PhysicsFixture {};

// Sorted, so that tests do not depend on the order in which a query reports its hits. Duplicates
// are kept: a collider reported twice would show.
std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
  std::vector<std::string> out;
  for (Collider2D* c : cs) out.push_back(c->gameObject()->name);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST_F(PhysicsWorldTest, LayersAreNamedInOrderUpToSixteen) {
  EXPECT_EQ(physics().NameToLayer("Default"), 0);
  EXPECT_EQ(physics().NameToLayer("Ore"), -1);
  EXPECT_EQ(physics().AddLayer("Ore"), 1);
  EXPECT_EQ(physics().AddLayer("Money"), 2);
  EXPECT_EQ(physics().AddLayer("Ore"), 1) << "an existing name keeps its layer";
  EXPECT_EQ(LayerMask::NameToLayer("Money"), 2);
  EXPECT_EQ(LayerMask::LayerToName(2), "Money");
  // 9 is a valid layer without a name yet, 99 is past the last layer; both give an empty name.
  EXPECT_EQ(LayerMask::LayerToName(9), "");
  EXPECT_EQ(LayerMask::LayerToName(99), "");
  // Ore is layer 1 and Money layer 2, hence bits 1 and 2. The unknown name adds no bit and does
  // not spoil the rest of the mask.
  EXPECT_EQ(LayerMask::GetMask({"Ore", "Money", "Nope"}), 0b110);

  // Layers 0 to 2 are taken by now, so this fills the table to its last slot and the next new name
  // has to fail with -1 and a log line.
  for (int i = 3; i < PhysicsWorld::kMaxLayers; ++i) EXPECT_EQ(physics().AddLayer(fmt::format("L{}", i)), i);
  LogCapture log;
  EXPECT_EQ(physics().AddLayer("OneTooMany"), -1);
  EXPECT_TRUE(log.Contains("OneTooMany"));
}

// ignoreA and ignoreB name the pair switched off in the matrix; collides says whether a ball and a
// floor on the given layers should still touch.
struct MatrixCase {
  const char* name;
  const char* ballLayer;
  const char* floorLayer;
  const char* ignoreA;
  const char* ignoreB;
  bool collides;
};

class PhysicsMatrixTest : public ::testing::TestWithParam<MatrixCase>,
                          protected testsupport::PhysicsFixture {};

TEST_P(PhysicsMatrixTest, IgnoredLayerPairsPassThrough) {
  const MatrixCase& p = GetParam();
  for (const char* n : {"Ore", "Wall", "Money"}) physics().AddLayer(n);
  physics().IgnoreLayerCollision(physics().NameToLayer(p.ignoreA), physics().NameToLayer(p.ignoreB));
  // Asked with the two layers swapped, because an ignored pair must hold in both directions.
  EXPECT_TRUE(
      physics().GetIgnoreLayerCollision(physics().NameToLayer(p.ignoreB), physics().NameToLayer(p.ignoreA)));
  GameObject* floor = MakeBox({0, 0}, {4, 1}, "Floor");
  floor->layer = physics().NameToLayer(p.floorLayer);
  // The floor gets its layer after it was made, so its filter is refreshed by hand. The ball takes
  // the other route and has its layer before its colliders wake.
  physics().RefreshFilters(floor);
  GameObject* ball;
  {
    SceneBuild build(*scene);
    ball = MakeBall({0, 1.5f}, 0.3f, 0.f);
    ball->layer = physics().NameToLayer(p.ballLayer);  // set before its colliders wake
  }
  StepPhysics(60);
  EXPECT_EQ(!Probe(ball)->enters.empty(), p.collides);
  // 60 steps are 1.2 seconds. An unhindered ball falls about 7 units from 1.5 and ends far below
  // 0, while a stopped one rests near 0.8.
  EXPECT_EQ(ball->transform.position().y > 0.f, p.collides);
}

INSTANTIATE_TEST_SUITE_P(
    Matrix, PhysicsMatrixTest,
    ::testing::Values(MatrixCase{"IgnoredPair", "Ore", "Wall", "Ore", "Wall", false},
                      MatrixCase{"OtherPairIgnored", "Ore", "Wall", "Ore", "Money", true},
                      MatrixCase{"SameLayerIgnored", "Ore", "Ore", "Ore", "Ore", false},
                      MatrixCase{"SameLayerOtherIgnored", "Wall", "Wall", "Ore", "Ore", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorldTest, MatrixAndLayerChangesApplyToBodiesAlreadyInTheWorld) {
  int ore = physics().AddLayer("Ore"), pass = physics().AddLayer("Pass");
  physics().IgnoreLayerCollision(pass, 0);
  GameObject* floor = MakeBox({0, 0}, {4, 1}, "Floor");
  // Resting height is 0.5 + 0.3 = 0.8, so the ball starts just 0.01 above the floor and touches
  // within a few steps.
  GameObject* ball = MakeBall({0, 0.81f}, 0.3f, 0.f);
  ball->layer = ore;  // read at the next step
  StepPhysics(20);
  ASSERT_EQ(Probe(ball)->log, (std::vector<std::string>{"+Floor"}));
  EXPECT_GT(ball->transform.position().y, 0.7f);

  physics().IgnoreLayerCollision(ore, 0);  // touching pair ends at the next step
  StepPhysics(2);
  EXPECT_EQ(Probe(ball)->log, (std::vector<std::string>{"+Floor", "-Floor"}));
  physics().IgnoreLayerCollision(ore, 0, false);
  // The pair is found at the end of the next step and touches in the one after (a slow body
  // steps without continuous collision, which would have touched it at once).
  StepPhysics(2);
  EXPECT_EQ(Probe(ball)->log.size(), 3u) << "overlapping again: a new touch";

  ball->layer = pass;  // a pooled body changing layer while active
  StepPhysics(40);
  EXPECT_LT(ball->transform.position().y, -1.f) << "falls through the floor";
  // The two entries are the first landing and the touch after the pair was allowed again; the move
  // to the Pass layer must add none.
  EXPECT_EQ(Probe(floor)->enters.size(), 2u);
}

struct OverlapCase {
  const char* name;
  Vector2 center;
  float radius;
  std::vector<const char*> layers;  // empty: all layers
  std::vector<std::string> expected;
};

class PhysicsOverlapTest : public ::testing::TestWithParam<OverlapCase>,
                           protected testsupport::PhysicsFixture {};

TEST_P(PhysicsOverlapTest, OverlapCircleAllTestsShapesAndHonoursTheMask) {
  const OverlapCase& p = GetParam();
  int ore = physics().AddLayer("Ore"), money = physics().AddLayer("Money");
  // Without gravity the ball is still at the origin after the step below, where the cases expect
  // it.
  physics().SetGravity({0, 0});
  MakeBall({0, 0}, 0.5f, 0.f, "OreBall")->layer = ore;
  MakeBox({3, 0}, {1, 1}, "MoneyBox")->layer = money;
  MakeBox({0, 3}, {1, 1}, "Zone", /*trigger=*/true)->layer = ore;
  // A thin bar turned 45 degrees around (6, 0): its bounding box reaches (6.7, 0.7), its shape does not.
  GameObject* bar = MakeBox({6, 0}, {2, 0.1f}, "Bar");
  bar->transform.SetRotation(45.f);
  StepPhysics(1);  // the rotation reaches the static body

  int mask = PhysicsWorld::kAllLayers;
  // An empty list keeps the all-layers mask. Otherwise the mask starts at 0 and gets one bit per
  // name; "Default" is layer 0 and gives 0b1.
  if (!p.layers.empty()) {
    mask = 0;
    for (const char* l : p.layers) mask |= 1 << physics().NameToLayer(l);
  }
  std::vector<Collider2D*> hits = physics().OverlapCircleAll(p.center, p.radius, mask);
  EXPECT_EQ(Names(hits), p.expected);
}

// Near misses sit inside a bounding box but off the shape. (0.5, 0.5) is 0.707 from the ball's
// centre, so 0.207 from its edge and out of reach of radius 0.15; (0.45, 0.45) is 0.136 from the
// edge and hits. The bar runs along the rising diagonal: (6.5, 0.5) lies on its axis, (6.6, -0.6)
// about 0.8 to its side.
INSTANTIATE_TEST_SUITE_P(
    Queries, PhysicsOverlapTest,
    ::testing::Values(OverlapCase{"Everything", {1.5f, 1.5f}, 3.f, {}, {"MoneyBox", "OreBall", "Zone"}},
                      OverlapCase{"OreOnlyIncludesTriggers", {1.5f, 1.5f}, 3.f, {"Ore"}, {"OreBall", "Zone"}},
                      OverlapCase{"MoneyOnly", {1.5f, 1.5f}, 3.f, {"Money"}, {"MoneyBox"}},
                      OverlapCase{"DefaultOnly", {1.5f, 1.5f}, 3.f, {"Default"}, {}},
                      OverlapCase{"InTheBallsBoundsButOffItsEdge", {0.5f, 0.5f}, 0.15f, {}, {}},
                      OverlapCase{"OnTheBallsEdge", {0.45f, 0.45f}, 0.15f, {}, {"OreBall"}},
                      OverlapCase{"InTheBarsBoundsButOffIt", {6.6f, -0.6f}, 0.1f, {}, {}},
                      OverlapCase{"OnTheTurnedBar", {6.5f, 0.5f}, 0.1f, {}, {"Bar"}}),
    [](const auto& info) { return std::string(info.param.name); });

// No step runs in this test, so each query has to read the layer and active state as they are at
// the time of the call.
TEST_F(PhysicsWorldTest, QueriesSeeALayerChangeAtOnceAndSkipHiddenObjects) {
  int ore = physics().AddLayer("Ore");
  GameObject* ball = MakeBall({0, 0}, 0.5f, 0.f, "OreBall");
  ball->layer = ore;
  EXPECT_EQ(Names(physics().OverlapCircleAll({0, 0}, 1.f, 1 << ore)), (std::vector<std::string>{"OreBall"}));
  ball->layer = 0;
  EXPECT_TRUE(physics().OverlapCircleAll({0, 0}, 1.f, 1 << ore).empty());
  ball->SetActive(false);
  EXPECT_TRUE(physics().OverlapCircleAll({0, 0}, 1.f).empty());
  EXPECT_EQ(physics().OverlapPoint({0, 0}), nullptr);
  ball->SetActive(true);
  EXPECT_EQ(physics().OverlapPoint({0.2f, 0.2f}), ball->GetComponent<Collider2D>());
}

TEST_F(PhysicsWorldTest, RaycastFindsTheClosestColliderOnTheMask) {
  int money = physics().AddLayer("Money");
  MakeBox({5, 0}, {1, 1}, "Far");
  MakeBox({2, 0}, {1, 1}, "Near")->layer = money;
  MakeBox({-3, 0}, {1, 1}, "Behind");
  RaycastHit2D hit = physics().Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject()->name, "Near");
  // Near is 1 wide around x 2, so its left face is at 1.5. The normal points back towards the
  // start of the ray.
  EXPECT_NEAR(hit.point.x, 1.5f, 0.02f);
  EXPECT_NEAR(hit.distance, 1.5f, 0.02f);
  EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);
  // INFINITY only fills the distance argument to reach the mask, which has every bit but Money's;
  // the ray then passes through Near.
  RaycastHit2D masked = physics().Raycast({0, 0}, {1, 0}, INFINITY, ~(1 << money));
  ASSERT_TRUE(masked);
  EXPECT_EQ(masked.collider->gameObject()->name, "Far");
  EXPECT_FALSE(physics().Raycast({0, 0}, {1, 0}, 1.f)) << "short of the nearest box";
  // A zero direction cannot be normalized and has to give no hit.
  EXPECT_FALSE(physics().Raycast({0, 0}, {0, 0}));
}

TEST_F(PhysicsWorldTest, TimeScaleZeroRunsNoStepSoNothingMoves) {
  GameObject* floor = MakeBox({0, 0}, {4, 1}, "Floor");
  GameObject* ball = MakeBall({0, 2}, 0.3f, 0.f);
  Step(3);
  engine.time.timeScale = 0.f;
  Vector3 at = ball->transform.position();
  // The velocity is kept as well as the position: a pause must hold the fall as it is, so that it
  // goes on from there once timeScale is 1 again.
  Vector2 v = Body(ball)->velocity();
  Step(120);
  EXPECT_EQ(ball->transform.position(), at);
  EXPECT_EQ(Body(ball)->position(), Vector2(at));
  EXPECT_EQ(Body(ball)->velocity(), v);
  EXPECT_TRUE(Probe(floor)->enters.empty());
  engine.time.timeScale = 1.f;
  Step(60);
  EXPECT_LT(ball->transform.position().y, at.y);
  EXPECT_EQ(Probe(floor)->enters.size(), 1u);
}

TEST_F(PhysicsWorldTest, GravityIsEarthsAndSettable) {
  EXPECT_EQ(physics().gravity(), Vector2(0.f, -9.81f));
  GameObject* ball = MakeBall({0, 0});
  StepPhysics(50);  // one second
  EXPECT_NEAR(Body(ball)->velocity().y, -9.81f, 0.01f);
  physics().SetGravity({0, 0});
  StepPhysics(10);
  // With gravity gone the speed stays what it was; SetGravity changes the acceleration and does
  // not touch velocities.
  EXPECT_NEAR(Body(ball)->velocity().y, -9.81f, 0.01f);
}

// Box2D's own step and island timers are taken over by the engine and read no clock: a busy
// world's profile stays at zero. With the library's timers it reads the time the step took.
TEST(Box2dTimerTest, ABusyStepLeavesTheLibrarysProfileAtZero) {
  b2World world(b2Vec2(0.f, -10.f));
  b2BodyDef groundDef;
  b2Body* ground = world.CreateBody(&groundDef);
  b2PolygonShape floor;
  // SetAsBox takes half extents, so the ground is 100 wide and 1 high. CreateFixture clones the
  // shape, which lets one `ball` serve all bodies below.
  floor.SetAsBox(50.f, 0.5f);
  ground->CreateFixture(&floor, 0.f);
  b2CircleShape ball;
  ball.m_radius = 0.2f;
  for (int i = 0; i < 400; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // Ten rows of 40, spaced 0.3 apart. The balls are 0.4 across, so neighbours overlap from the
    // start and the solver has contacts to work on at once.
    def.position.Set(static_cast<float>(i % 40) * 0.3f - 6.f, 1.f + static_cast<float>(i / 40) * 0.3f);
    world.CreateBody(&def)->CreateFixture(&ball, 1.f);
  }
  float stepped = 0.f, solved = 0.f;
  for (int i = 0; i < 30; ++i) {
    world.Step(1.f / 50.f, 8, 3);
    // The profile describes the latest step only, so it is added up after each one. Exact
    // comparison with 0 works because sums of untouched zeros stay 0.
    stepped += world.GetProfile().step;
    solved += world.GetProfile().solve + world.GetProfile().solveInit + world.GetProfile().solveVelocity;
  }
  EXPECT_EQ(stepped, 0.f);
  EXPECT_EQ(solved, 0.f);
}
