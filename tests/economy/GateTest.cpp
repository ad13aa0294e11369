// The money gates: multiplying, adding and swallowing, their markers, the return to the mine
// after the last swallowed body, blinking and sliding.

#include <gtest/gtest.h>

#include "economy/EconomyFixture.h"
#include "economy/EconomyLayout.h"
#include "feedback/WorldText.h"
#include "platform/core/Math.h"
#include "sell/MoneyMultiplier.h"
#include "sell/RotateMultiple.h"

namespace game::testing {
namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

// Places gates in the built economy and sends money bodies at them, either by letting them fall or
// by calling the trigger handler directly. Gates for direct calls sit at least 10 above kGateY,
// over the bodies made by MakeMoney, so gravity carries the bodies away and only the explicit
// Enter reaches the gate.
class GateTest : public EconomyFixture {
 protected:
  void SetUp() override {
    BuildEconomyScene(0);
    eco.spawner->playAreas.clear();  // no walls here: thrown bodies may land wide
  }

  // Returns a gate that has already been through one step. Its fields are set inside Build, before
  // the gate wakes, so its label and blinking start from these values. setup runs last and can
  // override them.
  MoneyMultiplier* MakeGate(TypeMultiplier type, int value, float y = kGateY,
                            std::function<void(MoneyMultiplier&)> setup = {}) {
    GameObject* g = scene->CreateGameObject("Gate");
    MoneyMultiplier* gate = nullptr;
    Build([&](platform::Scene& s) {
      g->layer = platform::LayerMask::NameToLayer(layout::kMoneySensorLayer);
      g->transform.localPosition = Vector3(0.f, y, 0.f);
      auto* box = g->AddComponent<platform::BoxCollider2D>();
      box->SetSize(Vector2(6.f, 0.5f));
      box->SetIsTrigger(true);
      g->AddComponent<platform::SpriteRenderer>();
      gate = g->AddComponent<MoneyMultiplier>();
      gate->typeMultiplier = type;
      gate->value = value;
      gate->subtractionValueText = s.CreateGameObject("Label", &g->transform)->AddComponent<WorldText>();
      hub->cameraScrollUp = [this] { ++moveUps; };  // the hub took the view up
      if (setup) setup(*gate);
    });
    Step();
    return gate;
  }

  /// A counted money body at rest above the gates.
  GameObject* MakeMoney(std::string_view tag = Tags::Money10, float y = kGateY + 1.5f) {
    // Taken finds the body by comparing the active ones before and after, so the spawn must bring
    // out exactly one. The name "Dirt_Ore" stays until a gate writes its marker there, which is
    // how the tests tell an untouched body.
    GameObject* m = Taken([&] { eco.spawner->MultiplerMoney(Vector3(0.f, y, 0.f), 0.5f, "Dirt_Ore", tag); });
    Rb(m)->SetVelocity(Vector2());
    return m;
  }

  // This overload hides the storage's one-argument Enter from the base fixture; that one needs the
  // EconomyFixture:: prefix.
  void Enter(MoneyMultiplier* gate, GameObject* body) {
    gate->OnTriggerEnter2D(body->GetComponent<platform::Collider2D>());
  }

  static std::string Label(MoneyMultiplier* gate) { return gate->subtractionValueText->text(); }

