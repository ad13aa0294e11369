/*
 * Ties a component's shapes to a Box2D body, either a rigidbody's or a static one of its own.
 * Enabling picks the body, measures the object's pose and scale relative to it, then lets the
 * subclass's BuildFixtures add shapes through the Add helpers, which all end in AddShape. A
 * non-null body_ is what marks the collider as attached, and the property setters rely on Refresh
 * to do nothing without it. The frame must be computed after the body is chosen and before any
 * shape is added, and the rigidbody's mass is reapplied once the fixtures have changed.
 */
#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/ConvexDecomposition.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform {

namespace {

// Box2D merges corners closer than half a linear slop and cannot take thinner shapes.
constexpr float kWeld = 0.5f * b2_linearSlop;
constexpr float kMinHalfExtent = 0.5f * b2_linearSlop;
constexpr float kMinRadius = 1e-4f;

b2Vec2 ToB2(Vector2 v) {
  return {v.x, v.y};
}

std::string NameOf(const Component* c) {
  return c->gameObject() ? c->gameObject()->name : std::string("?");
}

}  // namespace

GameObject* Collider2D::bodyObject() const {
  return rigidbody_ ? rigidbody_->gameObject() : gameObject();
}

// Covers a collider destroyed while still attached; its fixtures and the rigidbody's list would
// otherwise keep pointing at freed memory.
Collider2D::~Collider2D() {
  if (body_) Detach();
}

void Collider2D::OnEnable() {
  live_ = true;
  Attach();
}

void Collider2D::OnDisable() {
  live_ = false;
  Detach();
}

// Does nothing when already attached. The world found the first time is kept across Detach, so
// enabling again returns to the same one until ForgetWorld clears it.
void Collider2D::Attach() {
  if (body_ || !gameObject()) return;
  if (!world_) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) {
      LogWarning("Collider2D on '{}': no engine is running, so it has no physics", NameOf(this));
      return;
    }
    world_ = world;
  }
  Rigidbody2D* rb = gameObject()->GetComponentInParent<Rigidbody2D>();
  // A parent rigidbody counts only once it has a body in this same world; fixtures cannot be
  // shared across worlds.
  if (rb && rb->body_ && rb->world_ == world_) {
    body_ = rb->body_;
    rigidbody_ = rb;
    rb->colliders_.push_back(this);
  } else {
    // Until a rigidbody that is still waking takes it over, a static body of its own.
    body_ = world_->CreateBody(gameObject(), nullptr, this, PhysicsWorld::BodyKind::Static, true);
    ownBody_ = true;
  }
  ComputeFrame();
  // While this is set, AddShape skips the mass update, so a build of 100 fixtures applies the mass
  // once instead of 100 times.
  building_ = true;
  BuildFixtures();
  building_ = false;
  AfterFixturesChanged();
  world_->NoteFiltersBuilt(body_, gameObject());
}

// Fixtures go before the body that holds them. The rigidbody is kept in a local because the member
// is cleared first, and its mass is reapplied only after this collider has left its list.
void Collider2D::Detach() {
  if (!body_) return;
  DestroyAllFixtures();
  Rigidbody2D* rb = rigidbody_;
  if (ownBody_) world_->DestroyBody(body_);
  body_ = nullptr;
  rigidbody_ = nullptr;
  ownBody_ = false;
  if (rb) {
    std::erase(rb->colliders_, this);
    rb->ApplyMass();
  }
}

// Drops the pointers without destroying anything in Box2D. With body_ null, a later Detach or the
// destructor touches nothing.
void Collider2D::ForgetWorld() {
  fixtures_.clear();
  body_ = nullptr;
  rigidbody_ = nullptr;
  ownBody_ = false;
  world_ = nullptr;
}

// Without a body this is a no-op: the next Attach builds from the current fields anyway.
void Collider2D::Refresh() {
  if (!body_) return;
  DestroyAllFixtures();
  ComputeFrame();
  building_ = true;
  BuildFixtures();
  building_ = false;
  AfterFixturesChanged();
}

void Collider2D::RefreshFilter() {
  if (!body_ || !gameObject()) return;
  b2Filter filter;
  filter.categoryBits = world_->CategoryBits(gameObject()->layer);
  filter.maskBits = world_->MaskBits(gameObject()->layer);
  for (b2Fixture* f : fixtures_) {
    const b2Filter& old = f->GetFilterData();
    // Setting a filter makes Box2D re-evaluate the fixture's contacts, so unchanged ones are left
    // alone.
    if (old.categoryBits != filter.categoryBits || old.maskBits != filter.maskBits) f->SetFilterData(filter);
  }
}

void Collider2D::AfterFixturesChanged() {
  if (rigidbody_) rigidbody_->ApplyMass();
}

