// Rigidbodies and colliders: transform sync both ways, forces and mass, body settings, how
// colliders find their body, and scale.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "support/PhysicsFixture.h"

using namespace platform;

namespace {

class PhysicsBodyTest : public ::testing::Test, protected testsupport::PhysicsFixture {
 protected:
  // A free body in zero gravity with a unit box.
  GameObject* MakeFreeBox(float mass = 1.f) {
    // Components wake when this scope closes, so mass, drag and shape are all in place by then.
    // The caller receives a body that is already awake.
    SceneBuild build(*scene);
    GameObject* g = Create("Free");
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0.f);
    rb->SetMass(mass);
    rb->SetAngularDrag(0.f);
    g->AddComponent<BoxCollider2D>();
    return g;
  }
};

}  // namespace

TEST_F(PhysicsBodyTest, StepWritesPoseToTransformAndTransformEditsTeleportTheBody) {
  GameObject* ball = MakeBall({1.f, 5.f});
  // Ten steps of 0.02 s at -90 degrees per second turn the ball by about -18, which the transform
  // reads back as roughly 342.
  Body(ball)->SetAngularVelocity(-90.f);
  StepPhysics(10);
  Vector2 p = Body(ball)->position();
  EXPECT_LT(p.y, 5.f);
  EXPECT_EQ(Vector2(ball->transform.position()), p);
  EXPECT_FLOAT_EQ(ball->transform.rotation(), Body(ball)->rotation());
  EXPECT_GT(ball->transform.rotation(), 180.f) << "turning clockwise reads back in [0, 360)";

  ball->transform.SetPosition({-3.f, 8.f, 2.f});
  ball->transform.SetRotation(30.f);
  // The teleport keeps the velocity. After 11 steps the fall speed is about 11 * 0.02 * 9.81 =
  // 2.16, so this step drops the ball by 0.043, inside the tolerance of 0.05.
  StepPhysics(1);
  EXPECT_NEAR(Body(ball)->position().x, -3.f, 1e-4f);
  EXPECT_NEAR(Body(ball)->position().y, 8.f, 0.05f) << "teleported, then one step of falling";
  EXPECT_EQ(ball->transform.position().z, 2.f) << "depth is the transform's own";
  EXPECT_NEAR(Body(ball)->rotation(), 30.f - 90.f * 0.02f, 0.1f);

  // No step follows, so the transform must be updated by the call itself.
  Body(ball)->SetPosition({4.f, 4.f});
  EXPECT_EQ(Vector2(ball->transform.position()), Vector2(4.f, 4.f)) << "a rigidbody teleport moves both";
}

TEST_F(PhysicsBodyTest, ChildBodyUnderAMovedParentSyncsInWorldSpace) {
  GameObject* parent = Create("Parent");
  parent->transform.SetPosition({10.f, 0.f});
  parent->transform.SetRotation(90.f);
  parent->transform.localScale = {2.f, 2.f, 1.f};
  GameObject* ball;
  {
    SceneBuild build(*scene);
    ball = Create("Child", &parent->transform);
    // The parent's scale turns (1, 0) into (2, 0), its rotation turns that into (0, 2), and its
    // position moves it to (10, 2).
    ball->transform.localPosition = {1.f, 0.f, 0.f};  // world (10, 2)
    ball->AddComponent<Rigidbody2D>()->SetGravityScale(0.f);
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
  }
  EXPECT_NEAR(Body(ball)->position().x, 10.f, 1e-5f);
  EXPECT_NEAR(Body(ball)->position().y, 2.f, 1e-5f);
  EXPECT_FLOAT_EQ(ball->GetComponent<CircleCollider2D>()->bounds().size.x, 1.f)
      << "radius follows the lossy scale";
  Body(ball)->SetVelocity({1.f, 0.f});
  // 50 steps make one second, so at speed 1 the ball moves from x = 10 to 11 in world units,
  // whatever the parent's scale and rotation.
  StepPhysics(50);
  EXPECT_NEAR(ball->transform.position().x, 11.f, 1e-3f);
  EXPECT_NEAR(ball->transform.position().y, 2.f, 1e-3f);
  // Rounding in the parent's inverse must not read as a teleport each step (which would wake it).
  Body(ball)->SetVelocity({0.f, 0.f});
  // Box2D lets a body sleep after half a second at rest. These 1.2 s are enough unless something
  // keeps waking it.
  StepPhysics(60);
  EXPECT_TRUE(Body(ball)->IsSleeping());
}

// A push, the body's mass and the velocity it should have after one step from rest.
struct ForceCase {
  const char* name;
  ForceMode2D mode;
  float mass;
  Vector2 push;
  Vector2 velocityAfterOneStep;
};

