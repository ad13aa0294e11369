#pragma once
// Surface of a collider: how it slides and how it bounces.

namespace platform {

/// Box2D mixes two surfaces as sqrt(frictionA * frictionB) and max(bouncinessA, bouncinessB).
struct PhysicsMaterial2D {
  float friction = 0.4f;
  /// Restitution in [0, 1]; impacts slower than 1 unit/s do not bounce.
  float bounciness = 0.f;
};

}  // namespace platform
