#pragma once
// Per-child settings read by layout groups.

#include "platform/core/Component.h"

namespace platform {

class LayoutElement : public Component {
 public:
  /// The parent's layout group leaves this child where it is.
  bool ignoreLayout = false;
  /// Size the group gives this child when it controls child sizes; negative: the child's own size.
  float preferredWidth = -1.f;
  float preferredHeight = -1.f;
};

}  // namespace platform
