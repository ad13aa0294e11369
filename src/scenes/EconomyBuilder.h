#pragma once
// Scene data of the economy: the ore spawner with its body template and sprites, the dirt effect
// pool, the storage with its trigger and labels, the sell machine, and the main scene's layers.

#include "platform/scene/Template.h"

namespace platform {
class GameObject;
class Scene;
class Text;
class Transform;
}  // namespace platform

namespace game {

class PoolObjectText;
class ResourceStorage;
class SellMachine;
class SpawnerOres;

/// Layer indices of the main scene (see EconomyLayout.h for what meets what).
struct MainPhysicsLayers {
  int ore = -1;
  int orePhysics = -1;
  int money = -1;
  int pick = -1;
  int mineTiles = -1;
  int oreSensor = -1;
  int moneySensor = -1;
};

/// Names the main scene's layers on the current engine and sets their collision matrix. Safe
/// to call again (names keep their layers). Needed before anything looks a layer up by name.
MainPhysicsLayers SetupMainPhysicsLayers();

/// What the main scene wires to other subsystems.
struct EconomyObjects {
  SpawnerOres* spawner = nullptr;
  PoolObjectText* dirtPool = nullptr;
  ResourceStorage* storage = nullptr;
  SellMachine* sellMachine = nullptr;
  /// The object the machine slides on; move it to place the machine.
  platform::GameObject* sellMachineRail = nullptr;
  /// Labels, made only when a canvas parent is given. The capacity label belongs on the sell
  /// button: re-parent it there.
  platform::Text* capacityText = nullptr;
  platform::Text* sellMachineCounterText = nullptr;
  platform::Text* warningFullText = nullptr;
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

}  // namespace game
