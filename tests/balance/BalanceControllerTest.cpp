/*
 * Checks that money and tickets stay the same in three places: the controller's fields, the
 * key-value store and the two labels. A test puts values into the store first, then calls Make,
 * because the controller reads them while the scene is built. Each change is then followed through
 * to the stored number and the label text. The store the controller sees is a counting wrapper
 * around the fixture's own, so a refused change can be told from one that wrote the old value
 * again. Money is in hundredths of a coin, so 50 shows as "0.5".
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "balance/BalanceController.h"
#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

// The limits at which balance and tickets must stop instead of wrapping round.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

/// Counts writes so that a refused change can be shown to write nothing.
class CountingStore final : public platform::KeyValueStore {
 public:
  // Keeps a reference only, so the inner store has to outlive the calls made through this wrapper.
  // Reads pass straight through and are not counted.
  explicit CountingStore(platform::KeyValueStore& inner) : inner_(inner) {}
  int GetInt(std::string_view key, int def) override { return inner_.GetInt(key, def); }
  void SetInt(std::string_view key, int value) override {
    ++writes;
    inner_.SetInt(key, value);
  }
  std::string GetString(std::string_view key, std::string_view def) override {
    return inner_.GetString(key, def);
  }
  void SetString(std::string_view key, std::string_view value) override {
    ++writes;
    inner_.SetString(key, value);
  }
  int writes = 0;

 private:
  platform::KeyValueStore& inner_;
};

class BalanceControllerTest : public ::testing::Test, protected testsupport::SceneFixture {
 protected:
  // The fixture base is constructed before the members, so its store exists when counting wraps
  // it. The wrapper goes into the engine before anything is built, so the controller's writes pass
  // through the counter.
  BalanceControllerTest() : counting(store) { engine.SetStore(&counting); }

  /// Builds the controller with both labels, after the store holds what a test put there.
  BalanceController* Make() {
    Build([&](platform::Scene& s) {
      balanceLabel = s.CreateGameObject("BalanceText")->AddComponent<platform::Text>();
      ticketLabel = s.CreateGameObject("TicketText")->AddComponent<platform::Text>();
      balance = s.CreateGameObject("Balance")->AddComponent<BalanceController>();
      // The labels are connected inside the build callback, since the first text is expected on
      // them as soon as Make returns.
      balance->balanceText = balanceLabel;
      balance->balanceTicketsText = ticketLabel;
    });
    // Reset after the build, so that anything written during start-up does not count towards a
    // test's changes.
    counting.writes = 0;
    return balance;
  }
  // Reads the inner store directly. The odd default is a number no test stores, so a key that was
  // never written fails the comparison instead of passing as 0.
  int Stored(std::string_view key) { return store.GetInt(key, -12345); }

  CountingStore counting;
  BalanceController* balance = nullptr;
  platform::Text* balanceLabel = nullptr;
  platform::Text* ticketLabel = nullptr;
};

// With an empty store the controller falls back to 50 hundredths and 0 tickets.
TEST_F(BalanceControllerTest, FirstStartShowsHalfACoinAndNoTickets) {
  Make();
  EXPECT_EQ(BalanceController::Instance, balance);
  EXPECT_EQ(balance->GetBalance(), 50);
  EXPECT_EQ(balance->GetBalanceTickets(), 0);
  EXPECT_EQ(balanceLabel->text(), "0.5");
  EXPECT_EQ(ticketLabel->text(), "0");
}

TEST_F(BalanceControllerTest, StartsFromTheStoredValues) {
  store.SetInt(keys::Balance.name, 12345);
  store.SetInt(keys::BalanceTickets.name, 3);
  Make();
  EXPECT_EQ(balance->GetBalance(), 12345);
  EXPECT_EQ(balanceLabel->text(), "123.45");
  EXPECT_EQ(ticketLabel->text(), "3");
}

// The money goes 50 + 25 = 75, then 75 - 70 = 5, and the tickets go 0 + 2 = 2, then 1. Store and
// label are checked after each step, with no frame run in between.
TEST_F(BalanceControllerTest, EveryChangeIsStoredAndShownAtOnce) {
  Make();
  balance->Add(25);
  EXPECT_EQ(Stored(keys::Balance.name), 75);
  EXPECT_EQ(balanceLabel->text(), "0.75");
  balance->Subtract(70);
  EXPECT_EQ(Stored(keys::Balance.name), 5);
  EXPECT_EQ(balanceLabel->text(), "0.05");
  balance->AddTicket(2);
  EXPECT_EQ(Stored(keys::BalanceTickets.name), 2);
  EXPECT_EQ(ticketLabel->text(), "2");
  balance->SubtractTicket();
  EXPECT_EQ(Stored(keys::BalanceTickets.name), 1);
  EXPECT_EQ(ticketLabel->text(), "1");
  // Four changes, four writes: a change writes its own key once and leaves the other alone.
  EXPECT_EQ(counting.writes, 4);
}

// The boundary of the check: an amount equal to the balance is affordable.
TEST_F(BalanceControllerTest, SubtractingTheWholeBalanceLeavesZero) {
  Make();
  EXPECT_TRUE(balance->CheckIsHaveMoney(50));
  balance->Subtract(50);
  EXPECT_EQ(balance->GetBalance(), 0);
  EXPECT_EQ(Stored(keys::Balance.name), 0);
  EXPECT_EQ(balanceLabel->text(), "0");
}

TEST_F(BalanceControllerTest, RefusedSubtractChangesWritesAndShowsNothing) {
  Make();
  // A marker text. If the refused call redrew the label, even with the same amount, the marker
  // would be gone.
  balanceLabel->SetText("untouched");
  EXPECT_FALSE(balance->CheckIsHaveMoney(51));
  // 51 is one hundredth more than the 50 at hand. Subtract makes the check itself and does not
  // rely on the caller having asked first.
  balance->Subtract(51);
  EXPECT_EQ(balance->GetBalance(), 50);
  EXPECT_EQ(counting.writes, 0);
  EXPECT_EQ(balanceLabel->text(), "untouched");
}

TEST_F(BalanceControllerTest, SubtractWithoutCheckMayGoNegative) {
  Make();
  // 50 - 80 = -30. This path skips the check, so callers can put the player into debt.
  balance->SubtractWithoutCheck(80);
  EXPECT_EQ(balance->GetBalance(), -30);
  EXPECT_EQ(Stored(keys::Balance.name), -30);
  EXPECT_EQ(balanceLabel->text(), "-0.3");
  EXPECT_FALSE(balance->CheckIsHaveMoney(0)) << "a negative balance affords nothing";
}

TEST_F(BalanceControllerTest, ZeroIsAlwaysAffordable) {
  store.SetInt(keys::Balance.name, 0);
  Make();
  EXPECT_TRUE(balance->CheckIsHaveMoney(0));
  EXPECT_TRUE(balance->CheckIsHaveTickets(0));
  EXPECT_FALSE(balance->CheckIsHaveTickets(1));
}

TEST_F(BalanceControllerTest, NoTicketLeftIsRefusedWithoutWriting) {
  Make();
  ticketLabel->SetText("untouched");
  // At 0 tickets the count must not go to -1, and neither store nor label is touched.
  balance->SubtractTicket();
  EXPECT_EQ(balance->GetBalanceTickets(), 0);
  EXPECT_EQ(counting.writes, 0);
  EXPECT_EQ(ticketLabel->text(), "untouched");
}

TEST_F(BalanceControllerTest, ChangesStopAtThe32BitLimits) {
  struct Case {
    const char* name;
    int startBalance;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*change)(BalanceController&);
    int expected;
  };
  const Case cases[] = {
      {"add past the top", kMax - 10, [](BalanceController& b) { b.Add(100); }, kMax},
      {"add the top to the top", kMax, [](BalanceController& b) { b.Add(kMax); }, kMax},
      {"add a large negative", kMin + 5, [](BalanceController& b) { b.Add(-10); }, kMin},
      {"spend past the bottom", kMin + 5, [](BalanceController& b) { b.SubtractWithoutCheck(10); }, kMin},
      {"spend a negative amount past the top", kMax - 1,
       [](BalanceController& b) { b.SubtractWithoutCheck(-5); }, kMax},
      {"exact sum at the top", kMax - 100, [](BalanceController& b) { b.Add(100); }, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A bare controller outside any scene, with the start value written straight into the field. A
    // change therefore has to work without labels and without the start-up that Make gives.
    BalanceController b;
    b.balance = c.startBalance;
    // For example, kMin + 5 less 10 would pass the bottom by 5 and must give kMin. The row with
    // kMax - 100 plus 100 lands exactly on the limit.
    c.change(b);
    EXPECT_EQ(b.balance, c.expected);
  }
}

TEST_F(BalanceControllerTest, SaturatedBalanceIsStoredAndShown) {
  store.SetInt(keys::Balance.name, kMax - 1);
  Make();
  balance->Add(1000);
  EXPECT_EQ(Stored(keys::Balance.name), kMax);
  EXPECT_EQ(balanceLabel->text(), "2.147484E+07");
  // Testing balance - amount >= 0 would compute kMax + 1 here and overflow, so the two numbers
  // have to be compared without subtracting.
  EXPECT_TRUE(balance->CheckIsHaveMoney(-1)) << "no overflow in the check either";
}

TEST_F(BalanceControllerTest, TicketsStopAtTheTopToo) {
  store.SetInt(keys::BalanceTickets.name, kMax - 1);
  Make();
  balance->AddTicket(5);
  EXPECT_EQ(balance->GetBalanceTickets(), kMax);
  EXPECT_EQ(Stored(keys::BalanceTickets.name), kMax);
}

// Built without Make, so both label pointers stay unset. Changes must still reach the store: 50 +
// 10 = 60 and 0 + 1 = 1.
TEST_F(BalanceControllerTest, MissingLabelsAreSkipped) {
  Build([&](platform::Scene& s) {
    balance = s.CreateGameObject("Balance")->AddComponent<BalanceController>();
  });
  balance->Add(10);
  balance->AddTicket(1);
  EXPECT_EQ(Stored(keys::Balance.name), 60);
  EXPECT_EQ(Stored(keys::BalanceTickets.name), 1);
}

TEST_F(BalanceControllerTest, InstanceIsClearedWhenDestroyed) {
  Make();
  platform::Destroy(balance->gameObject());
  // The step lets the destruction go through before the static pointer is looked at.
  Step();
  EXPECT_EQ(BalanceController::Instance, nullptr);
}

}  // namespace
}  // namespace game
