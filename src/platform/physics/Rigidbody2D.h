#pragma once
// A Box2D body driven by physics, moving its GameObject's Transform.

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsMaterial2D.h"

class b2Body;

namespace platform {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
/// Force: continuous, applied over the next step (mass * acceleration). Impulse: changes the
/// velocity at once by impulse / mass.
enum class ForceMode2D { Force, Impulse };
enum class CollisionDetectionMode2D { Discrete, Continuous };

/// The body is created when the component wakes (fields set by a scene builder or template are in
/// place), at the Transform's pose. It leaves the simulation while the component is disabled or
/// its object hidden; hiding stops it (zero velocity), and it comes back at the Transform's pose.
/// Every setter works before Awake too (the value is kept until the body exists).
///
/// Mass is the body's own value (1 by default), independent of collider sizes: the colliders'
/// shapes only set the centre of mass and the rotational inertia. Angles are degrees, angular
/// velocity degrees per second; torque is in Box2D's units (N m, radians).
class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  /// True makes the body kinematic, false dynamic.
  void SetIsKinematic(bool value) {
    SetBodyType(value ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
  }

  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  /// Linear damping (Box2D: v *= 1 / (1 + dt * drag) each step).
  float drag() const { return drag_; }
  void SetDrag(float value);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float value);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float value);
  float mass() const { return mass_; }
  /// Mass of a dynamic body, > 0; inertia scales along with it.
  void SetMass(float value);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool value);
  /// False takes the body out of the simulation (no contacts, no motion) without hiding the object.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool value);
  CollisionDetectionMode2D collisionDetectionMode() const { return collisionMode_; }
  /// Continuous keeps a fast body from tunnelling through other moving bodies too (a Box2D bullet).
  void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
  /// Material for attached colliders that have none of their own.
  const std::optional<PhysicsMaterial2D>& sharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(std::optional<PhysicsMaterial2D> material);

  /// Body position (the Transform's until the body exists).
  Vector2 position() const;
  /// Teleports the body and its Transform.
  void SetPosition(Vector2 p);
  /// Body rotation in degrees, [0, 360).
  float rotation() const;
  void SetRotation(float degrees);
  /// Moves the body to `p` during the next step, with the velocity that takes it there (a
  /// kinematic body pushes what is in its way); the velocity is restored after that step.
  void MovePosition(Vector2 p);
  void MoveRotation(float degrees);

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }
  void WakeUp();
  void Sleep();
  Vector2 worldCenterOfMass() const;
  /// Rotational inertia about the body's origin.
  float inertia() const;

  const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }
  /// The Box2D body; null before Awake.
  b2Body* body() const { return body_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Collider2D;
  friend class PhysicsWorld;

  void ApplyMass();
  void ApplyBodyEnabled();
  void ReleaseBody(bool reattachColliders);
  void ForgetWorld();
  void RebuildColliders();
  void RefreshColliderFilters();
  /// A frozen resting body (see PhysicsWorld) goes back into the simulation.
  void Thaw();

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  float gravityScale_ = 1.f;
  float mass_ = 1.f;
  bool freezeRotation_ = false;
  bool simulated_ = true;
  CollisionDetectionMode2D collisionMode_ = CollisionDetectionMode2D::Discrete;
  std::optional<PhysicsMaterial2D> sharedMaterial_;

  // Kept until the body exists.
  Vector2 velocity_;
  float angularVelocity_ = 0.f;
  Vector2 pendingImpulse_, pendingForce_;
  float pendingAngularImpulse_ = 0.f, pendingTorque_ = 0.f;

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  bool live_ = false;  // between OnEnable and OnDisable
  bool frozen_ = false;  // set by the world while the body rests as a static one
  std::vector<Collider2D*> colliders_;
};

}  // namespace platform