class PhysicsForceTest : public ::testing::TestWithParam<ForceCase>, protected testsupport::PhysicsFixture {};

TEST_P(PhysicsForceTest, ForcesAndImpulsesScaleWithMassNotColliderSize) {
  const ForceCase& p = GetParam();
  GameObject* g;
  {
    SceneBuild build(*scene);
    g = Create("Body");
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0.f);
    rb->SetMass(p.mass);
    g->AddComponent<BoxCollider2D>()->SetSize({3.f, 0.5f});  // area 1.5, irrelevant to the mass
  }
  // A step before the push shows that the mass set on the component has reached the Box2D body and
  // was not replaced by one computed from the collider's area.
  StepPhysics(1);
  EXPECT_FLOAT_EQ(Body(g)->mass(), p.mass);
  EXPECT_NEAR(Body(g)->body()->GetMass(), p.mass, 1e-5f);
  Body(g)->AddForce(p.push, p.mode);
  // An impulse changes velocity by push / mass: (2, -2) on mass 4 gives (0.5, -0.5). A force also
  // counts the step time: (50, 100) on mass 2 gives (0.5, 1).
  StepPhysics(1);
  EXPECT_NEAR(Body(g)->velocity().x, p.velocityAfterOneStep.x, 1e-4f);
  EXPECT_NEAR(Body(g)->velocity().y, p.velocityAfterOneStep.y, 1e-4f);
  StepPhysics(1);
  EXPECT_NEAR(Body(g)->velocity().x, p.velocityAfterOneStep.x, 1e-4f) << "a force lasts one step";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PhysicsForceTest,
    ::testing::Values(ForceCase{"ImpulseUnitMass", ForceMode2D::Impulse, 1.f, {1, 0}, {1, 0}},
                      ForceCase{"ImpulseHeavy", ForceMode2D::Impulse, 4.f, {2, -2}, {0.5f, -0.5f}},
                      // v += F / m * dt with dt = 0.02
                      ForceCase{"ForceUnitMass", ForceMode2D::Force, 1.f, {50, 0}, {1, 0}},
                      ForceCase{"ForceHeavy", ForceMode2D::Force, 2.f, {50, 100}, {0.5f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsBodyTest, SettingsMadeBeforeAwakeAndAfterBothTakeEffect) {
  GameObject* a;
  {
    SceneBuild build(*scene);
    a = Create("A");
    a->transform.SetPosition({0, 10});
    auto* rb = a->AddComponent<Rigidbody2D>();
    // No Box2D body exists yet, so each of these calls has to be remembered and applied when the
    // component wakes. With mass 1, the impulse of 3 becomes an upward speed of 3.
    rb->SetGravityScale(0.f);
    rb->SetVelocity({2.f, 0.f});
    rb->AddForce({0.f, 3.f}, ForceMode2D::Impulse);
    rb->AddTorque(0.5f, ForceMode2D::Impulse);
    EXPECT_EQ(rb->body(), nullptr) << "not awake inside the build";
    a->AddComponent<CircleCollider2D>();
  }
  StepPhysics(1);
  EXPECT_NEAR(Body(a)->velocity().x, 2.f, 1e-4f);
  EXPECT_NEAR(Body(a)->velocity().y, 3.f, 1e-4f);
  EXPECT_GT(Body(a)->angularVelocity(), 0.f);

  // The same setters now act on a live body. One step at twice gravity takes 0.392 off the upward
  // speed, leaving about 2.608.
  Body(a)->SetGravityScale(2.f);
  StepPhysics(1);
  EXPECT_NEAR(Body(a)->velocity().y, 3.f - 2.f * 9.81f * 0.02f, 1e-4f);

  Body(a)->SetDrag(5.f);
  // Drag is measured on x because gravity still changes y. One step divides the speed by 1.1,
  // taking 2 to about 1.818.
  float speedBefore = Body(a)->velocity().x;
  StepPhysics(1);
  EXPECT_NEAR(Body(a)->velocity().x, speedBefore / (1.f + 0.02f * 5.f), 1e-4f);
}

TEST_F(PhysicsBodyTest, FreezeRotationKeepsABoxUprightWhenHitOffCentre) {
  GameObject* free = MakeFreeBox();
  GameObject* frozen = MakeFreeBox();
  // Both boxes are created at the origin. This one is moved before any step runs, so the two never
  // touch.
  frozen->transform.SetPosition({5, 0});
  Body(frozen)->SetFreezeRotation(true);
  // A push half a unit right of centre gives the free box both lift and spin. The frozen one must
  // turn the whole impulse into an upward speed of 1.
  for (GameObject* g : {free, frozen})
    Body(g)->AddForceAtPosition({0, 1}, Vector2(g->transform.position()) + Vector2(0.5f, 0),
                                ForceMode2D::Impulse);
  StepPhysics(10);
  EXPECT_GT(free->transform.rotation(), 1.f);
  EXPECT_EQ(frozen->transform.rotation(), 0.f);
  EXPECT_NEAR(Body(frozen)->velocity().y, 1.f, 1e-4f);
}

TEST_F(PhysicsBodyTest, KinematicMovePositionArrivesInOneStepAndPushesWhatIsInTheWay) {
  GameObject* paddle;
  {
    SceneBuild build(*scene);
    paddle = Create("Paddle");
    paddle->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    paddle->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  }
  // The ball's left side is at x = 0.9. The paddle's right side goes from 0.5 to 1.0, so it
  // reaches the ball within the move.
  GameObject* ball = MakeBall({1.2f, 0.f}, 0.3f, 0.f);
  Body(ball)->SetGravityScale(0.f);
  StepPhysics(1);
  // Covering 0.5 units in a step of 0.02 s takes a speed of 25. That speed must be gone
  // afterwards, or the paddle would travel on past its target.
  Body(paddle)->MovePosition({0.5f, 0.f});
  StepPhysics(1);
  EXPECT_NEAR(paddle->transform.position().x, 0.5f, 1e-4f);
  EXPECT_EQ(Body(paddle)->velocity(), Vector2::Zero()) << "velocity restored after the move";
  StepPhysics(5);
  EXPECT_GT(Body(ball)->velocity().x, 0.5f) << "the paddle hit the ball on its way";
  ASSERT_FALSE(Probe(ball)->log.empty());
  EXPECT_EQ(Probe(ball)->log.front(), "+Paddle");

  // 45 degrees in one step stays below the 90 degrees that Box2D allows a body to turn per step.
  Body(paddle)->MoveRotation(45.f);
  StepPhysics(1);
  EXPECT_NEAR(paddle->transform.rotation(), 45.f, 1e-2f);
  EXPECT_FLOAT_EQ(Body(paddle)->angularVelocity(), 0.f);
}

TEST_F(PhysicsBodyTest, CollidersJoinTheNearestRigidbodyWhicheverWakesFirst) {
  GameObject* root;
  Collider2D *before, *after, *child;
  {
    // All the components are added before any wakes, so colliders may wake both before and after
    // the rigidbody they belong to.
    SceneBuild build(*scene);
    root = Create("Root");
    before = root->AddComponent<CircleCollider2D>();  // wakes before the rigidbody
    root->AddComponent<Rigidbody2D>();
    after = root->AddComponent<BoxCollider2D>();
    GameObject* c = Create("Child", &root->transform);
    c->transform.localPosition = {2, 0, 0};
    child = c->AddComponent<BoxCollider2D>();
  }
  Rigidbody2D* rb = Body(root);
  for (Collider2D* c : {before, after, child}) {
    EXPECT_EQ(c->attachedRigidbody(), rb);
    EXPECT_EQ(c->body(), rb->body());
  }
  EXPECT_EQ(physics().bodyCount(), 1) << "the early collider's own static body is gone";
  EXPECT_NEAR(child->bounds().center.x, 2.f, 1e-4f) << "a child collider sits at its offset on the body";
  // Mass is spread by area: the circle (0.785) and one box (1) sit at x = 0 and the child box (1)
  // at x = 2, so the centre is 2 / 2.785 = 0.718.
  EXPECT_NEAR(rb->worldCenterOfMass().x, 2.f * 1.f / (1.f + 3.14159f * 0.25f + 1.f), 0.01f);

  // A runtime collider on a new child joins too; destroying the rigidbody leaves static colliders.
  GameObject* late = Create("Late", &root->transform);
  Collider2D* lateCollider = late->AddComponent<CircleCollider2D>();
  EXPECT_EQ(lateCollider->attachedRigidbody(), rb);
  Destroy(rb);
  // The removal is checked after a step has run. From here on rb must not be used.
  Step(1);
  for (Collider2D* c : {before, after, child, lateCollider}) {
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    EXPECT_TRUE(c->attached());
    EXPECT_EQ(c->body()->GetType(), b2_staticBody);
  }
  // Each of the four colliders, no longer sharing a body, now has a static one of its own.
  EXPECT_EQ(physics().bodyCount(), 4);
}

TEST_F(PhysicsBodyTest, ColliderFollowsScaleAndFieldChanges) {
  GameObject* g = MakeBox({0, 0}, {1, 2}, "Box");
  auto* box = g->GetComponent<BoxCollider2D>();
  // Box2D keeps a thin skin of b2_polygonRadius around polygons, which adds to the bounds on both
  // sides.
  EXPECT_NEAR(box->bounds().size.x, 1.f + 2 * b2_polygonRadius, 1e-4f);
  EXPECT_NEAR(box->bounds().size.y, 2.f + 2 * b2_polygonRadius, 1e-4f);
  g->transform.localScale = {3.f, -0.5f, 1.f};  // a mirrored axis still gives a proper box
  // A scale edited on the transform is picked up by the step, whereas SetOffset below takes effect
  // without one.
  StepPhysics(1);
  EXPECT_NEAR(box->bounds().size.x, 3.f + 2 * b2_polygonRadius, 1e-4f);
  EXPECT_NEAR(box->bounds().size.y, 1.f + 2 * b2_polygonRadius, 1e-4f);
  box->SetOffset({1.f, 0.f});
  EXPECT_NEAR(box->bounds().center.x, 3.f, 1e-4f) << "the offset is scaled too";
  // The box is 3 wide and centred at x = 3, so it covers 1.5 to 4.5: x = 4 is inside and the old
  // centre at 0 is not.
  EXPECT_TRUE(box->OverlapPoint({4.f, 0.f}));
  EXPECT_FALSE(box->OverlapPoint({0.f, 0.f}));

  box->SetIsTrigger(true);
  // The fixture is fetched again after each setter, so the checks hold whether a setter edits the
  // fixture or rebuilds it.
  EXPECT_TRUE(box->fixtures().front()->IsSensor());
  box->SetSharedMaterial(PhysicsMaterial2D{0.1f, 0.9f});
  EXPECT_FLOAT_EQ(box->fixtures().front()->GetRestitution(), 0.9f);
  EXPECT_FLOAT_EQ(box->fixtures().front()->GetFriction(), 0.1f);
}

TEST_F(PhysicsBodyTest, DegenerateShapesAreRefusedWithAWarningNotACrash) {
  // Capturing starts before the shapes are made. The flat box, the negative radius and the
  // straight line must each add a warning.
  LogCapture log;
  GameObject* g = MakeBox({0, 0}, {0.f, 1.f}, "Flat");
  EXPECT_TRUE(g->GetComponent<BoxCollider2D>()->fixtures().empty());
  GameObject* c = MakeBall({0, 0}, -1.f, 0.f, "Negative");
  EXPECT_TRUE(c->GetComponent<CircleCollider2D>()->fixtures().empty());
  auto* poly = Create("Line")->AddComponent<PolygonCollider2D>();
  poly->SetPoints({{0, 0}, {1, 1}, {2, 2}});
  EXPECT_TRUE(poly->fixtures().empty());
  EXPECT_GE(log.CountLevel(spdlog::level::warn), 3);
  Body(c)->SetMass(0.f);
  // A mass of 0 is not taken over; the body still reads 1.
  EXPECT_FLOAT_EQ(Body(c)->mass(), 1.f);
  StepPhysics(5);  // a body without shapes still falls
  EXPECT_LT(c->transform.position().y, 0.f);
}

TEST_F(PhysicsBodyTest, ConcavePolygonHoldsABallInItsNotch) {
  // A U: floor from y = 0 to 0.2, arms up to y = 1; the notch between x = -0.5 and 0.5.
  GameObject* cup;
  {
    SceneBuild build(*scene);
    cup = Create("Cup");
    cup->AddComponent<PolygonCollider2D>()->SetPoints(
        {{-1, 0}, {1, 0}, {1, 1}, {0.5f, 1}, {0.5f, 0.2f}, {-0.5f, 0.2f}, {-0.5f, 1}, {-1, 1}});
  }
  // Box2D polygons are convex, so a concave outline needs at least two fixtures on the one
  // collider.
  EXPECT_GE(cup->GetComponent<PolygonCollider2D>()->fixtures().size(), 2u);
  GameObject* ball = MakeBall({0.f, 2.f}, 0.3f, 0.f);
  // Two seconds is ample for a 1.5 unit fall. Resting on a convex hull would leave the centre at
  // 1.3 instead of 0.5.
  StepPhysics(100);
  EXPECT_NEAR(ball->transform.position().y, 0.2f + 0.3f, 0.03f) << "rests in the notch, not on the hull";
  EXPECT_NEAR(ball->transform.position().x, 0.f, 0.05f);
}
