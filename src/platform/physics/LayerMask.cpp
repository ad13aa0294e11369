/*
 * Looks layers up by name or number in whatever world is current at the time of the call; without
 * one, each lookup gives its empty answer.
 */
#include "platform/physics/LayerMask.h"

#include "platform/physics/PhysicsWorld.h"

namespace platform {

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w) return 0;
  int mask = 0;
  for (std::string_view name : layerNames)
    if (int layer = w->NameToLayer(name); layer >= 0) mask |= 1 << layer;
  return mask;
}

int LayerMask::NameToLayer(std::string_view layerName) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->NameToLayer(layerName) : -1;
}

std::string LayerMask::LayerToName(int layer) {
  PhysicsWorld* w = PhysicsWorld::Current();
  // Copied, so the result does not depend on the world's storage.
  return w ? std::string(w->LayerToName(layer)) : std::string();
}

}  // namespace platform
