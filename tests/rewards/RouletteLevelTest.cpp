/*
 * Checks the roulette that multiplies a level's prize, first its two lookup functions and then the
 * panel in a running scene. Show sets the prize and stops the world; the player then either
 * declines for the plain prize or claims a multiplied one with a ticket or a watched
 * advertisement. Whichever comes first takes the prize, and the other must pay nothing more. The
 * panel's waits run on real time, and the world moves again only when the panel and any
 * advertisement have both let go of the pause.
 */
#include <gtest/gtest.h>

#include "balance/BalanceController.h"
#include "base/Tags.h"
#include "platform/ui/Text.h"
#include "rewards/RouletteLevel.h"
#include "support/SceneFixture.h"

using namespace platform;
using game::RouletteLevel;

TEST(RouletteLevelTest, ZonesAndPayoutSteps) {
  struct Zone {
    float swing;
    float multiplier;
  };
  // A zone includes its lower bound: 69.9 still gives 1.5, while 70 gives 2. Both ends of the
  // swing, 0 and 180, fall back to 1.
  for (Zone z : {Zone{0.f, 1.f}, Zone{1.f, 1.5f}, Zone{69.9f, 1.5f}, Zone{70.f, 2.f}, Zone{119.f, 2.f},
                 Zone{120.f, 2.5f}, Zone{154.9f, 2.5f}, Zone{155.f, 3.f}, Zone{179.f, 3.f}, Zone{180.f, 1.f}})
    EXPECT_FLOAT_EQ(RouletteLevel::MultiplierForSwing(z.swing), z.multiplier) << z.swing;
  struct Step {
    int money, step;
  };
  // The step is 10 below 500, 50 from 500 up to and including 5000, and 250 above that.
  for (Step s : {Step{499, 10}, Step{500, 50}, Step{1234, 50}, Step{5000, 50}, Step{5001, 250}})
    EXPECT_EQ(RouletteLevel::StepDivide(s.money), s.step) << s.money;
}

namespace {

struct RouletteFixture : testsupport::SceneFixture {
  RouletteLevel* roulette = nullptr;
  game::BalanceController* balance = nullptr;
  GameObject* noThanks = nullptr;
  Text* prize = nullptr;

  RouletteFixture() {
    Build([&](Scene& s) {
      balance = s.CreateGameObject("Balance")->AddComponent<game::BalanceController>();
      GameObject* root = s.CreateGameObject("Roulette");
      // The component sits on the root and the panel is a child, so hiding the panel leaves the
      // component active and able to show it again.
      roulette = root->AddComponent<RouletteLevel>();
      GameObject* panel = s.CreateGameObject("Panel", &root->transform);
      roulette->panel = panel;
      noThanks = s.CreateGameObject("NoThanks", &panel->transform);
      roulette->btnNoThanks = noThanks;
      prize = s.CreateGameObject("Prize", &panel->transform)->AddComponent<Text>("");
      roulette->prizeMoneyText = prize;
      // Hidden before the first frame, so each test starts from a closed panel.
      panel->SetActive(false);
    });
    Step();
  }
};

}  // namespace

TEST(RouletteLevelTest, NoThanksComesAfterASecondAndPaysThePlainPrize) {
  RouletteFixture f;
  int before = f.balance->GetBalance();
  f.roulette->Show(4, 0);  // level 3 completed: prize 200
  f.Step();
  EXPECT_EQ(f.engine.time.timeScale, 0.f) << "the world stands still while the panel is open";
  EXPECT_EQ(f.prize->text(), "2");
  EXPECT_FALSE(f.noThanks->activeSelf());
  // The button appears although the time scale is 0, so its one-second delay has to count real
  // time.
  f.StepSeconds(1.1);
  EXPECT_TRUE(f.noThanks->activeSelf());
  f.roulette->OnClickNoThanks();
  f.roulette->OnClickNoThanks();  // a second press pays nothing more
  f.StepSeconds(2.5);
  EXPECT_EQ(f.balance->GetBalance(),
            before + 200);  // 200 / 10 particles of 10, paid at once without the effect
  EXPECT_EQ(f.engine.time.timeScale, 1.f);
  EXPECT_FALSE(f.roulette->IsShown());
  EXPECT_EQ(RouletteLevel::Instance, f.roulette) << "reachable while its panel is hidden";
}

