/*
 * Splits an outline into convex pieces when it is set, and turns the stored pieces into fixtures
 * when they are built.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/ConvexDecomposition.h"

namespace platform {

void PolygonCollider2D::SetPoints(std::vector<Vector2> value) {
  points_ = std::move(value);
  pieces_ = DecomposeConvex(points_, 8);
  if (pieces_.empty())
    LogWarning("PolygonCollider2D on '{}': outline of {} points encloses no area; it will not collide",
               gameObject() ? gameObject()->name : std::string("?"), points_.size());
  Refresh();
}

void PolygonCollider2D::BuildFixtures() {
  std::vector<Vector2> shifted;
  for (const auto& piece : pieces_) {
    shifted.clear();
    // The offset goes into a copy, so pieces_ stays unshifted and a rebuild never adds it twice.
    for (Vector2 p : piece) shifted.push_back(p + offset());
    AddPolygonFixture(shifted);
  }
}

}  // namespace platform
