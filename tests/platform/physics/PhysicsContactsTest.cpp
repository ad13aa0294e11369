// Contact and trigger delivery: once per touch, what each side is told, and safety when handlers
// change the world while events are being delivered.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "support/PhysicsFixture.h"

using namespace platform;
using testsupport::ContactProbe;

namespace {

class PhysicsContactsTest : public ::testing::Test, protected testsupport::PhysicsFixture {};

// Counts fixture pairs, not colliders. Box2D lists a contact as soon as the bounding boxes
// overlap, so pairs that do not really touch have to be filtered out.
int TouchingContacts(const Rigidbody2D* rb) {
  int n = 0;
  for (const b2ContactEdge* e = rb->body()->GetContactList(); e; e = e->next)
    if (e->contact->IsTouching()) ++n;
  return n;
}

// A collider with one box fixture per cell of a row, removable one by one (as a tile map's is).
class CellRowCollider : public Collider2D {
 public:
  // cells says which boxes should exist and fixtureOf holds the matching fixture at the same
  // index, or null where there is none.
  std::vector<bool> cells;
  std::vector<b2Fixture*> fixtureOf;
  // The cell must still be present, since its fixture pointer is passed straight on. Clearing the
  // flag keeps the cell out of any later rebuild, and the null replaces a pointer to a fixture
  // that no longer exists.
  void RemoveCell(int i) {
    cells[static_cast<size_t>(i)] = false;
    DestroyFixture(fixtureOf[static_cast<size_t>(i)]);
    fixtureOf[static_cast<size_t>(i)] = nullptr;
  }

 protected:
  void BuildFixtures() override {
    // Resets the whole table first, so pointers from an earlier build are dropped and empty cells
    // stay null. Cell i is a unit box centred at x = i.
    fixtureOf.assign(cells.size(), nullptr);
    for (size_t i = 0; i < cells.size(); ++i)
      if (cells[i]) fixtureOf[i] = AddBoxFixture({static_cast<float>(i), 0.f}, {1.f, 1.f});
  }
};

}  // namespace

TEST_F(PhysicsContactsTest, BouncingBallOnTileSeamGetsOneEnterPerTouch) {
  // Tiles centred at x = -2..2, tops at y = 0.5; the ball lands on the seam at x = 0.5.
  GameObject* floor = MakeFloorRow({-2.f, 0.f}, 5);
  GameObject* ball = MakeBall({0.5f, 3.f}, 0.3f, 0.5f);
  int mostTouchingPairs = 0;
  Probe(ball)->onEnter = [&](const Collision2D& c) {
    mostTouchingPairs = std::max(mostTouchingPairs, TouchingContacts(c.otherRigidbody));
  };
  int maxPairsWhileResting = 0;
  // Five seconds, long enough for the bounces to die out. The pair count is sampled after each
  // step to find out how many tiles carry the ball.
  for (int i = 0; i < 250; ++i) {
    StepPhysics();
    maxPairsWhileResting = std::max(maxPairsWhileResting, TouchingContacts(Body(ball)));
  }

  const auto& log = Probe(ball)->log;
  ASSERT_GE(Probe(ball)->enters.size(), 2u) << "the ball should bounce at least once";
  // Without two tiles touched at the same time, the check of the log below could pass without any
  // events having been merged.
  ASSERT_EQ(maxPairsWhileResting, 2) << "the ball should rest on two tiles at once";
  // Strictly alternating enter/exit: never a second enter for the second tile of the seam.
  for (size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i], i % 2 == 0 ? "+Floor" : "-Floor") << i;
  // The log starts with an enter and alternates, so an odd length means it also ends with one.
  EXPECT_EQ(log.size() % 2, 1u) << "it ends resting, so the last event is an enter";
  // The floor hears the same story from its side.
  EXPECT_EQ(Probe(floor)->enters.size(), Probe(ball)->enters.size());
  EXPECT_EQ(Probe(floor)->exits.size(), Probe(ball)->exits.size());

  const Collision2D& first = Probe(ball)->enters.front().collision;
  // The plain fields describe the collider that was hit and the fields starting with "other"
  // describe the receiver's own side, here the ball.
  EXPECT_EQ(first.gameObject, floor);
  EXPECT_EQ(first.collider->gameObject(), floor);
  EXPECT_EQ(first.otherCollider, ball->GetComponent<Collider2D>());
  EXPECT_EQ(first.rigidbody, Body(floor));
  EXPECT_EQ(first.otherRigidbody, Body(ball));
  ASSERT_GE(first.contactCount, 1);
  EXPECT_NEAR(first.GetContact(0).point.x, 0.5f, 0.05f);
  EXPECT_NEAR(first.GetContact(0).point.y, 0.5f, 0.03f) << "on the tile tops, under the ball";
  EXPECT_NEAR(first.GetContact(0).normal.x, 0.f, 1e-3f);
  EXPECT_NEAR(first.GetContact(0).normal.y, 1.f, 1e-3f) << "from the floor toward the ball";
  // Fell about 2.2 units: the floor approaches the ball at about 6.5 units/s.
  EXPECT_GT(first.relativeVelocity.y, 5.f);
  EXPECT_NEAR(first.relativeVelocity.x, 0.f, 0.1f);

  const Collision2D& floorSide = Probe(floor)->enters.front().collision;
  // The same touch as the floor hears it: the roles are swapped, and both the normal and the
  // relative velocity change sign.
  EXPECT_EQ(floorSide.gameObject, ball);
  EXPECT_NEAR(floorSide.GetContact(0).normal.y, -1.f, 1e-3f);
  EXPECT_LT(floorSide.relativeVelocity.y, -5.f);
  EXPECT_LE(std::abs(Body(ball)->velocity().y), 0.05f) << "at rest by the end";
}

