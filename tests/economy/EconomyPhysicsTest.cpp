/*
 * Runs the economy under real physics and checks where falling bodies end up: in the storage, on
 * the tiles, on the sell area floor or past them. Layers decide what collides, while the storage
 * and the ore sensor act through triggers. Each test places its bodies, steps the clock long
 * enough for the fall and then reads positions and counts.
 */
#include <gtest/gtest.h>

#include "economy/EconomyFixture.h"
#include "economy/EconomyLayout.h"

namespace game::testing {
namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

/// The economy with a floor of mine tiles across the shaft, two units above the storage trigger.
class EconomyPhysicsTest : public EconomyFixture {
 protected:
  // floorY is the centre of a floor one unit high, so its underside is 2.5 - 0.5 = 2 units above
  // kStorageTriggerY and its top is 3 above.
  void SetUp() override {
    BuildEconomyScene(0);
    floorY = layout::kStorageTriggerY + 2.5f;
  }
  GameObject* Floor(std::string_view layerName, float y) {
    GameObject* floor =
        MakeBox(Vector2(layout::kMineCenterX, y), Vector2(layout::kStorageTriggerWidth, 1.f), "Floor");
    floor->layer = platform::LayerMask::NameToLayer(layerName);
    // MakeBox has already made the collider, so the new layer must be carried over to its filter.
    floor->GetComponent<platform::Collider2D>()->RefreshFilter();
    return floor;
  }
  float floorY = 0.f;
};

TEST_F(EconomyPhysicsTest, BurstOreFallsThroughTheTilesIntoTheStorage) {
  Floor(layout::kMineTilesLayer, floorY);
  GameObject* ore = SpawnOreBody(Tags::Gold, 4, true, Vector3(layout::kMineCenterX, floorY + 1.5f, 0.f));
  ASSERT_NE(ore, nullptr);
  StepSeconds(3.0);
  EXPECT_EQ(eco.storage->GetCountOre(), 1);
  EXPECT_FALSE(ore->activeSelf());
  EXPECT_EQ(eco.storage->ExportOre(), ore);
}

TEST_F(EconomyPhysicsTest, RestingOreStaysOnTheTilesForTheFinger) {
  Floor(layout::kMineTilesLayer, floorY);
  GameObject* ore = SpawnOreBody(Tags::Gold, 4, false, Vector3(layout::kMineCenterX, floorY + 1.f, 0.f));
  StepSeconds(3.0);
  EXPECT_EQ(eco.storage->GetCountOre(), 0);
  ASSERT_TRUE(ore->activeSelf());
  EXPECT_NEAR(ore->transform.position().y, floorY + 0.5f + 0.2f, 0.05f) << "lying on the tile, radius 0.2";
  // The floor's top is only 0.2 below the ore's centre, well inside the 0.75 circle, so the mask
  // is needed to count ore alone.
  const int oreMask = 1 << platform::LayerMask::NameToLayer(Tags::OreLayer);
  EXPECT_EQ(engine.physics.OverlapCircleAll(ore->transform.position(), 0.75f, oreMask).size(), 1u)
      << "a tap there finds it";
}

TEST_F(EconomyPhysicsTest, OreFallingDownAnOpenShaftIsStored) {
  GameObject* ore = SpawnOreBody(Tags::Coal, 2, false, Vector3(layout::kMineCenterX + 3.f, floorY, 0.f));
  StepSeconds(3.0);
  EXPECT_EQ(eco.storage->GetCountOre(), 1);
  EXPECT_FALSE(ore->activeSelf());
}

TEST_F(EconomyPhysicsTest, PicksFallingOutOfTheMineAreNotStored) {
  GameObject* pick = MakeBall(Vector2(layout::kMineCenterX, floorY), 0.3f, 0.f, "Pick");
  pick->tag = std::string(Tags::Shovels[0]);
  pick->layer = platform::LayerMask::NameToLayer(layout::kPickLayer);
  StepSeconds(3.0);
  EXPECT_EQ(eco.storage->GetCountOre(), 0);
  EXPECT_TRUE(pick->activeSelf());
  // Without this check a pick that never reached the trigger would also leave the count at zero.
  EXPECT_LT(pick->transform.position().y, layout::kStorageTriggerY - 2.f) << "it fell through";
}

TEST_F(EconomyPhysicsTest, MoneyFallsThroughOreButLandsOnTheSellAreaFloor) {
  const float y = layout::kSellMachineY - 6.f;
  Floor("Default", y);
  GameObject* ore = SpawnOreBody(Tags::Stone, 1, false, Vector3(layout::kMineCenterX, y + 1.f, 0.f));
  StepSeconds(1.5);
  GameObject* money = Taken(
      [&] { eco.spawner->SpawnMoneyMiniGame(Vector3(layout::kMineCenterX, y + 3.f, 0.f), 0.5f, "Stone"); });
  ASSERT_NE(money, nullptr);
  // Takes away any speed from the spawn, so the money drops straight onto the spot where the ore
  // lies. Held up by the ore it would rest near y + 0.9 + 0.5 = y + 1.4, not y + 1.0.
  Rb(money)->SetVelocity(Vector2());
  StepSeconds(2.0);
  EXPECT_NEAR(money->transform.position().y, y + 0.5f + 0.5f, 0.05f) << "on the floor, not on the ore";
  EXPECT_NEAR(ore->transform.position().y, y + 0.5f + 0.2f, 0.05f) << "the ore was not pushed away";
}

TEST_F(EconomyPhysicsTest, DroppedOreReachesAnOreSensorButConvertedMoneyLeavesIt) {
  // A stand-in for the sale point: counts what enters, turns ore into money in place.
  GameObject* sale =
      MakeBox(Vector2(layout::kSellMachineX, layout::kSellMachineY - 5.f), Vector2(4.f, 2.f), "Sale", true);
  sale->layer = platform::LayerMask::NameToLayer(layout::kOreSensorLayer);
  sale->GetComponent<platform::Collider2D>()->RefreshFilter();
  auto* probe = Probe(sale);
  probe->onTriggerEnter = [&](platform::Collider2D* other) {
    GameObject* body = other->attachedRigidbody()->gameObject();
    // Money is made from the same body while it is still inside the sensor, so a second enter
    // would show up in triggerEnters.
    if (body->tag == "Dirt") eco.spawner->TransformOreToMoney(body, 0.5f);
  };
  Enter(SpawnOreBody(Tags::Dirt, 0));
  hub->isMoveDown = true;
  eco.sellMachine->ChangeActiveSell(true);
  Press(Vector2(100.f, 100.f));
  StepSeconds(1.5);
  EXPECT_EQ(probe->triggerEnters.size(), 1u) << "converted money must not enter the sale point again";
  EXPECT_EQ(eco.spawner->GetMoneySell(), 1);
}

}  // namespace
}  // namespace game::testing
