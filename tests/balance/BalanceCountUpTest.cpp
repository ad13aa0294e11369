// The balance label counts up to money that arrives, shows spending at once, and with the effects
// switched off shows every change at once.

#include <gtest/gtest.h>

#include "balance/BalanceController.h"
#include "balance/BalanceCountUp.h"
#include "base/MoneyText.h"
#include "hub/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace {

using game::BalanceController;
using game::BalanceCountUp;

// One scene with a manager, a controller and a label that has the count-up on the same object. The
// label is not handed to the count-up, nor the controller, so it has to find both by itself.
struct Fixture {
  testsupport::SceneFixture f;
  BalanceController* balance = nullptr;
  BalanceCountUp* count = nullptr;
  platform::Text* label = nullptr;

  explicit Fixture(bool effects) {
    // Stored before the build, so the controller starts from 1000 and not from its first-start
    // amount.
    f.store.SetInt("Balance", 1000);
    f.Build([&](platform::Scene& s) {
      s.CreateGameObject("Hub")->AddComponent<game::GameManager>();
      balance = s.CreateGameObject("Balance")->AddComponent<BalanceController>();
      platform::GameObject* text = s.CreateGameObject("Label");
      label = text->AddComponent<platform::Text>();
      count = text->AddComponent<BalanceCountUp>();
    });
    f.Step();
    // Set after the first frame, when the manager exists and its start-up can no longer overwrite
    // the switch.
    game::GameManager::Instance->showEffectTextDollar = effects ? 1 : 0;
  }
};

TEST(BalanceCountUpTest, CountsUpToArrivingMoneyAndShowsSpendingAtOnce) {
  Fixture x(/*effects=*/true);
  EXPECT_EQ(x.count->shown(), 1000) << "a start shows the stored balance";
  x.balance->Add(5000);
  x.f.Step();
  EXPECT_GT(x.count->shown(), 1000);
  EXPECT_LT(x.count->shown(), 6000) << "on its way, not there in one frame";
  // The text must match the number on its way up, not the final balance.
  EXPECT_EQ(x.label->text(), game::MoneyToK(x.count->shown()));
  // Long enough for the whole count from 1000 to 6000, which has to end exactly on the balance.
  x.f.StepSeconds(1.5);
  EXPECT_EQ(x.count->shown(), 6000);
  EXPECT_EQ(x.label->text(), "60");
  x.balance->SubtractWithoutCheck(2500);
  x.f.Step();
  // 6000 - 2500 = 3500, reached within a single frame.
  EXPECT_EQ(x.count->shown(), 3500) << "spending is not animated";
}

TEST(BalanceCountUpTest, WithTheEffectsOffEveryChangeShowsAtOnce) {
  Fixture x(/*effects=*/false);
  x.balance->Add(5000);
  x.f.Step();
  EXPECT_EQ(x.count->shown(), 6000);
}

}  // namespace