// Finds where the object sits in body space. Scale always applies; shift and turn stay zero unless
// the rigidbody is on another object.
void Collider2D::ComputeFrame() {
  const Transform& t = gameObject()->transform;
  Vector3 s = t.lossyScale();
  frameScale_ = {s.x, s.y};
  frameOrigin_ = {};
  frameAngle_ = 0.f;
  if (!ownBody_ && rigidbody_ && rigidbody_->gameObject() != gameObject()) {
    // A child collider: its pose relative to the rigidbody's object.
    const Transform& bt = rigidbody_->gameObject()->transform;
    float bodyRad = bt.rotation() * Mathf::Deg2Rad;
    Vector2 d = Vector2(t.position()) - Vector2(bt.position());
    // Turns the world offset back by the body's angle. With the body at (2, 0) turned 90 degrees
    // and the child at (2, 3), d is (0, 3) and the origin becomes (3, 0).
    float c = std::cos(-bodyRad), sn = std::sin(-bodyRad);
    frameOrigin_ = {d.x * c - d.y * sn, d.x * sn + d.y * c};
    frameAngle_ = t.rotation() * Mathf::Deg2Rad - bodyRad;
  }
  frameCos_ = std::cos(frameAngle_);
  frameSin_ = std::sin(frameAngle_);
}

// Scale comes first, while the axes are still the object's own. With scale (2, 1), a 90 degree
// turn and origin (3, 0), local (1, 0) becomes (2, 0), then (3, 2).
Vector2 Collider2D::ToBody(Vector2 local) const {
  Vector2 q{local.x * frameScale_.x, local.y * frameScale_.y};
  return {frameOrigin_.x + q.x * frameCos_ - q.y * frameSin_,
          frameOrigin_.y + q.x * frameSin_ + q.y * frameCos_};
}

PhysicsMaterial2D Collider2D::effectiveMaterial() const {
  if (sharedMaterial_) return *sharedMaterial_;
  if (rigidbody_ && rigidbody_->sharedMaterial()) return *rigidbody_->sharedMaterial();
  return {};
}

void Collider2D::SetIsTrigger(bool value) {
  if (value == isTrigger_) return;
  isTrigger_ = value;
  // New fixtures, so touching pairs end as what they were and begin as what they are.
  Refresh();
}

void Collider2D::SetOffset(Vector2 value) {
  if (value == offset_) return;
  offset_ = value;
  Refresh();
}

// Surface values can be changed on existing fixtures, so no rebuild is needed and fixture handles
// stay valid.
void Collider2D::SetSharedMaterial(std::optional<PhysicsMaterial2D> material) {
  sharedMaterial_ = material;
  PhysicsMaterial2D m = effectiveMaterial();
  for (b2Fixture* f : fixtures_) {
    f->SetFriction(m.friction);
    f->SetRestitution(m.bounciness);
  }
}

// Box2D clones the shape, so callers may pass one from their stack.
b2Fixture* Collider2D::AddShape(const b2Shape& shape) {
  if (!body_) return nullptr;
  PhysicsMaterial2D m = effectiveMaterial();
  b2FixtureDef def;
  def.shape = &shape;
  def.friction = m.friction;
  def.restitution = m.bounciness;
  // Unit density: the rigidbody sets its own mass; shapes only place the centre and inertia.
  def.density = isTrigger_ ? 0.f : 1.f;
  def.isSensor = isTrigger_;
  def.filter.categoryBits = world_->CategoryBits(gameObject()->layer);
  def.filter.maskBits = world_->MaskBits(gameObject()->layer);
  // Leads from a fixture back to its collider.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  b2Fixture* f = body_->CreateFixture(&def);
  fixtures_.push_back(f);
  // A frozen body resting where a new shape appears must get out of its way.
  world_->ThawAroundFixture(f);
  // A single fixture added outside a rebuild updates the mass at once.
  if (!building_) AfterFixturesChanged();
  return f;
}

b2Fixture* Collider2D::AddBoxFixture(Vector2 center, Vector2 size, float angleDegrees) {
  float hx = std::fabs(size.x * frameScale_.x) * 0.5f, hy = std::fabs(size.y * frameScale_.y) * 0.5f;
  // Written as a negated comparison so that NaN is refused too; infinity needs the separate
  // checks.
  if (!(hx > kMinHalfExtent && hy > kMinHalfExtent) || !std::isfinite(hx) || !std::isfinite(hy)) {
    LogWarning("Collider2D on '{}': box {}x{} (scaled) is too thin to collide", NameOf(this), 2 * hx, 2 * hy);
    return nullptr;
  }
  // A mirrored axis turns the box the other way.
  float local = angleDegrees * Mathf::Deg2Rad;
  if (frameScale_.x * frameScale_.y < 0.f) local = -local;
  b2PolygonShape box;
  box.SetAsBox(hx, hy, ToB2(ToBody(center)), frameAngle_ + local);
  return AddShape(box);
}

