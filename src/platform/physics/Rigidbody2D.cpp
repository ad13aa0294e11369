/*
 * Keeps a Box2D body matched to settings that may be made before the body exists. Setters store
 * their value and pass it on once there is a body; Awake creates the body disabled from the stored
 * values, takes over colliders and applies the pushes collected so far, and OnEnable switches it
 * on. Angles are degrees here and radians in Box2D. Calls that push or hide the body thaw it
 * first, because a frozen body is static in Box2D, which ignores velocities and forces on static
 * bodies.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {

b2Vec2 ToB2(Vector2 v) {
  return {v.x, v.y};
}
Vector2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}

b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Dynamic:
      return b2_dynamicBody;
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
  }
  return b2_dynamicBody;
}

}  // namespace

// After OnDestroy or ForgetWorld body_ is null and this does nothing; otherwise the colliders are
// let go without being attached elsewhere.
Rigidbody2D::~Rigidbody2D() {
  if (body_) ReleaseBody(false);
}

void Rigidbody2D::Awake() {
  if (body_ || !gameObject()) return;
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!world) {
    LogWarning("Rigidbody2D on '{}': no engine is running, so it has no body", gameObject()->name);
    return;
  }
  world_ = world;
  auto kind = bodyType_ == RigidbodyType2D::Dynamic     ? PhysicsWorld::BodyKind::Dynamic
              : bodyType_ == RigidbodyType2D::Kinematic ? PhysicsWorld::BodyKind::Kinematic
                                                        : PhysicsWorld::BodyKind::Static;
  // Created disabled, so it cannot collide before OnEnable has put it at the Transform's pose.
  body_ = world_->CreateBody(gameObject(), this, nullptr, kind, false);
  body_->SetLinearDamping(drag_);
  body_->SetAngularDamping(angularDrag_);
  body_->SetGravityScale(gravityScale_);
  body_->SetFixedRotation(freezeRotation_);
  body_->SetBullet(collisionMode_ == CollisionDetectionMode2D::Continuous);
  body_->SetLinearVelocity(ToB2(velocity_));
  body_->SetAngularVelocity(angularVelocity_ * Mathf::Deg2Rad);

  // Colliders that woke first sit on bodies of their own (or a rigidbody further up): take them.
  for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>(true)) {
    if (!c->attached() || c->rigidbody_ == this) continue;
    // A collider that belongs to another rigidbody further down the tree stays with that one.
    if (c->gameObject()->GetComponentInParent<Rigidbody2D>() != this) continue;
    c->Detach();
    c->Attach();
  }
  // Must follow the colliders, whose shapes supply the inertia, and precede the impulse, which
  // changes velocity by impulse / mass: 4 on a mass of 2 adds 2 units per second.
  ApplyMass();

  if (pendingImpulse_ != Vector2::Zero()) body_->ApplyLinearImpulseToCenter(ToB2(pendingImpulse_), true);
  if (pendingForce_ != Vector2::Zero()) body_->ApplyForceToCenter(ToB2(pendingForce_), true);
  if (pendingTorque_ != 0.f) body_->ApplyTorque(pendingTorque_, true);
  pendingImpulse_ = pendingForce_ = {};
  pendingTorque_ = 0.f;
  // An early angular impulse waits in ApplyMass for the colliders that give the body inertia.
}

void Rigidbody2D::OnEnable() {
  live_ = true;
  if (!body_) return;
  // The Transform may have moved while the body was disabled, so the pose is synced before
  // contacts can begin.
  world_->SyncBodyFromTransform(body_);
  world_->SetBodyEnabled(body_, simulated_);
}

void Rigidbody2D::OnDisable() {
  live_ = false;
  if (!body_) return;
  Thaw();
  // What rested on it may fall now.
  world_->ThawAroundBody(body_);
  world_->SetBodyEnabled(body_, false);
  // A hidden body stops: a pooled body shown again starts from rest.
  body_->SetLinearVelocity({0.f, 0.f});
  body_->SetAngularVelocity(0.f);
  // Otherwise a target queued before the disable could still move the body later.
  world_->CancelMoves(this);
}

void Rigidbody2D::OnDestroy() {
  ReleaseBody(true);
}

void Rigidbody2D::ReleaseBody(bool reattachColliders) {
  if (!body_) return;
  world_->CancelMoves(this);
  Thaw();
  if (body_->IsEnabled()) world_->ThawAroundBody(body_);
  // Moved into a local list, so the loops below do not depend on colliders_, which is already
  // empty when Attach runs.
  std::vector<Collider2D*> cols = std::move(colliders_);
  colliders_.clear();
  for (Collider2D* c : cols) {
    c->DestroyAllFixtures();
    c->body_ = nullptr;
    c->rigidbody_ = nullptr;
  }
  // Box2D frees a body's fixtures along with it, so the colliders had to give up theirs first.
  world_->DestroyBody(body_);
  body_ = nullptr;
  if (!reattachColliders) return;
  // Colliders that stay (only this component was destroyed) fall back to the next rigidbody up
  // or to static bodies of their own.
  for (Collider2D* c : cols)
    if (c->live_ && c->gameObject()) c->Attach();
}

// Only drops pointers and never calls into Box2D. Afterwards velocity() returns the last value
// set, not the last one simulated.
void Rigidbody2D::ForgetWorld() {
  for (Collider2D* c : colliders_) c->ForgetWorld();
  colliders_.clear();
  body_ = nullptr;
  world_ = nullptr;
}

// ResetMassData starts again from the current fixtures, then mass and inertia are scaled by the
// same factor. With shapes of mass 4 and inertia 2 and mass_ 1, k is 0.25 and the inertia becomes
// 0.5. Without any shape mass, k stays 1 to avoid dividing by zero.
void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  // Shapes have unit density: scale their mass (and with it the inertia) to ours.
  float k = md.mass > 0.f ? mass_ / md.mass : 1.f;
  md.mass = mass_;
  md.I *= k;
  body_->SetMassData(&md);
  if (pendingAngularImpulse_ != 0.f && body_->GetInertia() > 0.f) {
    body_->ApplyAngularImpulse(pendingAngularImpulse_, true);
    pendingAngularImpulse_ = 0.f;
  }
}

void Rigidbody2D::RebuildColliders() {
  // By index, not over a copy: this runs for every body whose scale changed (each ore the sell
  // machine drops), and a copy would allocate each time.
  for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->Refresh();
}

void Rigidbody2D::RefreshColliderFilters() {
  for (Collider2D* c : colliders_) c->RefreshFilter();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  if (!body_) return;
  Thaw();
  body_->SetType(ToB2(type));
  // Box2D's SetType recomputes the mass from the shapes' density, so ours has to be set again.
  ApplyMass();
}

Vector2 Rigidbody2D::velocity() const {
  return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

// The stored copy is what Awake gives a body created later.
void Rigidbody2D::SetVelocity(Vector2 v) {
  velocity_ = v;
  Thaw();
  if (body_) body_->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  Thaw();
  if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::SetDrag(float value) {
  // Negative damping would speed the body up, so -1 becomes 0.
  drag_ = std::max(value, 0.f);
  if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float value) {
  angularDrag_ = std::max(value, 0.f);
  if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetGravityScale(float value) {
  gravityScale_ = value;
  if (body_) body_->SetGravityScale(value);
}

void Rigidbody2D::SetMass(float value) {
  // Written as !(value > 0) so that NaN is refused too; the old mass then stays.
  if (!(value > 0.f) || !std::isfinite(value)) {
    LogWarning("Rigidbody2D on '{}': mass must be positive, not {}", gameObject() ? gameObject()->name : "?",
               value);
    return;
  }
  mass_ = value;
  ApplyMass();
}

void Rigidbody2D::SetFreezeRotation(bool value) {
  freezeRotation_ = value;
  if (!body_) return;
  body_->SetFixedRotation(value);
  // SetFixedRotation also makes Box2D recompute the mass data.
  ApplyMass();
}

void Rigidbody2D::SetSimulated(bool value) {
  simulated_ = value;
  // While the component is disabled only the flag is stored, and OnEnable applies it. Unlike
  // OnDisable, this does not zero the velocities or cancel queued moves.
  if (!body_ || !live_ || body_->IsEnabled() == value) return;
  if (!value) {
    Thaw();
    world_->ThawAroundBody(body_);
  }
  if (value) world_->SyncBodyFromTransform(body_);
  world_->SetBodyEnabled(body_, value);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
  collisionMode_ = mode;
  // A bullet is also checked continuously against other moving bodies; Box2D checks dynamic bodies
  // against static ones without the flag.
  if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetSharedMaterial(std::optional<PhysicsMaterial2D> material) {
  sharedMaterial_ = material;
  for (Collider2D* c : colliders_)
    if (!c->sharedMaterial()) c->SetSharedMaterial(std::nullopt);
}

// Reads the body, so a Transform moved since the last sync shows here only after the next step has
// pushed it.
Vector2 Rigidbody2D::position() const {
  if (body_) return FromB2(body_->GetPosition());
  return gameObject() ? Vector2(gameObject()->transform.position()) : Vector2{};
}

void Rigidbody2D::SetPosition(Vector2 p) {
  if (body_) {
    world_->Teleport(body_, p, rotation());
  } else if (gameObject()) {
    Vector3 w = gameObject()->transform.position();
    // The body is 2D, so the object's own z is kept.
    gameObject()->transform.SetPosition({p.x, p.y, w.z});
  }
}

float Rigidbody2D::rotation() const {
  // Box2D's angle keeps counting past full turns: 7.854 radians is 450 degrees and reads as 90.
  if (body_) return Mathf::NormalizeAngle(body_->GetAngle() * Mathf::Rad2Deg);
  return gameObject() ? gameObject()->transform.rotation() : 0.f;
}

void Rigidbody2D::SetRotation(float degrees) {
  if (body_)
    world_->Teleport(body_, position(), degrees);
  else if (gameObject())
    gameObject()->transform.SetRotation(degrees);
}

void Rigidbody2D::MovePosition(Vector2 p) {
  if (!body_) {
    SetPosition(p);
    return;
  }
  // The null rotation leaves any turn out of this request; the move itself happens in the next
  // step, not now.
  world_->QueueMove(this, &p, nullptr);
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!body_) {
    SetRotation(degrees);
    return;
  }
  world_->QueueMove(this, nullptr, &degrees);
}

// A force acts over the step, an impulse at once: on mass 1 with a 0.02 s step, a force of 10 adds
// 0.2 units per second and an impulse of 10 adds 10. Before the body exists, calls of each mode
// are summed.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  Thaw();
  if (!body_) {
    (mode == ForceMode2D::Impulse ? pendingImpulse_ : pendingForce_) += force;
    return;
  }
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulseToCenter(ToB2(force), true);
  else
    body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
  Thaw();
  if (!body_) {
    // Without a body the point is dropped, so the push will cause no spin.
    AddForce(force, mode);
    return;
  }
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
  else
    body_->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  Thaw();
  if (!body_) {
    (mode == ForceMode2D::Impulse ? pendingAngularImpulse_ : pendingTorque_) += torque;
    return;
  }
  if (mode == ForceMode2D::Impulse)
    body_->ApplyAngularImpulse(torque, true);
  else
    body_->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsAwake() const {
  return body_ && !frozen_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
  Thaw();
  if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Thaw() {
  // Does nothing unless frozen, so callers need not check; inside a step the world puts the thaw
  // off until the step is over.
  if (frozen_ && body_ && world_) world_->ThawBody(body_);
}

void Rigidbody2D::Sleep() {
  // Box2D also zeroes the velocities and pending forces of a body put to sleep.
  if (body_) body_->SetAwake(false);
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
  return body_ ? FromB2(body_->GetWorldCenter()) : position();
}

float Rigidbody2D::inertia() const {
  // Box2D gives this about the body's origin, not its centre of mass.
  return body_ ? body_->GetInertia() : 0.f;
}

}  // namespace platform
