// The sell area as the main scene builds it: stored ore dropped by the machine is sold, runs
// through the gates and is paid in by the collector, and the view goes back up after the sale.

#include <gtest/gtest.h>

#include "economy/CollectCoin.h"
#include "economy/EconomyFixture.h"
#include "economy/MoneyMultiplier.h"
#include "economy/SellOreToMoney.h"
#include "platform/Button.h"
#include "scenes/SellAreaBuilder.h"
#include "state/BalanceController.h"
#include "state/RunStats.h"

namespace game::testing {
namespace {

class SaleFlowTest : public EconomyFixture {
 protected:
  void SetUp() override {
    BuildEconomyScene(0);
    Build([&](platform::Scene& s) {
      balance = s.CreateGameObject("Balance")->AddComponent<BalanceController>();
    });
    area = BuildSellArea(*scene, canvas->transform());
    area.SetHubMoveUp([this] {
      ++moveUps;
      hub->isMoveDown = false;
    });
    Step();
    RunStats::Get().Reset();
  }

  BalanceController* balance = nullptr;
  SellAreaObjects area;
  int moveUps = 0;
};

TEST_F(SaleFlowTest, StoredOreEndsUpInTheBalanceAndTheViewGoesBackUp) {
  const int kOres = 20;
  ASSERT_NE(area.collector, nullptr);
  ASSERT_EQ(area.gates.size(), 3u);
  ASSERT_NE(area.levelPanel, nullptr);
  ASSERT_NE(area.worldCompletedContinue, nullptr);
  EXPECT_FALSE(area.worldCompletedPanel->activeSelf());

  for (int i = 0; i < kOres; ++i) Enter(SpawnOreBody(Tags::Gold, 4));
  ASSERT_EQ(eco.storage->GetCountOre(), kOres);
  hub->isMoveDown = true;
  const int before = balance->balance;
  for (int i = 0; i < kOres; ++i) {
    eco.sellMachine->ExportOres();
    StepSeconds(0.1);
  }
  StepSeconds(6.0);
  EXPECT_EQ(RunStats::Get().oresSold, kOres);
  EXPECT_TRUE(ActiveBodies().empty()) << "every money body reached the collector";
  EXPECT_EQ(eco.spawner->countSellMoney, 0);
  const int paid = balance->balance - before;
  EXPECT_GE(paid, kOres * SpawnerOres::MoneyValue(SpawnerOres::MoneyTagForOre(Tags::Gold, 0)));
  EXPECT_EQ(area.collector->progressWorld, paid);
  EXPECT_EQ(moveUps, 1);
}

}  // namespace
}  // namespace game::testing
