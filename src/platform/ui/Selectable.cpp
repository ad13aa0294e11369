/*
 * Combines the pressed flag with the interactable state into a tint for the target graphic and a
 * grey flag for the subtree, both worked out afresh on each ApplyDrawState call.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::GroupsAllowInteraction(*this);
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
}

Graphic* Selectable::ResolveTarget() {
  if (Graphic* g = targetGraphic.Get()) return g;
  if (Graphic* g = gameObject()->GetComponent<Graphic>()) {
    // Remembered, so later calls skip the component lookup.
    targetGraphic = g;
    return g;
  }
  return nullptr;
}

void Selectable::ApplyDrawState(UiDrawState& state) {
  Graphic* target = ResolveTarget();
  Color tint = normalColor;
  if (!IsInteractable()) {
    tint = disabledColor;
    // Set but not cleared here, so grey passed down from above survives.
    if (greyWhenDisabled) state.grey = true;
  } else if (pressed_) {
    tint = pressedColor;
  }
  if (target) target->stateTint = tint;
}

}  // namespace platform
