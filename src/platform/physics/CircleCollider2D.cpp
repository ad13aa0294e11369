/*
 * Keeps one circle fixture in step with the radius, rebuilding when it changes.
 */
#include "platform/physics/CircleCollider2D.h"

namespace platform {

void CircleCollider2D::SetRadius(float value) {
  if (value == radius_) return;
  radius_ = value;
  Refresh();
}

void CircleCollider2D::BuildFixtures() {
  AddCircleFixture(offset(), radius_);
}

}  // namespace platform
