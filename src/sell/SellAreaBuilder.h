#pragma once
// Scene data of the sell area: the sale point, the gates, the collector with the level and world
// bars and the world-completed panel.

#include <functional>
#include <vector>

#include "platform/Forward.h"

namespace game {

class CollectCoin;
class MoneyMultiplier;
class SellOreToMoney;

/// What the main scene wires to other parts.
struct SellAreaObjects {
  platform::GameObject* root = nullptr;
  SellOreToMoney* salePoint = nullptr;
  /// Every gate, top to bottom.
  std::vector<MoneyMultiplier*> gates;
  CollectCoin* collector = nullptr;
  /// The level and world bars: the hub's panelLevelProgress (shown only in the sell view).
  /// Null without a canvas.
  platform::GameObject* levelPanel = nullptr;
  /// The world-completed panel (hidden) and its button that goes on to the next world.
  platform::GameObject* worldCompletedPanel = nullptr;
  platform::Button* worldCompletedContinue = nullptr;
  /// The panel's box (the round bonus adds its line to it).
  platform::GameObject* worldCompletedBox = nullptr;

};

/// Builds the sell area into `scene` (naming the main scene's layers first), with art from the
/// game's atlas. Bars and panels go under `canvasParent`, a screen canvas (null: none).
SellAreaObjects BuildSellArea(platform::Scene& scene, platform::Transform* canvasParent = nullptr);

}  // namespace game