b2Fixture* Collider2D::AddCircleFixture(Vector2 center, float radius) {
  // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 under scale (2, -3)
  // gives 1.5.
  float r = radius * std::max(std::fabs(frameScale_.x), std::fabs(frameScale_.y));
  if (!(r > kMinRadius) || !std::isfinite(r)) {
    LogWarning("Collider2D on '{}': circle radius {} (scaled) is too small to collide", NameOf(this), r);
    return nullptr;
  }
  b2CircleShape circle;
  circle.m_p = ToB2(ToBody(center));
  circle.m_radius = r;
  return AddShape(circle);
}

b2Fixture* Collider2D::AddPolygonFixture(const std::vector<Vector2>& convexPoints) {
  if (convexPoints.size() < 3 || convexPoints.size() > static_cast<size_t>(b2_maxPolygonVertices)) {
    LogWarning("Collider2D on '{}': a polygon fixture takes 3 to {} corners, not {}", NameOf(this),
               b2_maxPolygonVertices, convexPoints.size());
    return nullptr;
  }
  // Weld as Box2D does and insist on an area, so b2PolygonShape::Set always finds a hull.
  std::vector<Vector2> pts;
  // Corners are compared in body space, after scaling, because a small scale can bring distinct
  // local corners together.
  for (Vector2 p : convexPoints) {
    Vector2 q = ToBody(p);
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
    bool unique = std::none_of(pts.begin(), pts.end(),
                               [q](Vector2 o) { return (o - q).SqrMagnitude() < kWeld * kWeld; });
    if (unique) pts.push_back(q);
  }
  // The sign is ignored since either winding is accepted and a mirrored scale flips it.
  if (pts.size() < 3 || std::fabs(SignedArea2(pts)) * 0.5f < b2_linearSlop * b2_linearSlop) {
    LogWarning("Collider2D on '{}': polygon piece encloses no area (scaled); skipped", NameOf(this));
    return nullptr;
  }
  b2Vec2 verts[b2_maxPolygonVertices];
  for (size_t i = 0; i < pts.size(); ++i) verts[i] = ToB2(pts[i]);
  b2PolygonShape poly;
  poly.Set(verts, static_cast<int32>(pts.size()));
  return AddShape(poly);
}

// The fixture must still exist when its surroundings are thawed, so destroying it comes after.
// Null or a foreign fixture returns false and changes nothing.
bool Collider2D::DestroyFixture(b2Fixture* fixture) {
  auto it = std::find(fixtures_.begin(), fixtures_.end(), fixture);
  if (!fixture || it == fixtures_.end()) return false;
  fixtures_.erase(it);
  world_->ThawAroundFixture(fixture);
  body_->DestroyFixture(fixture);  // touching pairs end here (EndContact)
  AfterFixturesChanged();
  return true;
}

// Leaves the rigidbody's mass alone; Detach and Refresh update it afterwards.
void Collider2D::DestroyAllFixtures() {
  // Newest first: Box2D keeps a body's fixtures newest first, so each unlink is at the head.
  for (auto it = fixtures_.rbegin(); it != fixtures_.rend(); ++it) {
    // What rested on the shape may fall now.
    if (world_) world_->ThawAroundFixture(*it);
    body_->DestroyFixture(*it);
  }
  fixtures_.clear();
}

Bounds2D Collider2D::bounds() const {
  if (!body_ || fixtures_.empty()) {
    Vector3 p = gameObject() ? gameObject()->transform.position() : Vector3{};
    return {{p.x, p.y}, {}};
  }
  b2AABB box;
  const b2Transform& xf = body_->GetTransform();
  // Seeds the box with a real shape, since b2AABB starts uninitialized and Combine would mix in
  // garbage.
  fixtures_.front()->GetShape()->ComputeAABB(&box, xf, 0);
  for (const b2Fixture* f : fixtures_) {
    const b2Shape* shape = f->GetShape();
    for (int child = 0; child < shape->GetChildCount(); ++child) {
      b2AABB a;
      shape->ComputeAABB(&a, xf, child);
      box.Combine(a);
    }
  }
  // Extents are half-widths, hence the doubling: a box from 1 to 5 has centre 3, extent 2 and size
  // 4.
  b2Vec2 c = box.GetCenter(), e = box.GetExtents();
  return {{c.x, c.y}, {2 * e.x, 2 * e.y}};
}

// A detached collider has no fixtures, so the answer is false.
bool Collider2D::OverlapPoint(Vector2 point) const {
  b2Vec2 p = ToB2(point);
  return std::any_of(fixtures_.begin(), fixtures_.end(), [p](const b2Fixture* f) { return f->TestPoint(p); });
}

}  // namespace platform
