#pragma once
// Fades, disables or hides from the pointer a whole subtree of interface elements.

#include "platform/core/Component.h"

namespace platform {

class CanvasGroup : public Component {
 public:
  static constexpr Kind kComponentKind = kKindCanvasGroup;
  using ComponentKindOwner = CanvasGroup;
  CanvasGroup() { AddKind(kComponentKind); }
  /// Multiplies the alpha of every graphic below (0 skips drawing them).
  float alpha = 1.f;
  /// False makes every button and slider below non-interactable (and greyed).
  bool interactable = true;
  /// False lets the pointer pass through every graphic below.
  bool blocksRaycasts = true;

  /// False when an enabled group on the object or above it is not interactable.
  static bool GroupsAllowInteraction(const Component& c);
};

}  // namespace platform