TEST(RouletteLevelTest, AClaimTakesATicketAndPaysTheMultipliedPrizeWithoutOneItWaitsForAnAd) {
  RouletteFixture f;
  f.roulette->Show(2, 0);  // level 1 completed: prize 100
  f.Step();
  f.roulette->OnStopRouletteReward();
  EXPECT_FALSE(f.roulette->isClick) << "no ticket and no advertisement: the pointer swings on";
  f.balance->AddTicket(1);
  int before = f.balance->GetBalance();
  f.roulette->OnStopRouletteReward();
  EXPECT_TRUE(f.roulette->isClick);
  const int paid = static_cast<int>(f.roulette->prizeMoneyRoulette);
  // The pointer's place at the stop is not fixed here, so the check spans the multipliers from 1
  // to 3 on a prize of 100.
  EXPECT_GE(paid, 100);
  EXPECT_LE(paid, 300);
  EXPECT_EQ(f.balance->GetBalanceTickets(), 0);
  f.StepSeconds(1.5);
  // Prizes under 500 are paid in pieces of 10, and the integer division keeps whole pieces: 250
  // gives 25 pieces.
  EXPECT_EQ(f.balance->GetBalance(), before + paid / 10 * 10);

  // An advertisement that is watched pays too.
  RouletteFixture g;
  bool asked = false;
  // Calls done before returning, so the claim has to cope with a result that arrives inside its
  // own request.
  g.roulette->showRewarded = [&](std::function<void(bool)> done) {
    asked = true;
    done(true);
  };
  g.roulette->Show(2, 0);
  g.Step();
  g.roulette->OnStopRouletteReward();
  EXPECT_TRUE(asked);
  // The flag is set by a watched claim too, so it does not mean only that the player declined.
  EXPECT_TRUE(g.roulette->isClickNoThanks);
}

TEST(RouletteLevelTest, DecliningThenClaimingPaysOnePrizeAndTheGameRunsAgain) {
  // The claim comes in the second between "No, thanks" and the panel closing.
  enum class Claim { WithTicket, AdWatchedAtOnce, AdStillShowingWhenThePanelCloses, AdFails };
  for (Claim claim :
       {Claim::WithTicket, Claim::AdWatchedAtOnce, Claim::AdStillShowingWhenThePanelCloses, Claim::AdFails}) {
    SCOPED_TRACE(static_cast<int>(claim));
    RouletteFixture f;
    std::function<void(bool)> pending;
    int adsShown = 0;
    // Its address identifies the holder of the pause, so it lives outside the callback and the
    // same address is used to hold and to release.
    const int adHolder = 0;
    f.roulette->showRewarded = [&](std::function<void(bool)> done) {
      ++adsShown;
      // An advertisement stops the world while it shows, as the ad service does.
      f.engine.time.HoldPause(&adHolder);
      // Keeps the pause and the callback, as an advertisement would that outlives the panel.
      if (claim == Claim::AdStillShowingWhenThePanelCloses) {
        pending = std::move(done);
        return;
      }
      f.engine.time.ReleasePause(&adHolder);
      done(claim != Claim::AdFails);
    };
    if (claim == Claim::WithTicket) f.balance->AddTicket(1);
    f.roulette->Show(2, 0);  // level 1 completed: prize 100
    f.StepSeconds(1.2);
    const int before = f.balance->GetBalance();
    f.roulette->OnClickNoThanks();
    f.Step();
    // One frame after the decline the panel is still up, so the claim does reach the roulette and
    // has to be refused there.
    f.roulette->OnStopRouletteReward();
    f.StepSeconds(2.5);
    // Set only if an advertisement was asked for. The pause is released before the result is
    // delivered, so a world still stopped afterwards would be the panel's doing.
    if (pending) {
      f.engine.time.ReleasePause(&adHolder);
      pending(true);
    }
    f.Step();
    EXPECT_EQ(f.balance->GetBalance(), before + 100) << "the plain prize only";
    EXPECT_EQ(f.balance->GetBalanceTickets(), claim == Claim::WithTicket ? 1 : 0) << "no ticket spent";
    EXPECT_EQ(adsShown, 0) << "no advertisement for a prize already taken";
    EXPECT_EQ(f.engine.time.timeScale, 1.f);
    EXPECT_FALSE(f.roulette->IsShown());
  }
}

TEST(RouletteLevelTest, APanelClosingUnderAnAdvertisementLeavesTheGameRunningWhenTheAdCloses) {
  RouletteFixture f;
  const int adHolder = 0;
  f.roulette->Show(2, 0);
  f.StepSeconds(1.2);
  f.roulette->OnClickNoThanks();
  // An interstitial opens while the panel is still up and closes after it.
  f.engine.time.HoldPause(&adHolder);
  // The panel closes on time even with two holds on the pause, and giving up its own hold must not
  // start the world under the advertisement.
  f.StepSeconds(2.5);
  EXPECT_FALSE(f.roulette->IsShown());
  EXPECT_EQ(f.engine.time.timeScale, 0.f) << "the advertisement still holds the world";
  f.engine.time.ReleasePause(&adHolder);
  EXPECT_EQ(f.engine.time.timeScale, 1.f);
}
