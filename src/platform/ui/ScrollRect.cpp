/*
 * Moves a content rectangle within a viewport by dragging, by normalized position and by gliding.
 * These moves go through MoveContent, which drops the disabled axes and lets Clamp pull the
 * content back to the edges; Clamp also runs on canvas layout. A drag records where pointer and
 * content started, and OnDrag places the content relative to that. Meanwhile LateUpdate measures
 * the content's speed, which drives the glide once OnEndDrag clears dragging_.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/PointerEvent.h"

namespace platform {

namespace {

// How far the content must move along one axis to sit inside the viewport.
float AxisOffset(float cMin, float cMax, float vMin, float vMax, bool alignMax) {
  // Content that fits is pinned to one edge, the maximum one if alignMax. Larger content is moved
  // only to close a gap: from -30 to 370 in a view from -50 to 50, the gap at the low end gives
  // -20.
  if (cMax - cMin <= vMax - vMin) return alignMax ? vMax - cMax : vMin - cMin;
  if (cMin > vMin) return vMin - cMin;
  if (cMax < vMax) return vMax - cMax;
  return 0.f;
}

}  // namespace

RectTransform* ScrollRect::View() {
  if (RectTransform* v = viewport.Get()) return v;
  return gameObject()->GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(Rect& c, Rect& v) {
  RectTransform* ct = content.Get();
  RectTransform* vt = View();
  if (!ct || !vt) return false;
  ct->SyncChain();
  Rect r = ct->rect();
  Vector3 p = ct->transform()->localPosition;
  // rect() is relative to the content's pivot; adding localPosition brings it into the parent's
  // space, where it can be compared with the viewport.
  c = {p.x + r.x, p.y + r.y, r.width, r.height};
  v = vt->rect();
  return true;
}

void ScrollRect::MoveContent(Vector2 delta) {
  RectTransform* ct = content.Get();
  if (!ct) return;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  if (delta == Vector2{}) return;
  ct->SetAnchoredPosition(ct->anchoredPosition() + delta);
  Clamp();
}

void ScrollRect::Clamp() {
  Rect c, v;
  if (!Bounds(c, v)) return;
  Vector2 off{horizontal ? AxisOffset(c.xMin(), c.xMax(), v.xMin(), v.xMax(), false) : 0.f,
              vertical ? AxisOffset(c.yMin(), c.yMax(), v.yMin(), v.yMax(), true) : 0.f};
  // Reaching an edge ends the glide on that axis only.
  if (off.x != 0.f) velocity_.x = 0;
  if (off.y != 0.f) velocity_.y = 0;
  if (off != Vector2{}) content->SetAnchoredPosition(content->anchoredPosition() + off);
}

Vector2 ScrollRect::normalizedPosition() {
  Rect c, v;
  if (!Bounds(c, v)) return {};
  auto axis = [](float cMin, float cSize, float vMin, float vSize) {
    float range = cSize - vSize;
    // Content 300 wide in a view of 100 has a range of 200, so a left edge 100 below the view's
    // gives 0.5. Without a range the result is 0.
    return range > 0 ? Mathf::Clamp01((vMin - cMin) / range) : 0.f;
  };
  return {axis(c.xMin(), c.width, v.xMin(), v.width), axis(c.yMin(), c.height, v.yMin(), v.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
  Rect c, v;
  if (!Bounds(c, v)) return;
  Vector2 want{v.xMin() - Mathf::Clamp01(n.x) * std::max(0.f, c.width - v.width),
               v.yMin() - Mathf::Clamp01(n.y) * std::max(0.f, c.height - v.height)};
  MoveContent({want.x - c.xMin(), want.y - c.yMin()});
  // Raised even if nothing moved, unlike in OnDrag, which compares positions first.
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnPointerDown(PointerEventData&) {
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* ct = content.Get();
  RectTransform* vt = View();
  if (!ct || !vt) return;
  // From where the finger went down, so the content stays under it past the drag threshold.
  Vector2 local;
  if (!RectTransform::ScreenPointToLocalPointInRectangle(*vt, e.pressPosition, local)) return;
  dragging_ = true;
  velocity_ = {};
  pointerStart_ = local;
  contentStart_ = lastContent_ = ct->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* ct = content.Get();
  RectTransform* vt = View();
  if (!dragging_ || !ct || !vt) return;
  Vector2 local;
  if (!RectTransform::ScreenPointToLocalPointInRectangle(*vt, e.position, local)) return;
  // Measured from the start of the drag, not the last event, so content held at an edge stays
  // there until the pointer returns to the matching point.
  Vector2 want = contentStart_ + (local - pointerStart_);
  Vector2 before = ct->anchoredPosition();
  MoveContent(want - before);
  if (ct->anchoredPosition() != before) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* ct = content.Get();
  Engine* engine = Engine::Current();
  if (!ct || !engine) return;
  float dt = engine->time.unscaledDeltaTime;
  if (dt <= 0.f) return;
  Vector2 now = ct->anchoredPosition();
  if (dragging_) {
    // Smoothed speed of the finger, for the glide after release.
    Vector2 v = (now - lastContent_) / dt;
    // Each frame closes part of the gap to the new speed, 20% at dt = 0.02. The cap of 1 prevents
    // overshoot on long frames, and a resting finger lets the speed fade before release.
    velocity_ = velocity_ + (v - velocity_) * std::min(1.f, dt * 10.f);
  } else if (inertia && velocity_.SqrMagnitude() > 1.f) {
    // The power makes the decay independent of frame rate: two steps of 0.5 s slow it as much as
    // one of 1 s.
    velocity_ *= std::pow(decelerationRate, dt);
    MoveContent(velocity_ * dt);
    onValueChanged.Invoke(normalizedPosition());
    if (velocity_.SqrMagnitude() < 1.f) velocity_ = {};
  } else {
    velocity_ = {};
  }
  lastContent_ = ct->anchoredPosition();
}

}  // namespace platform
