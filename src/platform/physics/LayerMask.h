#pragma once
// Layer masks by name, read from the current engine's physics layers.

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

struct LayerMask {
  /// Bits of the named layers; unknown names add nothing. 0 without a running engine.
  static int GetMask(std::initializer_list<std::string_view> layerNames);
  /// Index of a named layer, or -1.
  static int NameToLayer(std::string_view layerName);
  /// Name of a layer, or "" when it has none.
  static std::string LayerToName(int layer);
};

}  // namespace platform
