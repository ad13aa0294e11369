#pragma once
// Splits a polygon outline into convex pieces small enough for Box2D.

#include <vector>

#include "platform/core/Math.h"

namespace platform {

/// Splits a simple polygon (either winding, no self-crossings) into convex pieces of at most
/// `maxVertices` corners, each counter-clockwise: ear clipping, then merging neighbours while the
/// union stays convex. Duplicate and collinear corners are dropped first. Empty when the outline
/// encloses no area.
std::vector<std::vector<Vector2>> DecomposeConvex(const std::vector<Vector2>& outline, int maxVertices = 8);

/// Twice the signed area (positive for counter-clockwise).
float SignedArea2(const std::vector<Vector2>& polygon);

}  // namespace platform
