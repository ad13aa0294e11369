/*
 * Checks how the ore storage takes its capacity from the stored level, queues ores and hands them
 * out, and what it does when full. An ore arrives through the trigger or through AddOre; an
 * accepted one is hidden and kept in arrival order, a refused one goes back to the spawner's pool.
 * Overflow through the trigger also shows a warning, which tells its listeners when it ends and
 * then stays silent until another ore has been accepted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/ShopPrice.h"
#include "base/StoredKeys.h"
#include "economy/EconomyFixture.h"

namespace game::testing {
namespace {

using platform::GameObject;
using platform::Vector3;

class ResourceStorageTest : public EconomyFixture {
 protected:
  /// Fills the storage with `count` ores through its trigger; returns them in arrival order.
  std::vector<GameObject*> Fill(int count) {
    std::vector<GameObject*> ores;
    for (int i = 0; i < count; ++i) {
      GameObject* ore = SpawnOreBody();
      Enter(ore);
      ores.push_back(ore);
    }
    return ores;
  }
  bool WarningShown() const { return eco.warningFullText->gameObject()->activeSelf(); }
};

TEST(ResourceStorageAloneTest, CapacityComesFromTheStoredLevel) {
  struct Case {
    int level;
    int capacity;
  };
  // Levels 0 and 20 pin fixed capacities, 30 and 150; level 3 only ties the storage to ShopPrice,
  // whatever that returns.
  for (const Case c : {Case{0, 30}, Case{20, 150}, Case{3, ShopPrice::GetCapacityByLevel(3)}}) {
    SCOPED_TRACE(c.level);
    testsupport::SceneFixture world;
    // The level must be in the store, and the label attached, before the storage wakes, since both
    // feed its first label text.
    world.store.SetInt(keys::Capacity.name, c.level);
    ResourceStorage* storage = nullptr;
    platform::Text* label = nullptr;
    world.Build([&](platform::Scene& s) {
      label = s.CreateGameObject("Label")->AddComponent<platform::Text>();
      storage = s.CreateGameObject("Storage")->AddComponent<ResourceStorage>();
      storage->capacityOreText = label;
    });
    EXPECT_EQ(storage->maxCapacity, c.capacity);
    EXPECT_EQ(storage->levelCapacity, c.level);
    EXPECT_EQ(label->text(), "0/" + std::to_string(c.capacity));
  }
}

TEST_F(ResourceStorageTest, StoredOreIsHiddenAndCounted) {
  BuildEconomyScene(0);
  EXPECT_EQ(sellButton.capacityText->text(), "0/30");
  EXPECT_EQ(eco.sellMachineCounterText->text(), "0");
  std::vector<GameObject*> ores = Fill(2);
  EXPECT_FALSE(ores[0]->activeSelf());
  EXPECT_EQ(eco.storage->GetCountOre(), 2);
  EXPECT_FALSE(eco.storage->IsMaxOre());
  EXPECT_EQ(sellButton.capacityText->text(), "2/30");
  EXPECT_EQ(eco.sellMachineCounterText->text(), "2");
}

TEST_F(ResourceStorageTest, UntaggedBodiesAreIgnored) {
  BuildEconomyScene(0);
  GameObject* ore = SpawnOreBody();
  ore->tag = std::string(Tags::Untagged);
  Enter(ore);
  EXPECT_EQ(eco.storage->GetCountOre(), 0);
  EXPECT_TRUE(ore->activeSelf());
}

TEST_F(ResourceStorageTest, HandsOreOutOldestFirst) {
  BuildEconomyScene(0);
  std::vector<GameObject*> ores = Fill(3);
  EXPECT_EQ(eco.storage->ExportOre(), ores[0]);
  EXPECT_EQ(sellButton.capacityText->text(), "2/30");
  EXPECT_EQ(eco.storage->ExportOre(), ores[1]);
  EXPECT_EQ(eco.storage->ExportOre(), ores[2]);
  // An empty storage answers null, and the counter stays at 0 instead of going below.
  EXPECT_EQ(eco.storage->ExportOre(), nullptr);
  EXPECT_EQ(eco.sellMachineCounterText->text(), "0");
}

TEST_F(ResourceStorageTest, OverflowIsLostAndWarnsOnceThenMovesTheViewDown) {
  BuildEconomyScene(0);
  Fill(30);
  EXPECT_TRUE(eco.storage->IsMaxOre());
  // Reaching 30 of 30 is no overflow; only the 31st ore sets off the warning.
  EXPECT_FALSE(WarningShown());

  GameObject* lost = SpawnOreBody();
  Enter(lost);
  EXPECT_EQ(eco.storage->GetCountOre(), 30);
  EXPECT_FALSE(lost->activeSelf());
  EXPECT_EQ(lost->transform.position(), Vector3(0.f, 30.f, 0.f)) << "back in the pool";
  // The thirty stored ores are inactive as well, but the pool counts only the lost one.
  EXPECT_EQ(eco.spawner->poolCountInactive(), 1);
  EXPECT_TRUE(WarningShown());
  EXPECT_TRUE(eco.storage->isShowWarningFull);

  StepSeconds(0.5);
  EXPECT_TRUE(WarningShown());
  EXPECT_NE(eco.warningFullText->transform()->localScale, Vector3(1.f, 1.f, 1.f)) << "the label is punched";
  EXPECT_EQ(storageFinished, 0);
  StepSeconds(0.6);
  EXPECT_FALSE(WarningShown());
  EXPECT_EQ(eco.warningFullText->transform()->localScale, Vector3(1.f, 1.f, 1.f));
  EXPECT_EQ(storageFinished, 1) << "the hub is asked to move the view down once";

  // A second overflow before any ore is accepted stays silent.
  Enter(SpawnOreBody());
  StepSeconds(1.2);
  EXPECT_FALSE(WarningShown());
  EXPECT_EQ(storageFinished, 1);

  // An accepted ore re-arms the warning.
  eco.storage->ExportOre();
  // Taking one ore out left 29, and this one fills the place again, so the next ore overflows. It
  // is the accepted ore that re-arms the warning.
  Fill(1);
  EXPECT_FALSE(eco.storage->isShowWarningFull);
  Enter(SpawnOreBody());
  EXPECT_TRUE(WarningShown());
  StepSeconds(1.1);
  EXPECT_EQ(storageFinished, 2);
}

TEST(ResourceStorageAloneTest, NoWarningWhereItWouldNotHelp) {
  struct Case {
    const char* name;
    bool hub;
    bool moveDown;
    bool paused;
  };
  const Case cases[] = {
      {"view already at the sell area", true, true, false},
      {"scene paused", true, false, true},
      {"no hub", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::SceneFixture world;
    ResourceStorage* storage = nullptr;
    platform::Text* warning = nullptr;
    int finished = 0;
    world.Build([&](platform::Scene& s) {
      if (c.hub) {
        GameManager* gm = s.CreateGameObject("Hub")->AddComponent<GameManager>();
        gm->isMoveDown = c.moveDown;
        gm->isPauseScene = c.paused;
      }
      warning = s.CreateGameObject("Warning")->AddComponent<platform::Text>();
      storage = s.CreateGameObject("Storage")->AddComponent<ResourceStorage>();
      storage->warningUIFullText = warning;
    });
    storage->warningFullFinished.Add([&]() { ++finished; });
    // Called directly, with no ore involved. Each case lacks one condition: the view must still be
    // up, the scene running and a hub present.
    storage->ShowWarningFull();
    world.StepSeconds(1.2);
    EXPECT_FALSE(warning->gameObject()->activeSelf());
    // Were the flag set without a warning being shown, the next real overflow would stay silent.
    EXPECT_FALSE(storage->isShowWarningFull) << "nothing shown, so nothing to re-arm";
    EXPECT_EQ(finished, 0);
  }
}

TEST_F(ResourceStorageTest, TappedOreIsParkedOrDroppedWhenFull) {
  BuildEconomyScene(0);
  // Leaves exactly one free place: the tapped ore takes it and the refused one finds the storage
  // full.
  Fill(29);
  GameObject* tapped = SpawnOreBody(Tags::Iron, 3, true, Vector3(1.f, -5.f, 0.f));
  eco.storage->AddOre(tapped);
  EXPECT_EQ(eco.storage->GetCountOre(), 30);
  EXPECT_FALSE(tapped->activeSelf());
  EXPECT_EQ(tapped->transform.position(), Vector3(0.f, 30.f, 0.f));
  EXPECT_EQ(tapped->layer, platform::LayerMask::NameToLayer(Tags::OreLayer));

  GameObject* refused = SpawnOreBody();
  eco.storage->AddOre(refused);
  EXPECT_EQ(eco.storage->GetCountOre(), 30);
  EXPECT_FALSE(refused->activeSelf());
  // Both bodies are hidden now, but only the refused one is in the pool; the tapped one waits in
  // the storage.
  EXPECT_EQ(eco.spawner->poolCountInactive(), 1);
  EXPECT_FALSE(WarningShown()) << "the tap warns by itself";
}

TEST_F(ResourceStorageTest, UpgradeShowsTheNewCapacityAtOnce) {
  BuildEconomyScene(0);
  Fill(12);
  // No step follows: the label must be rewritten inside the call, with the 12 stored ores kept and
  // 30 raised to 35.
  eco.storage->SetMaxCapacity(1);
  EXPECT_EQ(eco.storage->levelCapacity, 1);
  EXPECT_EQ(eco.storage->maxCapacity, 35);
  EXPECT_EQ(sellButton.capacityText->text(), "12/35");
}

TEST_F(ResourceStorageTest, DestroyedBodiesDropOutOfTheCount) {
  BuildEconomyScene(0);
  std::vector<GameObject*> ores = Fill(2);
  platform::Destroy(ores[0]);
  Step();
  // A stored body can be destroyed from outside. It must then vanish from the count, and ExportOre
  // must go on to the next living ore rather than return a dead pointer.
  eco.storage->UpdateUICapacityOre();
  EXPECT_EQ(eco.storage->GetCountOre(), 1);
  EXPECT_EQ(eco.storage->ExportOre(), ores[1]);
}

}  // namespace
}  // namespace game::testing
