#pragma once
// The player's money and tickets, kept in the store and shown on screen.

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

/// Money in hundredths (50 shows as 0.5) and the ticket count. Every change is written to the
/// store at once. Both saturate at the 32-bit limits instead of wrapping.
class BalanceController : public platform::Component {
 public:
  static inline BalanceController* Instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // Scene data; a missing label is skipped.
  platform::Ref<platform::Text> balanceText;
  platform::Ref<platform::Text> balanceTicketsText;

  /// Money balance in hundredths.
  int balance = 50;
  int balanceTickets = 0;

  bool CheckIsHaveMoney(int money) const;
  /// Spends `money` only when the balance covers it; otherwise changes and writes nothing.
  void Subtract(int money);
  /// Spends even into a negative balance (the caller has checked).
  void SubtractWithoutCheck(int money);
  void Add(int money);
  int GetBalance() const { return balance; }
  void AddTicket(int count);
  /// Takes one ticket when there is one; otherwise does nothing.
  void SubtractTicket();
  bool CheckIsHaveTickets(int val) const;
  int GetBalanceTickets() const { return balanceTickets; }

  void UpdateUIBalance();
  void UpdateUIBalanceTickets();

 private:
  void StoreBalance();
  void StoreTickets();
};

}  // namespace game
