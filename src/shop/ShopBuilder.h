#pragma once
// Scene data of the shop on the bottom panel: a cell for each upgrade and the buy-pick button in
// the row under the board, the pick-level upgrade right of the board.

#include <vector>

#include "platform/Forward.h"

namespace game {

class ShopController;
class ShopItem;
class SpawnerController;

/// What the main scene wires to other parts.
struct ShopParts {
  ShopController* shop = nullptr;
  /// The row under the board (the ShopController sits on it).
  platform::GameObject* row = nullptr;
  /// The upgrade cells in the order of ShopUpgrades() (buttons named as their rows: "Capacity"...).
  std::vector<ShopItem*> cells;
  /// The buy-pick button ("Buy Pick"; the tutorial points at it).
  platform::Button* buyPick = nullptr;
  /// The pick-level upgrade ("Upgrade Pick").
  platform::Button* upgradePick = nullptr;
};

/// Builds the shop under `bottomPanel` (anchored to the canvas' bottom edge, as the main scene's
/// is) and binds its buttons; `spawners` are told about speed upgrades.
ShopParts BuildShop(platform::Scene& scene, platform::Transform* bottomPanel,
                    const std::vector<SpawnerController*>& spawners);

}  // namespace game
