/*
 * Answers whether the player's money or tickets cover a price and offers the live component
 * through Instance.
 */
#include "state/BalanceController.h"

namespace game {

void BalanceController::Awake() { Instance = this; }

void BalanceController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// Having exactly the price is enough: 50 against 50 leaves 0 and passes, 51 leaves -1 and fails.
bool BalanceController::CheckIsHaveMoney(int money) const { return balance - money >= 0; }
void BalanceController::Subtract(int) {}
void BalanceController::SubtractWithoutCheck(int) {}
void BalanceController::Add(int) {}
void BalanceController::AddTicket(int) {}
void BalanceController::SubtractTicket() {}
bool BalanceController::CheckIsHaveTickets(int val) const { return balanceTickets - val >= 0; }

}  // namespace game
