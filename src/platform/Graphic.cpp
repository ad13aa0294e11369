/*
 * Gives a graphic its rectangle, hit test, drawing axes and final colour. The rectangle is found
 * or added on first use and cached, so the methods work in any order once there is an object.
 */
#include "platform/Graphic.h"

#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace platform {

void Graphic::Awake() { rectTransform(); }

RectTransform* Graphic::rectTransform() {
  if (RectTransform* r = rect_.Get()) return r;
  if (!gameObject()) return nullptr;
  RectTransform* r = gameObject()->GetComponent<RectTransform>();
  if (!r) r = gameObject()->AddComponent<RectTransform>();
  rect_ = r;
  return r;
}

bool Graphic::Raycast(Vector2 worldPoint) {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  // Testing in local space makes the hit follow the object's rotation and scale.
  Vector3 local = transform()->InverseTransformPoint({worldPoint.x, worldPoint.y, 0});
  return rt->rect().Contains({local.x, local.y});
}

Graphic::Frame Graphic::DrawFrame(const UiDrawState& st) {
  const Transform& t = *transform();
  Vector2 o = t.TransformPoint({0, 0, 0});
  Vector2 x = t.TransformPoint({1, 0, 0});
  Vector2 y = t.TransformPoint({0, 1, 0});
  Vector2 mo = st.Map(o);
  // Axes are differences from the mapped origin: origin (100, 50) and x point (102, 50) give (2,
  // 0).
  return {mo, st.Map(x) - mo, st.Map(y) - mo};
}

Color Graphic::DrawColor(const UiDrawState& st) const {
  Color c = color * stateTint;
  c.a *= st.alpha;
  return c;
}

}  // namespace platform
