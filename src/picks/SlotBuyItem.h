#pragma once
// One extra pipe slot the player can buy: its buy button and the pipe cell it opens.

#include "platform/Forward.h"
#include "platform/core/Object.h"

namespace game {

struct SlotBuyItem {
  /// The group holding the buy button; hidden while an earlier slot is still for sale.
  platform::Ref<platform::GameObject> parentObj;
  /// The pipe cell shown once the slot is bought.
  platform::Ref<platform::GameObject> slot;
  platform::Ref<platform::Button> btnBuy;
  /// Bought.
  bool isEnable = false;
};

}  // namespace game