// A wall, a ball flying straight at it and the contact the ball should report. Only one axis of
// expectedNormal is non-zero, and surfaceCoord is the wall face on that axis.
struct NormalCase {
  const char* name;
  Vector2 wallCenter, wallSize, ballStart, ballVelocity;
  Vector2 expectedNormal;  // as the ball sees it
  float surfaceCoord;      // x of a side wall, y of a floor or ceiling
};

// The parameter comes with TestWithParam, while the scene and the Box/Ball helpers come from the
// physics fixture.
class PhysicsNormalTest : public ::testing::TestWithParam<NormalCase>,
                          protected testsupport::PhysicsFixture {};

TEST_P(PhysicsNormalTest, NormalPointsFromTheOtherColliderTowardTheReceiver) {
  const NormalCase& p = GetParam();
  GameObject* wall = MakeBox(p.wallCenter, p.wallSize, "Wall");
  GameObject* ball = MakeBall(p.ballStart, 0.3f, 0.f);
  // Without gravity the ball flies in a straight line. In the RightWall case the face is at x =
  // 1.5 and the ball's edge starts at 0.3, so at speed 4 they meet after 0.3 s of the 1.2 s run.
  Body(ball)->SetGravityScale(0.f);
  Body(ball)->SetVelocity(p.ballVelocity);
  StepPhysics(60);
  // Exactly one enter is needed before index 0 is read: a miss gives none, and a repeated touch
  // would give more.
  ASSERT_EQ(Probe(ball)->enters.size(), 1u);
  const Collision2D& c = Probe(ball)->enters[0].collision;
  EXPECT_NEAR(c.GetContact(0).normal.x, p.expectedNormal.x, 1e-3f);
  EXPECT_NEAR(c.GetContact(0).normal.y, p.expectedNormal.y, 1e-3f);
  // Picks the coordinate across the wall face; the position along the face is not checked.
  float onAxis = p.expectedNormal.x != 0.f ? c.GetContact(0).point.x : c.GetContact(0).point.y;
  EXPECT_NEAR(onAxis, p.surfaceCoord, 0.03f);
  // The wall hears the opposite normal at the same point.
  ASSERT_EQ(Probe(wall)->enters.size(), 1u);
  const Collision2D& w = Probe(wall)->enters[0].collision;
  EXPECT_NEAR(w.GetContact(0).normal.x, -p.expectedNormal.x, 1e-3f);
  EXPECT_NEAR(w.GetContact(0).normal.y, -p.expectedNormal.y, 1e-3f);
  EXPECT_NEAR((w.GetContact(0).point - c.GetContact(0).point).Magnitude(), 0.f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, PhysicsNormalTest,
    ::testing::Values(NormalCase{"Floor", {0, -1}, {4, 1}, {0, 1}, {0, -4}, {0, 1}, -0.5f},
                      NormalCase{"Ceiling", {0, 2}, {4, 1}, {0, 0}, {0, 4}, {0, -1}, 1.5f},
                      NormalCase{"RightWall", {2, 0}, {1, 4}, {0, 0}, {4, 0}, {-1, 0}, 1.5f},
                      NormalCase{"LeftWall", {-2, 0}, {1, 4}, {0, 0}, {-4, 0}, {1, 0}, -1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsContactsTest, TriggerEntersOncePerEnteringColliderAndExitsLikewise) {
  GameObject* zone = MakeBox({0.f, 0.f}, {4.f, 1.f}, "Zone", /*trigger=*/true);
  GameObject* body;
  {
    // The parts are assembled before they wake, so the wheel's collider joins the rigidbody on its
    // parent.
    SceneBuild build(*scene);
    body = Create("Body");
    body->transform.SetPosition({0.f, 3.f});
    body->AddComponent<Rigidbody2D>();
    // A concave outline: two fixtures, one collider.
    body->AddComponent<PolygonCollider2D>()->SetPoints(
        {{-0.5f, 0}, {0.5f, 0}, {0.5f, 0.2f}, {0.f, 0.2f}, {0.f, 0.6f}, {-0.5f, 0.6f}});
    body->AddComponent<ContactProbe>();
    GameObject* child = Create("Wheel", &body->transform);
    child->transform.localPosition = {1.f, 0.f, 0.f};
    child->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    child->AddComponent<ContactProbe>();
  }
  ASSERT_EQ(body->GetComponent<PolygonCollider2D>()->fixtures().size(), 2u);
  // Two seconds of free fall covers far more than the 3 units down to the zone, so both colliders
  // pass right through it.
  StepPhysics(100);  // falls through the zone and out below it

  EXPECT_LT(body->transform.position().y, -1.5f);
  // Both colliders can enter in the same step, and the order between them is not part of what is
  // checked.
  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  // The outline's two fixtures must count as one collider, so "Body" appears once here and not
  // twice.
  EXPECT_EQ(sorted(Probe(zone)->triggerEnters), (std::vector<std::string>{"Body", "Wheel"}));
  EXPECT_EQ(sorted(Probe(zone)->triggerExits), (std::vector<std::string>{"Body", "Wheel"}));
  // The rigidbody's object hears about each of its colliders; the child only about its own.
  EXPECT_EQ(Probe(body)->triggerEnters, (std::vector<std::string>{"Zone", "Zone"}));
  EXPECT_EQ(Probe(body->transform.GetChild(0)->gameObject)->triggerEnters,
            (std::vector<std::string>{"Zone"}));
  EXPECT_TRUE(Probe(zone)->enters.empty()) << "a trigger never reports a collision";
  EXPECT_TRUE(Probe(body)->enters.empty());
}

TEST_F(PhysicsContactsTest, HandlerDestroyingTheOtherObjectIsSafeAndBothSidesStillHear) {
  GameObject* floor = MakeBox({0.f, 0.f}, {4.f, 1.f}, "Floor");
  GameObject* ball = MakeBall({0.f, 1.5f});
  // Each side destroys the other when it hears of the touch. Both handlers must still run, because
  // the floor and the ball are each removed only by the other's handler.
  Probe(ball)->onEnter = [](const Collision2D& c) { Destroy(c.gameObject); };
  Probe(floor)->onEnter = [](const Collision2D& c) { Destroy(c.gameObject); };
  // The plain pointers go stale during the run, so the outcome is read through Ref, which turns
  // false when its object is gone.
  Ref<GameObject> floorRef(floor), ballRef(ball);
  StepPhysics(60);
  EXPECT_FALSE(floorRef);
  EXPECT_FALSE(ballRef);
  EXPECT_EQ(physics().bodyCount(), 0);
}

TEST_F(PhysicsContactsTest, HandlerHidingItsObjectStopsDeliveryToTheRestOfIt) {
  MakeBox({0.f, 0.f}, {4.f, 1.f}, "Floor");
  GameObject* ball = MakeBall({0.f, 1.5f});
  // Added after the probe made by MakeBall, so it comes later in the delivery order. Probe(ball)
  // still returns the first one.
  auto* second = ball->AddComponent<ContactProbe>();
  Probe(ball)->onEnter = [ball](const Collision2D&) { ball->SetActive(false); };
  StepPhysics(60);
  EXPECT_EQ(Probe(ball)->enters.size(), 1u);
  EXPECT_TRUE(second->enters.empty()) << "the hidden object's later components are skipped";
}

TEST_F(PhysicsContactsTest, HandlerReloadingTheSceneMidDeliveryIsSafe) {
  MakeFloorRow({-2.f, 0.f}, 5);
  // The balls start at the same height over the same floor and so land in the same step. More
  // events are then waiting when the first handler reloads the scene.
  for (int i = 0; i < 4; ++i) MakeBall({-2.f + i, 1.2f}, 0.3f, 0.f, "Ball" + std::to_string(i));
  int reloads = 0;
  for (ContactProbe* p : {Probe(scene->Find("Ball0")), Probe(scene->Find("Floor"))})
    p->onEnter = [&](const Collision2D&) {
      // The counter lets only the first call reload. A second delivery to an object of the old
      // scene would show up as reloads above 1.
      if (reloads++ == 0) engine.scenes.LoadScene(0);  // frees every object at once
    };
  StepPhysics(60);
  EXPECT_EQ(reloads, 1);
  // Asks the engine for the scene again, because the objects created above were freed by the
  // reload.
  EXPECT_EQ(engine.scenes.GetActiveScene()->objectCount(), 0u);
  EXPECT_EQ(physics().bodyCount(), 0);
}

TEST_F(PhysicsContactsTest, HiddenObjectNeitherCollidesNorHearsAndTouchesAnewWhenShown) {
  GameObject* floor = MakeBox({0.f, 0.f}, {8.f, 1.f}, "Floor");
  GameObject* a = MakeBall({-2.f, 2.f}, 0.3f, 0.f, "A");
  GameObject* b = MakeBall({2.f, 2.f}, 0.3f, 0.f, "B");
  // After 0.1 s both balls are still well above the floor, so B is hidden before it has touched
  // anything.
  StepPhysics(5);
  b->SetActive(false);
  Vector3 hiddenAt = b->transform.position();
  StepPhysics(100);
  EXPECT_EQ(Probe(floor)->log, (std::vector<std::string>{"+A"}));
  EXPECT_TRUE(Probe(b)->log.empty());
  EXPECT_EQ(b->transform.position(), hiddenAt) << "no physics while hidden";

  // Shown again (as a pooled body is): a fresh body at its transform, from rest, touching anew.
  b->transform.SetPosition({2.f, 0.81f});
  b->SetActive(true);
  // Checked before the next step: the speed B had while falling must not survive being hidden.
  EXPECT_EQ(Body(b)->velocity(), Vector2::Zero());
  StepPhysics(30);
  EXPECT_EQ(Probe(b)->log, (std::vector<std::string>{"+Floor"}));
  EXPECT_NEAR(b->transform.position().x, 2.f, 1e-3f);

  // Hiding a resting ball ends its touch; the floor hears the exit.
  a->SetActive(false);
  StepPhysics(2);
  EXPECT_EQ(Probe(floor)->log, (std::vector<std::string>{"+A", "+B", "-A"}));
  EXPECT_TRUE(Probe(a)->exits.empty()) << "the hidden side hears nothing";
}

TEST_F(PhysicsContactsTest, ManyFixtureColliderCountsAsOneBodyAsCellsGoAway) {
  GameObject* rows;
  CellRowCollider* top;
  CellRowCollider* bottom;
  {
    SceneBuild build(*scene);
    rows = Create("Rows");
    top = rows->AddComponent<CellRowCollider>();
    // The cells are filled in before the scope closes, since the fixtures are built from them when
    // the collider wakes.
    top->cells.assign(6, true);
    top->SetOffset({0.f, 0.f});
    GameObject* low = Create("Low", &rows->transform);
    low->transform.localPosition = {0.f, -3.f, 0.f};
    // No rigidbody sits above this collider, so it gets a static body of its own although its
    // object is a child of Rows.
    bottom = low->AddComponent<CellRowCollider>();
    bottom->cells.assign(6, true);
    rows->AddComponent<ContactProbe>();
  }
  ASSERT_EQ(top->fixtures().size(), 6u);
  GameObject* ball = MakeBall({2.5f, 0.81f}, 0.3f, 0.f);  // on the seam of cells 2 and 3
  StepPhysics(20);
  ASSERT_EQ(Probe(ball)->log, (std::vector<std::string>{"+Rows"}));
  EXPECT_EQ(Probe(ball)->enters[0].collision.collider, top);

  top->RemoveCell(2);
  // The ball loses one of its two fixture pairs but keeps the other. An exit is due only when the
  // last pair between the two colliders ends.
  StepPhysics(10);
  EXPECT_EQ(Probe(ball)->log.size(), 1u) << "still on cell 3: no exit, no new enter";
  // Cell 3 was the last support, so its removal has to end the touch even though the collider
  // itself lives on with four cells.
  top->RemoveCell(3);
  StepPhysics(60);  // falls onto the lower row, a different body
  EXPECT_EQ(Probe(ball)->log, (std::vector<std::string>{"+Rows", "-Rows", "+Low"}));
  EXPECT_EQ(Probe(ball)->enters.back().collision.collider, bottom);
  EXPECT_EQ(top->fixtures().size(), 4u);
  // The lower row is centred at y = -3, its top is 0.5 higher, and the ball's radius adds 0.3: the
  // centre rests at -2.2.
  EXPECT_NEAR(ball->transform.position().y, -3.f + 0.5f + 0.3f, 0.03f);
}

TEST_F(PhysicsContactsTest, ChildColliderSpeaksForItsRigidbodysObject) {
  GameObject* floor = MakeBox({0.f, 0.f}, {8.f, 1.f}, "Floor");
  GameObject *cart, *wheel;
  {
    SceneBuild build(*scene);
    cart = Create("Cart");
    cart->transform.SetPosition({0.f, 1.5f});
    // The cart has a body but no collider of its own, so the wheel's collider is the only thing
    // that can touch the floor.
    cart->AddComponent<Rigidbody2D>();
    cart->AddComponent<ContactProbe>();
    wheel = Create("Wheel", &cart->transform);
    wheel->transform.localPosition = {0.f, -0.5f, 0.f};
    wheel->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    wheel->AddComponent<ContactProbe>();
  }
  StepPhysics(40);
  ASSERT_EQ(Probe(floor)->enters.size(), 1u);
  const Collision2D& c = Probe(floor)->enters[0].collision;
  // gameObject and transform name the owner of the rigidbody, while collider still leads to the
  // part that was actually hit.
  EXPECT_EQ(c.gameObject, cart);
  EXPECT_EQ(c.transform, &cart->transform);
  EXPECT_EQ(c.collider->gameObject(), wheel);
  EXPECT_EQ(c.rigidbody, Body(cart));
  // Both the collider's object and the rigidbody's object hear it.
  EXPECT_EQ(Probe(wheel)->log, (std::vector<std::string>{"+Floor"}));
  EXPECT_EQ(Probe(cart)->log, (std::vector<std::string>{"+Floor"}));
  EXPECT_NEAR(wheel->transform.position().y, 0.5f + 0.2f, 0.02f);
}

TEST_F(PhysicsContactsTest, UnsimulatedBodyLeavesItsContactsAndComesBackToANewTouch) {
  GameObject* floor = MakeBox({0.f, 0.f}, {4.f, 1.f}, "Floor");
  GameObject* ball = MakeBall({0.f, 0.81f}, 0.3f, 0.f);
  StepPhysics(5);
  ASSERT_EQ(Probe(floor)->log, (std::vector<std::string>{"+Ball"}));
  // Switching simulation off ends the touch, so the floor hears an exit. The ball then stays where
  // it is and no longer shows up in overlap queries.
  Body(ball)->SetSimulated(false);
  Vector3 at = ball->transform.position();
  StepPhysics(20);
  EXPECT_EQ(Probe(floor)->log, (std::vector<std::string>{"+Ball", "-Ball"}));
  EXPECT_EQ(ball->transform.position(), at);
  EXPECT_EQ(physics().OverlapCircle({0.f, 0.81f}, 0.1f), nullptr);
  Body(ball)->SetSimulated(true);
  // The ball has not moved, yet the contact must be reported as a new enter and not as a
  // continuation of the old one.
  StepPhysics(2);
  EXPECT_EQ(Probe(floor)->log, (std::vector<std::string>{"+Ball", "-Ball", "+Ball"}));
}

TEST_F(PhysicsContactsTest, ABodyHiddenByAnEarlierHandlerOfTheStepEntersNothingElse) {
  // Two triggers the ball reaches in the same step; whichever hears first hides the ball (as a
  // collector returns a coin to its pool), so the other must not hear of it.
  struct Case {
    const char* name;
    bool hide;
  };
  // The second case is the control. With the ball left shown both triggers hear it, so a single
  // call in the first case can only come from hiding it.
  for (const Case c : {Case{"hidden", true}, Case{"left shown", false}}) {
    SCOPED_TRACE(c.name);
    GameObject* first = MakeBox({0.f, 0.f}, {2.f, 2.f}, "First", true);
    GameObject* second = MakeBox({0.f, 0.f}, {2.f, 2.f}, "Second", true);
    GameObject* ball = MakeBall({0.f, 0.f}, 0.3f, 0.f);
    int heard = 0;
    // Both triggers share this handler, so either may be told first and the expected count stays
    // the same.
    auto hear = [&](Collider2D* other) {
      ++heard;
      if (c.hide) other->gameObject()->SetActive(false);
    };
    // The handlers capture locals of this pass by reference, so they must not run after the pass
    // ends.
    Probe(first)->onTriggerEnter = hear;
    Probe(second)->onTriggerEnter = hear;
    StepPhysics();
    EXPECT_EQ(heard, c.hide ? 1 : 2);
    Destroy(first);
    Destroy(second);
    Destroy(ball);
    // Lets the destroyed objects go before the next pass builds its own at the same place;
    // leftovers would add extra touches.
    StepPhysics();
  }
}
