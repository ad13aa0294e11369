#pragma once
// A polygon collider from one outline, convex or not.

#include <vector>

#include "platform/physics/Collider2D.h"

namespace platform {

/// The outline (either winding, no self-crossings) is split into convex pieces of at most 8
/// corners, one fixture each; all of them are this one collider.
class PolygonCollider2D : public Collider2D {
 public:
  /// Corners in the object's local space, before offset().
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> value);
  /// Convex pieces the outline was split into (empty for a degenerate outline).
  const std::vector<std::vector<Vector2>>& pieces() const { return pieces_; }

 protected:
  void BuildFixtures() override;

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  std::vector<std::vector<Vector2>> pieces_{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
};

}  // namespace platform
