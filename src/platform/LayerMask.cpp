/*
 * Translates between layer names and bits through the current engine's physics; with no engine the
 * results are 0, -1 and an empty string.
 */
#include "platform/LayerMask.h"

#include "platform/Engine.h"

namespace platform {

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
  Engine* e = Engine::Current();
  if (!e) return 0;
  int mask = 0;
  // Layers 0 and 3 give 1 | 8 = 9; unknown names add nothing.
  for (std::string_view name : layerNames)
    if (int layer = e->physics.NameToLayer(name); layer >= 0) mask |= 1 << layer;
  return mask;
}

int LayerMask::NameToLayer(std::string_view layerName) {
  Engine* e = Engine::Current();
  return e ? e->physics.NameToLayer(layerName) : -1;
}

std::string LayerMask::LayerToName(int layer) {
  Engine* e = Engine::Current();
  return e ? std::string(e->physics.LayerToName(layer)) : std::string();
}

}  // namespace platform
