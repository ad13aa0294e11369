#pragma once
// A scroll view: the player drags a content rectangle inside a viewport.

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBehaviour.h"

namespace platform {

/// The content must be a child of the viewport, unscaled and unturned; give the viewport a
/// RectMask2D to clip it. The content never leaves the viewport's edges (when shorter than
/// the viewport it sits at its top-left), and after a flick it glides on, slowing down, in
/// real time (panels that stop the game still scroll).
class ScrollRect : public UiBehaviour {
 public:
  Ref<RectTransform> content;
  /// The object's own rectangle when empty.
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  /// Fraction of the speed kept after one second of gliding.
  float decelerationRate = 0.135f;
  /// Called with the new normalized position when the content moves.
  Event<Vector2> onValueChanged;

  /// 0 at the left / bottom end of the scroll range, 1 at the right / top end.
  Vector2 normalizedPosition();
  void SetNormalizedPosition(Vector2 n);
  /// Canvas units per second.
  Vector2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }

  bool HandlesPointer() const override { return true; }
  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void LateUpdate() override;
  void OnCanvasLayout() override { Clamp(); }

 private:
  RectTransform* View();
  /// Content and viewport rectangles in the viewport's space.
  bool Bounds(Rect& contentRect, Rect& viewRect);
  /// Moves the content by `delta` (on the enabled axes), kept inside; false on an axis it hit.
  void MoveContent(Vector2 delta);
  void Clamp();

  bool dragging_ = false;
  Vector2 pointerStart_{}, contentStart_{}, lastContent_{};
  Vector2 velocity_{};
};

}  // namespace platform
