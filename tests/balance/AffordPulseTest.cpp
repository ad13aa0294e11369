// A buy button beats when its price comes within reach, stops when it leaves it, and a button
// affordable from the start or with the effects switched off stays still.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "balance/AffordPulse.h"
#include "balance/BalanceController.h"
#include "hub/GameManager.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "support/Process.h"
#include "support/SceneFixture.h"

namespace {

using game::AffordPulse;

// The two lists run in step: entry i of pulsing is what the button must report after the frame
// that saw entry i of affordable. They must be equally long, because the loop takes its length
// from affordable and indexes pulsing with it.
struct Case {
  const char* name;
  std::vector<bool> affordable;  // one value a frame
  std::vector<bool> pulsing;     // after each frame
};

// A beat starts on a change from false to true, not on the value itself. In {false, true, true}
// the second frame starts it and the third finds it still running, while {true, true} has no
// earlier false and stays still.
TEST(AffordPulseTest, BeatsOnlyOnTheTurnToAffordableAndStopsWhenItIsLost) {
  const Case cases[] = {
      {"BecomesAffordable", {false, true, true}, {false, true, true}},
      {"AndLosesItAgain", {false, true, false, false}, {false, true, false, false}},
      {"AffordableFromTheStart", {true, true}, {false, false}},
      {"NeverAffordable", {false, false, false}, {false, false, false}},
      {"TwiceInARow", {false, true, false, true}, {false, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::SceneFixture f;
    bool now = false;
    AffordPulse* pulse = nullptr;
    f.Build([&](platform::Scene& s) {
      pulse = s.CreateGameObject("Buy")->AddComponent<AffordPulse>();
      // The component asks this callback instead of a balance, so the test can switch the answer
      // between frames by writing to now.
      pulse->affordable = [&now] { return now; };
    });
    for (size_t i = 0; i < c.affordable.size(); ++i) {
      // Set before the step, so that frame i already sees value i.
      now = c.affordable[i];
      f.Step();
      EXPECT_EQ(pulse->pulsing(), c.pulsing[i]) << "frame " << i;
    }
    // Some rows end while still affordable and pulsing, such as TwiceInARow. The beat has to end
    // by itself there, without the price going out of reach.
    f.StepSeconds(2.0);
    EXPECT_FALSE(pulse->pulsing()) << "two beats, then still";
    // Compared exactly, so the scale has to be put back to 1 and not left at the last animated
    // value.
    EXPECT_EQ(pulse->transform()->localScale, platform::Vector3(1.f, 1.f, 1.f)) << "back to its size";
  }
}

TEST(AffordPulseTest, TheEffectsSwitchKeepsItStill) {
  testsupport::SceneFixture f;
  bool now = false;
  AffordPulse* pulse = nullptr;
  f.Build([&](platform::Scene& s) {
    s.CreateGameObject("Hub")->AddComponent<game::GameManager>()->showEffectTextDollar = 0;
    pulse = s.CreateGameObject("Buy")->AddComponent<AffordPulse>();
    pulse->affordable = [&now] { return now; };
  });
  f.Step();
  // Written a second time after the first frame, so the switch is off when the price comes within
  // reach even if start-up has set the field.
  game::GameManager::Instance->showEffectTextDollar = 0;
  now = true;
  // The same turn from false to true that starts a beat in the test above.
  f.Step();
  EXPECT_FALSE(pulse->pulsing());
}

// The real shop: coins arriving bring the Capacity upgrade within reach, spending them takes it away.
TEST(AffordPulseTest, TheShopsCapacityCellBeatsWhenTheBalanceReachesItsPrice) {
  testsupport::TempDir dir;
  game::AppOptions o;
  o.headless = true;
  o.dataDir = dir.path();
  o.seed = 3;
  game::GameApp app(o);
  ASSERT_TRUE(app.Start());
  app.RunHeadless(0.5);
  platform::GameObject* cell = app.engine().scenes.GetActiveScene()->Find("Capacity");
  ASSERT_NE(cell, nullptr);
  auto* pulse = cell->GetComponent<AffordPulse>();
  ASSERT_NE(pulse, nullptr);
  game::BalanceController* balance = game::BalanceController::Instance;
  ASSERT_NE(balance, nullptr);
  // Taking away the balance itself leaves exactly 0, whatever the game started with.
  balance->SubtractWithoutCheck(balance->balance);  // nothing: the 0.75 price is out of reach
  app.RunHeadless(0.5);
  EXPECT_FALSE(pulse->pulsing());
  // Amounts are hundredths of a coin: 100 is 1 coin, and the upgrade costs 75.
  balance->Add(100);
  // Kept short on purpose, because a beat ends by itself within two seconds and a long run would
  // find the button still again.
  app.RunHeadless(2.0 / 60);
  EXPECT_TRUE(pulse->pulsing()) << "1 coin pays the 0.75 upgrade";
  // 100 - 60 leaves 40, which is below 75, so the beat must be cut off midway.
  balance->SubtractWithoutCheck(60);
  app.RunHeadless(2.0 / 60);
  EXPECT_FALSE(pulse->pulsing()) << "0.4 left";
  app.Quit();
}

}  // namespace
