/*
 * Gives graphics their RectTransform, a default hit test, and the placement and colour they draw
 * with.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Affine2D.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Graphic::Awake() {
  rectTransform();
}

RectTransform* Graphic::rectTransform() {
  return CachedRectTransform(*this, rect_);
}

bool Graphic::Raycast(const RaycastPoint& point) {
  return point.rect.Contains(point.local);
}

// Only the origin goes through Map; the axes are directions, so they take the state's scale but
// not its offset.
Graphic::Frame Graphic::DrawFrame(const UiDrawState& st) {
  Affine2D m = Affine2D::Of(*transform());
  Vector2 mo = st.Map({m.tx, m.ty});
  return {mo, Vector2{m.a, m.b} * st.scale, Vector2{m.c, m.d} * st.scale};
}

Color Graphic::DrawColor(const UiDrawState& st) const {
  Color c = color * stateTint;
  c.a *= st.alpha;
  return c;
}

}  // namespace platform
