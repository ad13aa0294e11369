#pragma once
// One upgrade cell of the shop row: its labels, its button and the three faces of its price.

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

/// Scene data only; ShopController reads and writes it.
class ShopItem : public platform::Component {
 public:
  platform::Ref<platform::Text> levelText;
  /// The price, or "Max".
  platform::Ref<platform::Text> priceText;
  platform::Ref<platform::Button> btnBuy;
  /// Price block (coin and price), shown when paying with money.
  platform::Ref<platform::GameObject> panelBuy;
  /// Rewarded-advertisement block.
  platform::Ref<platform::GameObject> panelReward;
  /// Ticket block.
  platform::Ref<platform::GameObject> panelTicket;
  /// Current level of the cell's category.
  int level = 0;
};

}  // namespace game
