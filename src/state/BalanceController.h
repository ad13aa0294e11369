#pragma once
// The player's money and tickets, kept in the store and shown on screen.

#include "platform/Component.h"

namespace game {

class BalanceController : public platform::Component {
 public:
  static inline BalanceController* Instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  /// Money balance in hundredths.
  int balance = 50;
  int balanceTickets = 0;

  bool CheckIsHaveMoney(int money) const;
  void Subtract(int money);
  void SubtractWithoutCheck(int money);
  void Add(int money);
  int GetBalance() const { return balance; }
  void AddTicket(int count);
  void SubtractTicket();
  bool CheckIsHaveTickets(int val) const;
  int GetBalanceTickets() const { return balanceTickets; }
};

}  // namespace game