  static constexpr float kGateY = -44.f;
  int moveUps = 0;
};

TEST_F(GateTest, LabelsByType) {
  struct Case {
    TypeMultiplier type;
    int value;
    const char* label;
  };
  for (const Case& c :
       {Case{TypeMultiplier::Multiplier, 3, "x3"}, Case{TypeMultiplier::Addition, 2, "+2"},
        Case{TypeMultiplier::Subtraction, 4, "-4"}, Case{TypeMultiplier::Subtraction, 0, "0"}}) {
    MoneyMultiplier* gate = MakeGate(c.type, c.value);
    EXPECT_EQ(Label(gate), c.label);
  }
}

TEST_F(GateTest, AMultiplierOfThreeMakesThreeBodiesThatItThenIgnores) {
  MakeBox(Vector2(0.f, kGateY - 3.f), Vector2(10.f, 1.f), "Floor");
  MoneyMultiplier* gate = MakeGate(TypeMultiplier::Multiplier, 3);
  MakeMoney();
  StepSeconds(4.0);  // the new bodies jump and fall back through the gate
  const std::vector<GameObject*> bodies = ActiveBodies();
  ASSERT_EQ(bodies.size(), 3u);
  for (GameObject* b : bodies) {
    // The marker is kept in the body's name. Without it each fall back through the gate would
    // multiply the bodies again, 3 to 9 and so on.
    EXPECT_EQ(b->name, gate->Marker());
    EXPECT_EQ(b->tag, Tags::Money10);
  }
  EXPECT_EQ(gate->Marker(), "Multiplier_" + std::to_string(std::abs(gate->gameObject()->GetInstanceID())));
  EXPECT_EQ(eco.spawner->countSellMoney, 3);
}

TEST_F(GateTest, EveryOtherGateHandlesABodyAgain) {
  MoneyMultiplier* times2 = MakeGate(TypeMultiplier::Multiplier, 2, kGateY + 10.f);
  MoneyMultiplier* plus2 = MakeGate(TypeMultiplier::Addition, 2, kGateY + 20.f);
  GameObject* body = MakeMoney();
  Enter(times2, body);
  EXPECT_EQ(ActiveBodies().size(), 2u);
  for (GameObject* b : ActiveBodies()) Enter(times2, b);
  EXPECT_EQ(ActiveBodies().size(), 2u) << "its own marker: ignored";
  // ActiveBodies returns a copy of the list, so bodies made inside the loop are not visited in the
  // same pass. Two bodies each gain two: 2 x 3 = 6, not 2 + 2 = 4.
  for (GameObject* b : ActiveBodies()) Enter(plus2, b);
  EXPECT_EQ(ActiveBodies().size(), 6u) << "an addition of 2 turns each body into three";
  for (GameObject* b : ActiveBodies()) Enter(plus2, b);
  EXPECT_EQ(ActiveBodies().size(), 6u);
  EXPECT_EQ(eco.spawner->countSellMoney, 6);
}

TEST_F(GateTest, UntaggedBodiesAreIgnored) {
  MoneyMultiplier* gate = MakeGate(TypeMultiplier::Multiplier, 3, kGateY + 10.f);
  GameObject* body = MakeMoney();
  body->tag = std::string(Tags::Untagged);
  Enter(gate, body);
  EXPECT_EQ(ActiveBodies().size(), 1u);
  EXPECT_EQ(body->name, "Dirt_Ore");
}

TEST_F(GateTest, ASubtractionOfThreeSwallowsTwoAndBreaksOnTheThird) {
  MoneyMultiplier* gate = MakeGate(TypeMultiplier::Subtraction, 3, kGateY + 10.f);
  // A Ref turns false once its object is destroyed, whereas the raw pointer would be left
  // dangling.
  platform::Ref<MoneyMultiplier> ref(gate);
  std::vector<GameObject*> bodies = {MakeMoney(), MakeMoney(), MakeMoney()};
  EXPECT_EQ(eco.spawner->countSellMoney, 3);
  Enter(gate, bodies[0]);
  EXPECT_EQ(Label(gate), "-2");
  EXPECT_FALSE(bodies[0]->activeSelf()) << "back in the pool";
  Enter(gate, bodies[1]);
  EXPECT_EQ(Label(gate), "-1");
  EXPECT_EQ(eco.spawner->countSellMoney, 1);
  // With one left the gate gives way instead of swallowing: a value of 3 costs two bodies, so the
  // count goes 3, 2, 1 and then stays at 1.
  Enter(gate, bodies[2]);
  Step();
  EXPECT_FALSE(ref) << "the gate broke";
  EXPECT_TRUE(bodies[2]->activeSelf()) << "the third goes on";
  EXPECT_EQ(eco.spawner->countSellMoney, 1);
}

TEST_F(GateTest, TheLastSwallowedBodyOfASaleSendsTheViewUpASecondLater) {
  // Four bodies are fed to this gate below. A gate swallows one body less than its value and
  // breaks on the next, so 5 is the smallest value that lasts the whole test.
  MoneyMultiplier* gate = MakeGate(TypeMultiplier::Subtraction, 5, kGateY + 10.f);
  hub->isMoveDown = true;
  GameObject* a = MakeMoney();
  GameObject* b = MakeMoney();
  Enter(gate, a);
  StepSeconds(1.5);
  EXPECT_EQ(moveUps, 0) << "one body of the sale is still falling";
  Enter(gate, b);
  engine.time.timeScale = 0.f;  // real time: a paused game still goes back
  StepSeconds(0.9);
  EXPECT_EQ(moveUps, 0);
  StepSeconds(0.2);
  EXPECT_EQ(moveUps, 1);
  engine.time.timeScale = 1.f;

  // The player left the sell area before the second was up.
  Enter(gate, MakeMoney());
  // The flag is cleared after the swallow, so the gate has to look at it when the second is over,
  // not only when the body enters.
  hub->isMoveDown = false;
  StepSeconds(1.5);
  EXPECT_EQ(moveUps, 1);

  // Ore still in the storage: the sale goes on.
  hub->isMoveDown = true;
  GameObject* stored = SpawnOreBody();
  EconomyFixture::Enter(stored);
  Enter(gate, MakeMoney());
  StepSeconds(1.5);
  EXPECT_EQ(moveUps, 1);
}

TEST_F(GateTest, BodiesAGateTakesBackFromThePoolMeetTheGatesBelow) {
  MakeGate(TypeMultiplier::Multiplier, 2, kGateY);
  // The sink is 60 wide so that bodies thrown sideways by the multiplier still land in it, and its
  // 10 is far above the three it will swallow.
  MoneyMultiplier* sink = MakeGate(TypeMultiplier::Subtraction, 10, kGateY - 4.f, [](MoneyMultiplier& g) {
    g.GetComponent<platform::BoxCollider2D>()->SetSize(Vector2(60.f, 0.5f));
  });
  GameObject* first = MakeMoney(Tags::Money10, kGateY - 2.f);
  GameObject* second = MakeMoney(Tags::Money10, kGateY + 1.5f);
  // Held in the air until the first body is back in the pool; only then can the multiplier take
  // that one out as its copy.
  Rb(second)->SetGravityScale(0.f);
  StepSeconds(1.0);
  ASSERT_EQ(sink->value, 9) << "the first went straight into the sink, back to the pool";
  ASSERT_FALSE(first->activeSelf());
  Rb(second)->SetGravityScale(1.f);
  Rb(second)->SetVelocity(Vector2(0.f, -1.f));  // through the multiplier, whose copy is the pooled body
  StepSeconds(3.0);
  // 9 - 2 = 7 needs the reused body to set off the sink a second time, after having been swallowed
  // by it before.
  EXPECT_EQ(sink->value, 7) << "the second and its copy were both swallowed";
  EXPECT_TRUE(ActiveBodies().empty());
}

TEST_F(GateTest, ABodyTakenBackEarlierInTheSameStepIsLeftAlone) {
  // The collector took the coin back to the pool; the gate's enter for it comes later in the step.
  struct Case {
    const char* name;
    TypeMultiplier type;
    int value;
  };
  for (const Case& c :
       {Case{"multiplier", TypeMultiplier::Multiplier, 3}, Case{"addition", TypeMultiplier::Addition, 2},
        Case{"subtraction", TypeMultiplier::Subtraction, 3}}) {
    SCOPED_TRACE(c.name);
    MoneyMultiplier* gate = MakeGate(c.type, c.value, kGateY + 10.f);
    GameObject* body = MakeMoney();
    // Read before DestroyOre, so the final check covers both steps: neither the return to the pool
    // nor the late enter may change the count.
    const int counted = eco.spawner->countSellMoney;
    eco.spawner->DestroyOre(body);
    Enter(gate, body);
    EXPECT_TRUE(ActiveBodies().empty()) << "no copies dropped from the parking place onto the mine";
    EXPECT_EQ(gate->value, c.value);
    EXPECT_EQ(eco.spawner->countSellMoney, counted);
    platform::Destroy(gate->gameObject());
    Step();
  }
}

TEST_F(GateTest, ABlinkingGateLetsMoneyPassWhileItsTriggerIsOff) {
  MakeBox(Vector2(0.f, kGateY - 3.f), Vector2(10.f, 1.f), "Floor");
  MoneyMultiplier* gate = MakeGate(TypeMultiplier::Multiplier, 3, kGateY, [](MoneyMultiplier& g) {
    g.blink = true;
    // The first toggle comes with no delay and the next only after 10 seconds, so the trigger
    // stays off for the whole fall.
    g.timeDelayBlink = 10.f;
    g.startTimeDelay = 0.f;
  });
  Step();
  ASSERT_FALSE(gate->bc->enabled()) << "first toggle at once";
  EXPECT_FALSE(gate->spriteRenderer->enabled());
  EXPECT_FALSE(gate->subtractionValueText->enabled());
  MakeMoney();
  StepSeconds(2.0);
  ASSERT_EQ(ActiveBodies().size(), 1u);
  EXPECT_EQ(ActiveBodies()[0]->name, "Dirt_Ore") << "passed untouched";
  gate->ChangeBlink();
  EXPECT_TRUE(gate->bc->enabled());
  EXPECT_TRUE(gate->spriteRenderer->enabled());
  EXPECT_TRUE(gate->subtractionValueText->enabled());
}

TEST_F(GateTest, ABlinkToggleComesEveryDelayAfterTheStartDelay) {
  MoneyMultiplier* gate = MakeGate(TypeMultiplier::Addition, 1, kGateY, [](MoneyMultiplier& g) {
    g.blink = true;
    g.timeDelayBlink = 1.f;
    g.startTimeDelay = 0.5f;
  });
  // Toggles fall at 0.5 and 0.5 + 1 = 1.5 seconds. The checks sit close around them: 0.45 on, 0.55
  // off, 1.45 off, 1.6 on.
  StepSeconds(0.45);
  EXPECT_TRUE(gate->bc->enabled());
  StepSeconds(0.1);
  EXPECT_FALSE(gate->bc->enabled());
  StepSeconds(0.9);
  EXPECT_FALSE(gate->bc->enabled());
  StepSeconds(0.15);
  EXPECT_TRUE(gate->bc->enabled());
}

TEST_F(GateTest, ASlidingGatePingPongsAroundItsCentre) {
  MoneyMultiplier* plain = MakeGate(TypeMultiplier::Addition, 1, kGateY, [](MoneyMultiplier& g) {
    g.isMove = true;
    g.centerXPos = 1.f;
  });
  MoneyMultiplier* inverse = MakeGate(TypeMultiplier::Addition, 1, kGateY - 2.f, [](MoneyMultiplier& g) {
    g.isMove = true;
    g.centerXPos = 1.f;
    g.inverse = true;
  });
  for (int i = 0; i < 8; ++i) {
    StepSeconds(0.7);
    // The gate moves at 2 units a second over a range of 6 and follows the game clock, not its own
    // age. At 4 seconds PingPong(8, 6) = 4, which puts the plain gate at 1 - 3 + 4 = 2 and the
    // inverse one at 1 + 3 - 4 = 0.
    const float p = platform::Mathf::PingPong(2.f * static_cast<float>(engine.time.time), 6.f);
    EXPECT_NEAR(plain->transform()->position().x, 1.f - 3.f + p, 1e-3f);
    EXPECT_NEAR(inverse->transform()->position().x, 1.f + 3.f - p, 1e-3f);
    EXPECT_FLOAT_EQ(plain->transform()->position().y, kGateY);
  }
}

TEST_F(GateTest, ASpinnerTurnsByItsRatePerSecond) {
  RotateMultiple* spin = nullptr;
  RotateMultiple* back = nullptr;
  Build([&](platform::Scene& s) {
    spin = s.CreateGameObject("Spin")->AddComponent<RotateMultiple>();
    spin->rotateAmount = Vector3(0.f, 0.f, 90.f);
    back = s.CreateGameObject("Back")->AddComponent<RotateMultiple>();
    back->rotateAmount = Vector3(0.f, 0.f, 90.f);
    back->inverseRotate = true;
  });
  StepSeconds(1.0);
  EXPECT_NEAR(spin->transform()->rotation(), 90.f, 2.f);
  // Turning backwards by 90 degrees reads as 360 - 90 = 270, because the rotation is reported as a
  // positive angle.
  EXPECT_NEAR(back->transform()->rotation(), 270.f, 2.f);
}

}  // namespace
}  // namespace game::testing
