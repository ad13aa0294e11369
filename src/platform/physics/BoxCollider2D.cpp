/*
 * Keeps one box fixture in step with the size, rebuilding on change.
 */
#include "platform/physics/BoxCollider2D.h"

namespace platform {

void BoxCollider2D::SetSize(Vector2 value) {
  if (value == size_) return;
  size_ = value;
  Refresh();
}

void BoxCollider2D::BuildFixtures() {
  AddBoxFixture(offset(), size_);
}

}  // namespace platform
