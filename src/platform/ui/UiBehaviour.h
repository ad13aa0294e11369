#pragma once
// Base of interface components that take part in the canvas' layout pass or pointer routing.

#include "platform/core/Component.h"

namespace platform {

class UiBehaviour : public Component {
 public:
  static constexpr Kind kComponentKind = kKindUiBehaviour;
  using ComponentKindOwner = UiBehaviour;
  UiBehaviour() { AddKind(kComponentKind); }
  /// Called by the canvas' layout pass, parents before children, before this object's children
  /// are placed (layout groups place them here; sliders size their fill).
  virtual void OnCanvasLayout() {}
  /// Whether drags go to this component; a button takes presses but lets drags pass to the
  /// nearest ancestor that takes them (a scroll view, a board).
  virtual bool HandlesDrag() const { return HandlesPointer(); }
};

}  // namespace platform
