#pragma once
// Scene data of the economy: the ore spawner with its body template and sprites, the dirt effect
// pool, the storage with its trigger and labels, the sell machine, and the main scene's layers.

#include "base/PhysicsLayers.h"
#include "platform/Forward.h"
#include "platform/scene/Template.h"

namespace game {

class PoolObjectText;
class ResourceStorage;
class SellMachine;
class SpawnerOres;

/// What the main scene wires to other subsystems.
struct EconomyObjects {
  SpawnerOres* spawner = nullptr;
  PoolObjectText* dirtPool = nullptr;
  ResourceStorage* storage = nullptr;
  SellMachine* sellMachine = nullptr;
  /// The object the machine slides on; move it to place the machine.
  platform::GameObject* sellMachineRail = nullptr;
  /// Labels, made only when a canvas parent is given.
  platform::Text* sellMachineCounterText = nullptr;
  platform::Text* warningFullText = nullptr;
};

/// The sell button left of the merge board, showing the storage's fill.
struct SellButtonParts {
  platform::Button* button = nullptr;
  /// "12/30" (the storage's count and capacity).
  platform::Text* capacityText = nullptr;
};

/// The body every ore and money piece is made from: rigidbody and circle collider on the root,
/// the picture on a child.
platform::Template OreBodyTemplate();
/// The puff where a pick hits the ground, for the first world or a later one.
platform::Template DirtEffectTemplate(bool laterWorld);

/// Builds the economy into `scene` (setting up the layers first), with sprites from the game's
/// atlas (platform::Assets). Labels go under `canvasParent`, a transform in a screen canvas
/// (null: no labels).
EconomyObjects BuildEconomy(platform::Scene& scene, platform::Transform* canvasParent = nullptr);

/// Builds the sell button on `bottomPanel` (the mine view's bottom panel) and gives `storage` its
/// count label.
SellButtonParts BuildSellButton(platform::Scene& scene, platform::Transform* bottomPanel, ResourceStorage* storage);

}  // namespace game
