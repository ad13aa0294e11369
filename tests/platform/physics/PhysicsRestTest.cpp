// Resting bodies on the freeze layers sleep each on its own (static until disturbed), and every
// kind of disturbance brings them back into the simulation.

#include <gtest/gtest.h>

#include <functional>

#include "platform/Engine.h"
#include "support/PhysicsFixture.h"

using namespace platform;

namespace {

class PhysicsRestTest : public ::testing::Test, protected testsupport::PhysicsFixture {
 protected:
  /// A floor with a stack of two balls on it: `low` on the floor, `high` on `low`.
  struct Stack {
    GameObject* floor;
    GameObject* low;
    GameObject* high;
  };

  void SetUp() override {
    // The layer must exist before the mask can name it, and MakeRestingBall reads restLayer, so
    // the stack is built last. The mask has one bit per layer: layer 1 gives 0b10.
    restLayer = physics().AddLayer("Resting");
    physics().SetRestingFreezeLayers(1 << restLayer);
    stack = MakeStack(0.f);
  }

  // The floor's top is at y 0.5, so a ball of radius 0.3 rests with its centre at 0.8 and a second
  // one on it at 0.8 + 0.6 = 1.4. The balls start in contact and have hardly anything to settle.
  Stack MakeStack(float x) {
    Stack s;
    s.floor = MakeBox({x, 0.f}, {6.f, 1.f}, "Floor");
    s.low = MakeRestingBall({x, 0.8f}, "Low");
    s.high = MakeRestingBall({x, 1.4f}, "High");
    return s;
  }

  GameObject* MakeRestingBall(Vector2 at, const char* name) {
    GameObject* g = MakeBall(at, 0.3f, 0.f, name);
    g->layer = restLayer;
    Body(g)->SetAngularDrag(3.f);  // a circle with none rolls on for ever
    return g;
  }

  static bool Frozen(GameObject* g) {
    return Body(g)->IsSleeping() && Body(g)->velocity() == Vector2::Zero();
  }

  int restLayer = -1;
  Stack stack;
};

TEST_F(PhysicsRestTest, AStillBodyFreezesAndEachDisturbanceThawsWhatItTouches) {
  struct Case {
    const char* name;
    std::function<void(const Stack&)> disturb;
    /// True once what the disturbance touched has moved as it must.
    std::function<bool(const Stack&)> moved;
  };
  // Each threshold lies between the resting height and where the ball must end. With the low ball
  // gone, for instance, the high one sinks from 1.4 towards 0.8 and passes 1 on the way.
  const Case cases[] = {
      {"the floor is taken away", [](const Stack& s) { Destroy(s.floor); },
       [](const Stack& s) { return s.low->transform.position().y < 0.f && s.high->transform.position().y < 0.5f; }},
      {"the body below is hidden", [](const Stack& s) { s.low->SetActive(false); },
       [](const Stack& s) { return s.high->transform.position().y < 1.f; }},
      {"a push", [](const Stack& s) { Body(s.high)->AddForce({3.f, 0.f}, ForceMode2D::Impulse); },
       [](const Stack& s) { return s.high->transform.position().x - s.floor->transform.position().x > 0.5f; }},
      {"the body below is driven away", [](const Stack& s) { Body(s.low)->SetVelocity({4.f, 0.f}); },
       [](const Stack& s) { return s.high->transform.position().y < 1.f; }},
      {"a teleport",
       [](const Stack& s) {
         const Vector3 at = s.floor->transform.position();
         // 0.7 sideways is more than two radii (0.6), so the ball misses the low one and comes
         // down on the floor, which reaches 3 to each side.
         s.high->transform.SetPosition({at.x + 0.7f, 3.f, 0.f});
       },
       [](const Stack& s) { return s.high->transform.position().y < 1.f; }},
  };
  // One stack per case, far apart; the fixture's stack stays untouched.
  MakeBox({40.f, -10.f}, {200.f, 1.f}, "Ground");  // catches what falls off a floor
  std::vector<Stack> stacks;
  // Stacks stand at x 10, 20 and so on up to 50. Floors are 6 wide, which leaves gaps of 4, so one
  // case cannot disturb the next.
  for (size_t i = 0; i < std::size(cases); ++i) stacks.push_back(MakeStack(10.f + 10.f * static_cast<float>(i)));
  StepPhysics(60);
  // Two balls per stack, five cases plus the fixture's own stack: 12. Floors and ground are not
  // counted as bodies.
  const int all = 2 * static_cast<int>(stacks.size() + 1);
  ASSERT_EQ(physics().frozenBodyCount(), all);
  EXPECT_EQ(physics().awakeBodyCount(), 0);
  EXPECT_EQ(physics().enabledBodyCount(), all) << "frozen bodies are still in the world";
  EXPECT_EQ(Body(stack.low)->bodyType(), RigidbodyType2D::Dynamic) << "game code still sees a dynamic body";

  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    cases[i].disturb(stacks[i]);
    bool moved = false;
    for (int step = 0; step < 120 && !moved; ++step) {
      StepPhysics(1);
      moved = cases[i].moved(stacks[i]);
    }
    EXPECT_TRUE(moved);
    // Checked after every case, since a thaw has to stay local to what was disturbed.
    EXPECT_TRUE(Frozen(stack.low) && Frozen(stack.high)) << "a stack nobody touched stays frozen";
  }
  StepPhysics(600);
  EXPECT_EQ(physics().awakeBodyCount(), 0) << "everything came to rest again";
  // Compared with the enabled count and not with `all`, because one case leaves its low ball
  // hidden.
  EXPECT_EQ(physics().frozenBodyCount(), physics().enabledBodyCount());
}

TEST_F(PhysicsRestTest, ABodyLandingOnAFrozenStackLeavesItFrozenAndFreezesInTurn) {
  StepPhysics(60);
  ASSERT_EQ(physics().frozenBodyCount(), 2);
  GameObject* low = stack.low;
  GameObject* high = stack.high;
  // Dropped 0.1 off centre, so it strikes the high ball at a slant and may roll down to the floor.
  GameObject* drop = MakeRestingBall({0.1f, 4.f}, "Drop");
  for (int step = 0; step < 300; ++step) {
    StepPhysics(1);
    // Looked at after every single step: a stack that thawed and froze again in between would pass
    // a check made only at the end.
    ASSERT_TRUE(Frozen(low)) << "step " << step;
    ASSERT_TRUE(Frozen(high)) << "step " << step;
  }
  EXPECT_TRUE(Frozen(drop)) << "the newcomer came to rest on the stack or the floor";
  EXPECT_EQ(physics().frozenBodyCount(), 3);
  EXPECT_EQ(physics().awakeBodyCount(), 0);
}

TEST_F(PhysicsRestTest, BodiesOffTheFreezeLayersSleepAsBox2DPutsThem) {
  // This ball never gets restLayer. It sleeps by Box2D's own rule, after a spell of stillness, and
  // must not add to the frozen count.
  GameObject* other = MakeBall({2.f, 0.8f}, 0.3f, 0.f, "Other");
  StepPhysics(120);
  EXPECT_TRUE(Body(other)->IsSleeping());
  EXPECT_EQ(physics().frozenBodyCount(), 2) << "only the stack on the freeze layer";
  physics().SetRestingFreezeLayers(0);
  // No step runs between the call and this check, so the thaw has to happen inside
  // SetRestingFreezeLayers.
  EXPECT_EQ(physics().frozenBodyCount(), 0) << "clearing the layers thaws everything";
}

}  // namespace
