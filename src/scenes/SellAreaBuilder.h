#pragma once
// Scene data of the sell area: the sale point, the gates, the collector with the level and world
// bars and the world-completed panel, and the tap area over the mine.

#include <functional>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Scene;
class Transform;
}  // namespace platform

namespace game {

class ClickerController;
class CollectCoin;
class MoneyMultiplier;
class SellOreToMoney;
class SpawnerController;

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

  /// Sets the scroll back to the mine on every gate and the collector.
  void SetHubMoveUp(const std::function<void()>& moveUp) const;
};

/// Builds the sell area into `scene` (naming the main scene's layers first), with art from the
/// game's atlas. Bars and panels go under `canvasParent`, a screen canvas (null: none).
SellAreaObjects BuildSellArea(platform::Scene& scene, platform::Transform* canvasParent = nullptr);

/// The tap component over the mine: taps reach it wherever the interface does not cover the
/// screen. `warningFullText` is the floating storage-full text (the mine's will do).
ClickerController* BuildTapArea(platform::Scene& scene, const std::vector<SpawnerController*>& spawners,
                                platform::GameObject* warningFullText);

}  // namespace game
