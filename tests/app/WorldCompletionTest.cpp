// The world's last coins on the real main scene, played by pointer: a sale that reaches the
// world's target is sold to its end and paid before the world-complete panel takes over.

#include <gtest/gtest.h>

#include <string>

#include "base/RunStats.h"
#include "economy/SpawnerOres.h"
#include "hub/GameManager.h"
#include "platform/core/GameObject.h"
#include "sell/CollectCoin.h"
#include "support/MainSceneFlow.h"

using namespace platform;
using testsupport::MainSceneFlow;

namespace {

TEST(WorldCompletionTest, TheSaleThatCompletesTheWorldIsPaidToItsLastOre) {
  struct Case {
    const char* name;
    /// Seconds of the first pour; the rest is poured after a pause (0: all in one go).
    double firstPour;
    /// After the pause the player goes back to the mine with ore in the cart instead: that ends
    /// the sale, and the world completes once what was poured is paid.
    bool leave;
  };
  const Case cases[] = {
      {"poured in one go", 0, false},
      {"poured with a pause after the world's target", 0.6, false},
      {"left for the mine with ore in the cart", 0.6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One coin short of the first world's target.
    MainSceneFlow f({{"Tutorial", 1},
                     {"Slot_6", 5},
                     {"SellHintShown", 1},
                     {"World_0", game::CollectCoin::GetProgressWorldValue(0) - 1}});
    ASSERT_TRUE(f.started);
    ASSERT_TRUE(f.CollectOre(20));
    const int ore = f.Stored();
    const int soldBefore = game::RunStats::Get().oresSold;
    const int balanceBefore = f.Balance();
    if (c.firstPour > 0) {
      ASSERT_TRUE(f.TapOn("Sell"));
      f.Run(1.2);
      f.Press(MainSceneFlow::kPourPoint);
      f.Run(c.firstPour);
      f.Release(MainSceneFlow::kPourPoint);
      f.Run(4);
      ASSERT_GT(f.Stored(), 0) << "ore left in the cart";
      EXPECT_EQ(f.Find("WorldCompletedPanel"), nullptr) << "the world waits for the rest of the sale";
      EXPECT_EQ(f.TimeScale(), 1.f);
    }
    if (c.leave) {
      ASSERT_TRUE(f.TapOn("Back To Mine"));
    } else {
      f.PourAll();
      ASSERT_EQ(f.Stored(), 0);
    }
    ASSERT_TRUE(f.RunUntil([&] { return f.Find("WorldCompletedPanel") != nullptr; }, 20));
    EXPECT_EQ(game::RunStats::Get().oresSold - soldBefore, ore - f.Stored()) << "every ore poured was sold";
    EXPECT_EQ(game::SpawnerOres::Instance->CountMoneyOut(), 0) << "and all its money landed";
    EXPECT_GE(f.Balance() - balanceBefore, ore - f.Stored()) << "and was paid";
    GameObject* next = f.Find("Continue");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(f.TopmostIs(MainSceneFlow::Center(next), next));
  }
}

}  // namespace
