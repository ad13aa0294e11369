// The round bonus: what each completed second world adds to what ore pays, paid in full over many
// small coins, and what the world panel and the balance's badge say.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Text.h"
#include "rounds/RoundBonus.h"
#include "rounds/RoundTuning.h"
#include "base/StoredKeys.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

/// The bonus with its badge and world-panel line, on a save holding `storedRounds` (-1: none).
struct BonusWorld : testsupport::SceneFixture {
  explicit BonusWorld(int storedRounds) {
    // Written before the bonus is created, so that it finds the count. With -1 the key stays
    // absent, which is a new save and not a stored zero.
    if (storedRounds >= 0) store.SetInt(keys::WorldRounds.name, storedRounds);
    Build([&](platform::Scene&) {
      bonus = Create("Round Bonus")->AddComponent<RoundBonus>();
      badge = Create("Badge");
      bonus->badge = badge;
      bonus->badgeText = badge->AddComponent<platform::Text>();
      line = Create("Line");
      bonus->worldPanelLine = line;
      bonus->worldPanelText = line->AddComponent<platform::Text>();
    });
  }
  RoundBonus* bonus = nullptr;
  platform::GameObject* badge = nullptr;
  platform::GameObject* line = nullptr;
};

TEST(RoundBonusTest, EachRoundAddsItsStepUpToTheCap) {
  struct Case {
    int rounds;
    int percent;
  };
  const int step = rounds::kStepPercent, cap = rounds::kCapPercent;
  // With a step of 10 and a cap of 100, 9 rounds give 90, while 10 and 11 both give 100. Two
  // billion rounds times the step would overflow an int, so the cap has to hold without that
  // product, and a negative count gives no bonus.
  for (const Case c :
       {Case{0, 0}, Case{1, step}, Case{2, 2 * step}, Case{cap / step - 1, cap - step}, Case{cap / step, cap},
        Case{cap / step + 1, cap}, Case{2'000'000'000, cap}, Case{-5, 0}}) {
    SCOPED_TRACE(c.rounds);
    EXPECT_EQ(RoundBonus::PercentFor(c.rounds), c.percent);
  }
}

TEST(RoundBonusTest, WithoutACompletedSecondWorldEveryCoinPaysItsOwnValue) {
  BonusWorld w(-1);
  EXPECT_FALSE(w.badge->activeSelf()) << "no badge beside the balance";
  EXPECT_FALSE(w.line->activeSelf());
  for (int value : {1, 2, 25, 200}) EXPECT_EQ(w.bonus->Pay(value), value);
  EXPECT_EQ(w.bonus->Preview(75), 75);
}

TEST(RoundBonusTest, SmallCoinsPayTheBonusInFullThroughTheCarry) {
  BonusWorld w(1);
  ASSERT_EQ(w.bonus->Percent(), 10);
  EXPECT_TRUE(w.badge->activeSelf());
  EXPECT_EQ(w.bonus->badgeText->text(), "+10 %");
  int paid = 0;
  // Each coin of 1 earns a tenth of a coin, which cannot be paid alone. The fractions are carried
  // until they make a whole, so 100 coins pay 100 + 10. Without the carry the bonus on small coins
  // would be lost to rounding.
  for (int i = 0; i < 100; ++i) paid += w.bonus->Pay(1);
  EXPECT_EQ(paid, 110) << "a hundred coins of one hundredth";
  EXPECT_EQ(w.bonus->Pay(200), 220);
  // 25 with 10 percent is 27.5, shown as 27.
  EXPECT_EQ(w.bonus->Preview(25), 27) << "the sale shows the bonus, rounded down";
}

TEST(RoundBonusTest, ACompletedRoundIsStoredAtOnceAndTheWorldPanelSaysWhatOrePaysNow) {
  struct Case {
    const char* name;
    int before;
    const char* line;
  };
  // The number of rounds that just reaches the cap, here 100 / 10 = 10. One more is still counted
  // in the store but changes the wording instead of the percentage.
  const int last = rounds::kCapPercent / rounds::kStepPercent;
  for (const Case& c : {Case{"the first round", 0, "Ore pays +10 % from now on"},
                        Case{"the round that reaches the cap", last - 1, "Ore pays +100 % from now on"},
                        Case{"a round past the cap", last, "Ore pays +100 %, the most it can"}}) {
    SCOPED_TRACE(c.name);
    BonusWorld w(c.before);
    w.bonus->OnRoundCompleted();
    // Read with no frame in between, so the count must be written within the call.
    EXPECT_EQ(w.store.GetInt(keys::WorldRounds.name, -1), c.before + 1);
    EXPECT_TRUE(w.line->activeSelf());
    EXPECT_EQ(w.bonus->worldPanelText->text(), c.line);
  }
}

}  // namespace
}  // namespace game
