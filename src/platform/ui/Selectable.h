#pragma once
// Base of the widgets the player presses: interactable state and its look.

#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiDrawState.h"

namespace platform {

class Selectable : public UiBehaviour {
 public:
  static constexpr Kind kComponentKind = kKindSelectable;
  using ComponentKindOwner = Selectable;
  Selectable() { AddKind(kComponentKind); }
  /// False: ignores the pointer and, with greyWhenDisabled, draws its subtree in grey.
  bool interactable = true;
  /// Tinted by the state colours; the object's own Graphic when not set.
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.80f, 0.80f, 0.80f, 1.f};
  Color disabledColor{0.90f, 0.90f, 0.90f, 1.f};
  bool greyWhenDisabled = true;

  /// interactable, enabled, on a shown object, and no CanvasGroup above says otherwise.
  bool IsInteractable() const;
  /// Held down by the pointer right now.
  bool isPressed() const { return pressed_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  bool HandlesPointer() const override { return true; }
  void OnDisable() override { pressed_ = false; }

  /// The canvas calls this before drawing the object's graphics: sets the target's tint and
  /// the state passed to the subtree.
  virtual void ApplyDrawState(UiDrawState& state);

 protected:
  Graphic* ResolveTarget();
  bool pressed_ = false;
};

}  // namespace platform
