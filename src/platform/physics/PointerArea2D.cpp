/*
 * Keeps one shared list of the pointer areas that exist and tests a world point against an area's
 * rectangle.
 */
#include "platform/physics/PointerArea2D.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace platform {

namespace {
std::vector<PointerArea2D*>& Registry() {
  static std::vector<PointerArea2D*> areas;
  return areas;
}
}  // namespace

PointerArea2D::PointerArea2D() {
  registryIndex_ = Registry().size();
  Registry().push_back(this);
}

PointerArea2D::~PointerArea2D() {
  auto& r = Registry();
  // The last entry fills the gap and must learn its new index, or its own removal would later hit
  // the wrong slot.
  r[registryIndex_] = r.back();
  r[registryIndex_]->registryIndex_ = registryIndex_;
  r.pop_back();
}

const std::vector<PointerArea2D*>& PointerArea2D::All() {
  return Registry();
}

bool PointerArea2D::Contains(Vector2 worldPoint) const {
  Vector3 local = transform()->InverseTransformPoint({worldPoint.x, worldPoint.y, 0});
  // Edges count as inside: with size 1 and offset 0, a local x of 0.5 still hits.
  return std::fabs(local.x - offset.x) <= size.x * 0.5f && std::fabs(local.y - offset.y) <= size.y * 0.5f;
}

}  // namespace platform
