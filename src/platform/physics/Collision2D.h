#pragma once
// What a contact handler is told about the other side of a contact.

#include <array>

#include "platform/core/Math.h"

namespace platform {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

/// One point of a contact, in world space.
struct ContactPoint2D {
  Vector2 point;
  /// Unit normal pointing from the other collider toward this one (up for a ball landing on a floor).
  Vector2 normal;
  /// Negative while the shapes overlap.
  float separation = 0.f;
};

/// The other side of a contact, as seen by the object receiving OnCollisionEnter2D / Exit2D.
struct Collision2D {
  /// The other side's object: its rigidbody's, or the collider's own when it has none.
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  /// The other collider.
  Collider2D* collider = nullptr;
  /// This side's collider.
  Collider2D* otherCollider = nullptr;
  /// The other collider's rigidbody (null for a collider without one).
  Rigidbody2D* rigidbody = nullptr;
  /// This side's rigidbody.
  Rigidbody2D* otherRigidbody = nullptr;
  /// The other side's velocity minus this side's at the first point, just before the impact.
  Vector2 relativeVelocity;
  /// 1 or 2 on enter; 0 on exit.
  int contactCount = 0;
  std::array<ContactPoint2D, 2> contacts{};

  const ContactPoint2D& GetContact(int i) const { return contacts[static_cast<size_t>(i & 1)]; }
};

}  // namespace platform
