/*
 * Takes the world point into the object's local space, so the rectangle turns and scales with the
 * object; its edges count as inside.
 */
#include "platform/physics/PointerArea2D.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace platform {

PointerArea2D::PointerArea2D() : Registered(this) {}

bool PointerArea2D::Contains(Vector2 worldPoint) const {
  Vector3 local = transform()->InverseTransformPoint({worldPoint.x, worldPoint.y, 0});
  return std::fabs(local.x - offset.x) <= size.x * 0.5f && std::fabs(local.y - offset.y) <= size.y * 0.5f;
}

}  // namespace platform
