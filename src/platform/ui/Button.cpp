#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

void Button::ApplyDrawState(UiDrawState& state) {
  Selectable::ApplyDrawState(state);
  if (pressed_ && IsInteractable() && pressedScale != 1.f) {
    // About the centre, so a button with a corner pivot still shrinks in place.
    Vector3 c[4];
    if (auto* rt = gameObject()->GetComponent<RectTransform>()) {
      rt->GetWorldCorners(c);
    } else {
      c[0] = c[2] = transform()->position();
    }
    Vector3 centre = (c[0] + c[2]) * 0.5f;
    state.AddScale({centre.x, centre.y}, pressedScale);
  }
}

}  // namespace platform
