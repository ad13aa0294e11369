/*
 * Keeps the coins and tickets in memory and mirrors them to the store and the labels. Awake loads
 * both when a store exists and otherwise leaves the starting values. After that a change updates
 * the field first, then writes it, then redraws its label, since both later steps read the field.
 */
#include "balance/BalanceController.h"

#include "base/GameStore.h"
#include "base/StoredKeys.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>

#include "base/MoneyText.h"
#include "platform/Engine.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

// Sums past the 32-bit range stick at its ends: a long idle run must not flip a rich player
// into debt.
int Saturate(int64_t value) {
  // The bounds are 64-bit so the comparison happens before narrowing: 2147483600 + 100 gives
  // 2147483700, which comes back as 2147483647.
  constexpr int64_t lo = std::numeric_limits<int>::min();
  constexpr int64_t hi = std::numeric_limits<int>::max();
  return static_cast<int>(value < lo ? lo : (value > hi ? hi : value));
}

}  // namespace

void BalanceController::Awake() {
  Instance = this;
  // Read here rather than at the first frame: other components may pay in or spend before then.
  if (platform::KeyValueStore* store = Store()) {
    balance = ReadInt(store, keys::Balance);
    balanceTickets = ReadInt(store, keys::BalanceTickets);
  }
  UpdateUIBalance();
  UpdateUIBalanceTickets();
}

void BalanceController::OnDestroy() {
  // A newer controller may have taken over Instance; destroying the older one must not clear it.
  if (Instance == this) Instance = nullptr;
}

bool BalanceController::CheckIsHaveMoney(int money) const {
  // Widened first, because a deep debt minus a price could overflow an int. A balance of 50 covers
  // 50 but not 51.
  return int64_t{balance} - money >= 0;
}

void BalanceController::Subtract(int money) {
  if (!CheckIsHaveMoney(money)) return;
  balance = Saturate(int64_t{balance} - money);
  StoreBalance();
  UpdateUIBalance();
}

void BalanceController::SubtractWithoutCheck(int money) {
  // 50 less 80 leaves -30, and then even a price of 0 fails CheckIsHaveMoney.
  balance = Saturate(int64_t{balance} - money);
  StoreBalance();
  UpdateUIBalance();
}

void BalanceController::Add(int money) {
  balance = Saturate(int64_t{balance} + money);
  StoreBalance();
  UpdateUIBalance();
}

void BalanceController::AddTicket(int count) {
  balanceTickets = Saturate(int64_t{balanceTickets} + count);
  StoreTickets();
  UpdateUIBalanceTickets();
}

void BalanceController::SubtractTicket() {
  if (!CheckIsHaveTickets(1)) return;
  // Needs no Saturate: the check guarantees at least one ticket.
  balanceTickets -= 1;
  StoreTickets();
  UpdateUIBalanceTickets();
}

bool BalanceController::CheckIsHaveTickets(int val) const {
  return int64_t{balanceTickets} - val >= 0;
}

void BalanceController::UpdateUIBalance() {
  if (platform::Text* label = balanceText.Get()) label->SetText(MoneyToK(balance));
}

void BalanceController::UpdateUIBalanceTickets() {
  if (platform::Text* label = balanceTicketsText.Get()) label->SetText(fmt::format("{0}", balanceTickets));
}

void BalanceController::StoreBalance() {
  WriteInt(keys::Balance, balance);
}

void BalanceController::StoreTickets() {
  WriteInt(keys::BalanceTickets, balanceTickets);
}

}  // namespace game
