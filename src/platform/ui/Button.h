#pragma once
// A pressable button: a press and a release on it, without dragging away, is a click.

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Button : public Selectable {
 public:
  /// Called on every click while interactable.
  Event<> onClick;
  /// Drawn scale while held (the layout and hit area stay as they are).
  float pressedScale = 0.94f;

  void OnPointerClick(PointerEventData& e) override;
  /// Drags pass to the nearest ancestor that takes them.
  bool HandlesDrag() const override { return false; }
  void ApplyDrawState(UiDrawState& state) override;
};

}  // namespace platform
