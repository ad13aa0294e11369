/*
 * Refreshes the physics filters of the spawner's active direct children; call it after bodies are
 * shown and given their layer.
 */
#include "economy/PooledBodyFilters.h"

#include "economy/SpawnerOres.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace game {

void RefreshPooledBodyFilters(SpawnerOres& spawner) {
  platform::PhysicsWorld& physics = platform::Engine::Get().physics;
  for (platform::Transform* child : spawner.transform()->children()) {
    if (child->gameObject->activeSelf()) physics.RefreshFilters(child->gameObject);
  }
}

}  // namespace game
