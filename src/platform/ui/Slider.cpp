/*
 * Keeps a value within a range and shows it through the anchors of a fill and a handle. A pointer
 * position becomes a 0..1 fraction of the area these move in, and SetNormalizedValue maps it to
 * the range. SetValue then clamps it and, only if the value differs, updates the visuals and
 * raises onValueChanged. The canvas layout pass calls UpdateVisuals again.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/PointerEvent.h"

namespace platform {

float Slider::Clamp(float v) const {
  // The limits may be given in reverse: with minValue 10 and maxValue 0, a value of 8 is kept and
  // normalizes to 0.2.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  float next = Clamp(v);
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero, so it reads as 0.
  if (std::fabs(maxValue - minValue) < 1e-9f) return 0.f;
  return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) {
  SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(n));
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = vertical ? 1 : 0;
  auto setAxis = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  if (RectTransform* fill = fillRect.Get()) {
    // Reversed, the fill grows from the far end: a normalized value of 0.3 spans 0.7 to 1.
    setAxis(fill->anchorMin, reversed ? 1.f - n : 0.f);
    setAxis(fill->anchorMax, reversed ? 1.f : n);
    fill->Sync();
  }
  if (RectTransform* handle = handleRect.Get()) {
    float at = reversed ? 1.f - n : n;
    setAxis(handle->anchorMin, at);
    setAxis(handle->anchorMax, at);
    handle->Sync();
  }
}

void Slider::SetFromPointer(Vector2 screen) {
  // The area the handle (else the fill) moves in; the slider's own rectangle without either.
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.Get()) area = h->parentRect();
  if (!area)
    if (RectTransform* f = fillRect.Get()) area = f->parentRect();
  if (!area) area = gameObject()->GetComponent<RectTransform>();
  if (!area) return;
  Vector2 local;
  if (!RectTransform::ScreenPointToLocalPointInRectangle(*area, screen, local)) return;
  Rect r = area->rect();
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  // r.x is the area's left edge relative to its pivot: at width 200 and pivot 0.5, local.x = 50
  // gives (50 + 100) / 200 = 0.75, or 0.25 when reversed.
  float t = vertical ? (r.height > 0 ? (local.y - r.y) / r.height : 0.f)
                     : (r.width > 0 ? (local.x - r.x) / r.width : 0.f);
  t = Mathf::Clamp01(t);
  SetNormalizedValue(reversed ? 1.f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace platform
