#pragma once
// Base of every 2D collider: the fixtures of one component on a Box2D body.

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsMaterial2D.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace platform {

class PhysicsWorld;
class Rigidbody2D;

/// An axis-aligned box in world space.
struct Bounds2D {
  Vector2 center;
  Vector2 size;
  Vector2 min() const { return center - size * 0.5f; }
  Vector2 max() const { return center + size * 0.5f; }
  Vector2 extents() const { return size * 0.5f; }
  bool Contains(Vector2 p) const {
    Vector2 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
  }
};

/// A collider puts its fixtures on the body of the nearest Rigidbody2D on its object or a parent;
/// without one it gets a static body of its own at its object. Fixtures exist while the collider
/// is enabled on an active object (created in OnEnable, removed in OnDisable), so hidden objects
/// do not collide. Sizes are in the object's local space and follow its lossy scale.
///
/// Contacts (delivered after the physics step to every enabled component of the collider's object,
/// and of its rigidbody's object when that is another one):
///  - OnCollisionEnter2D once when two bodies start touching, however many fixture pairs touch
///    (the touching pairs of a body pair are counted; enter on 0 -> 1, exit on 1 -> 0). Points and
///    normals come from the first touching pair; normals point from the other collider toward the
///    receiver. A body is a rigidbody with all its colliders, or one collider without a rigidbody.
///    Collision2D::gameObject is the other rigidbody's object (the collider's own without one).
///  - OnTriggerEnter2D once per pair of colliders when either is a trigger, exit likewise.
///  - A pair that ends because a fixture went away (hidden, disabled, destroyed, tile removed) is
///    reported on the next delivery; events whose colliders have been freed meanwhile are dropped.
///
/// Colliders with many fixtures (a tile map's collider) derive from this class: override
/// BuildFixtures() to add every fixture with the Add* helpers, then add and remove single fixtures
/// at any time while attached(). Every fixture reports this collider in contacts and queries, and
/// all of them count as one body in OnCollisionEnter2D. Adding a fixture to a static body costs one
/// broad-phase insert; removing one walks the body's fixture and contact lists. Fixture handles
/// live until the next rebuild (Refresh(), a scale change, OnDisable); BuildFixtures() then makes
/// new ones. For example:
///
///   class TilemapCollider2D : public Collider2D {
///     void BuildFixtures() override {
///       for (Vector3Int cell : tiles) fixtureOf[cell] = AddBoxFixture(CellCenter(cell), {1, 1});
///     }
///     void OnTileRemoved(Vector3Int cell) {
///       if (attached()) DestroyFixture(fixtureOf[cell]);
///       fixtureOf.erase(cell);
///     }
///   };
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value);
  /// Centre of the shape in the object's local space.
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 value);
  /// The surface; without one the rigidbody's material, then the default (friction 0.4, no bounce).
  const std::optional<PhysicsMaterial2D>& sharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(std::optional<PhysicsMaterial2D> material);
  PhysicsMaterial2D effectiveMaterial() const;

  /// The rigidbody whose body holds the fixtures; null for a collider on its own static body.
  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
  /// The object that moves with this collider: its rigidbody's object, else its own.
  GameObject* bodyObject() const;
  /// World box around the fixtures; empty (size 0) at the object when there are none.
  Bounds2D bounds() const;
  /// True when a world point lies inside one of the fixtures.
  bool OverlapPoint(Vector2 point) const;
  /// True while the collider has fixtures in the world (enabled on an active object).
  bool attached() const { return body_ != nullptr; }
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  b2Body* body() const { return body_; }

  /// Rebuilds the fixtures from the current fields, transform and scale.
  void Refresh();
  /// Re-reads the object's layer into the fixtures' collision filter.
  void RefreshFilter();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Adds this collider's fixtures; called whenever they are (re)built, with the body ready.
  virtual void BuildFixtures() = 0;

  // Helpers for BuildFixtures and later edits; all take the object's local space and apply its
  // lossy scale, offset() included by the caller where wanted. They return null (with a warning)
  // for a degenerate shape.
  b2Fixture* AddBoxFixture(Vector2 center, Vector2 size, float angleDegrees = 0.f);
  b2Fixture* AddCircleFixture(Vector2 center, float radius);
  /// A convex polygon of 3 to 8 corners.
  b2Fixture* AddPolygonFixture(const std::vector<Vector2>& convexPoints);
  /// Removes one fixture added by this collider; false when it is not one of ours.
  bool DestroyFixture(b2Fixture* fixture);
  /// Removes every fixture (the body stays).
  void DestroyAllFixtures();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  void Attach();
  void Detach();
  void ForgetWorld();
  b2Fixture* AddShape(const b2Shape& shape);
  void ComputeFrame();
  Vector2 ToBody(Vector2 local) const;
  void AfterFixturesChanged();

  bool isTrigger_ = false;
  Vector2 offset_;
  std::optional<PhysicsMaterial2D> sharedMaterial_;

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  Rigidbody2D* rigidbody_ = nullptr;
  bool ownBody_ = false;
  bool building_ = false;
  bool live_ = false;  // between OnEnable and OnDisable
  std::vector<b2Fixture*> fixtures_;
  // Object local space -> body space: scale, then turn, then shift.
  Vector2 frameOrigin_;
  float frameAngle_ = 0.f;  // radians
  float frameCos_ = 1.f, frameSin_ = 0.f;
  Vector2 frameScale_{1, 1};
};

}  // namespace platform
