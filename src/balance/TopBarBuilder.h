#pragma once
// The top bar over the mine: the coin balance, the tickets and the settings gear, with the
// balance component that keeps and shows them.

#include "platform/Forward.h"

namespace game {

class BalanceController;

struct TopBarParts {
  /// The bar itself.
  platform::GameObject* root = nullptr;
  BalanceController* balance = nullptr;
  platform::Text* balanceText = nullptr;
  platform::Text* ticketsText = nullptr;
  /// Where prize coins fly to.
  platform::GameObject* coinIcon = nullptr;
  /// The balance's panel.
  platform::GameObject* coins = nullptr;
  /// The gear that opens the settings.
  platform::Button* settings = nullptr;
};

/// Builds the bar at the top of `canvas`, then the balance (its own object) showing itself there.
TopBarParts BuildTopBar(platform::Scene& scene, platform::Transform* canvas);

}  // namespace game
