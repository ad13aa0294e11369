/*
 * Keeps a Box2D world and the game's transforms in agreement and turns Box2D contacts into
 * component callbacks. A body has a record holding the last pose seen on both sides, and the
 * body's user data holds that record's index, so either side can be compared to learn who moved.
 * Step pushes changed transforms in, runs Box2D, pulls moved bodies out, turns long-resting bodies
 * static, then delivers events. Contact callbacks arrive while Box2D is working, so they only
 * count pairs and queue events and thaws for later. Queries ask the broad phase for candidates and
 * then filter by layer and, for overlaps, by exact shape.
 */
#include "platform/physics/PhysicsWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <map>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

// Box2D times every step, and every island of a step, with two clock reads each, for a profile
// that nothing here reads: near a third of a late game's physics. These are all three members of
// its timer, so the timers read zero without a clock on every link: a shared library reaches them
// through the dynamic linker and takes them in place of its own, and a static one never needs the
// library's own timer file, which defines nothing else. (Defined here, in a file every build links.)
b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.f; }

namespace platform {

namespace {
// Not owned here; null until SetCurrent is called.
PhysicsWorld* currentWorld = nullptr;
}  // namespace

PhysicsWorld* PhysicsWorld::Current() {
  return currentWorld;
}

void PhysicsWorld::SetCurrent(PhysicsWorld* w) {
  currentWorld = w;
}

namespace {

b2Vec2 ToB2(Vector2 v) {
  return {v.x, v.y};
}
Vector2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}

// Box2D hands back fixtures only, so the collider travels in the fixture's user data. The result
// can be null and callers check for it.
Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

struct Pose {
  Vector2 position;
  float rotation;  // degrees in [0, 360)
  Vector2 scale;
};

// World pose and lossy scale in one walk up the parents, with Transform's own arithmetic, so the
// result matches position() / rotation() / lossyScale() exactly.
Pose ReadPose(const Transform& t) {
  // Carries the local position outward through each parent as scale, turn, shift. For example
  // local (1, 0) under a parent scaled by 2, turned 90 degrees and placed at (5, 0) becomes (2,
  // 0), then (0, 2), then (5, 2). The order matters: shifting before turning would swing the
  // parent's own position as well.
  Vector3 p = t.localPosition;
  float rot = t.localRotation;
  Vector2 scale{t.localScale.x, t.localScale.y};
  // Every body's pose is read each step: unit scales and angles already in range skip their
  // arithmetic (multiplying by one and the modulo of such an angle change nothing).
  for (const Transform* q = t.parent(); q; q = q->parent()) {
    const Vector3& s = q->localScale;
    const bool unit = s.x == 1.f && s.y == 1.f && s.z == 1.f;
    if (!unit) p = Vector3::Scale(p, s);
    if (q->localRotation != 0.f) {
      float r = q->localRotation * Mathf::Deg2Rad;
      float c = std::cos(r), sn = std::sin(r);
      p = {p.x * c - p.y * sn, p.x * sn + p.y * c, p.z};
    }
    p += q->localPosition;
    rot += q->localRotation;
    if (!unit) {
      scale.x *= s.x;
      scale.y *= s.y;
    }
  }
  return {{p.x, p.y}, rot >= 0.f && rot < 360.f ? rot : Mathf::NormalizeAngle(rot), scale};
}

// Writes a world pose and returns the pose the transform now reads back.
std::pair<Vector2, float> WritePose(Transform& t, Vector2 position, float degrees) {
  // On a root object the local pose is the world pose, so the values written are the values read
  // back. This relies on the caller passing degrees already normalized, because ReadPose would
  // return them in that range.
  if (!t.parent()) {
    t.localPosition.x = position.x;
    t.localPosition.y = position.y;
    t.localRotation = degrees;
    return {position, degrees};
  }
  // Box2D knows nothing of depth, so the current z is kept. Going through the parents can round
  // the numbers, so the pose is read again: a record holding the requested values instead could
  // look like a move by game code on the next step.
  Vector3 w = t.position();
  t.SetPosition({position.x, position.y, w.z});
  t.SetRotation(degrees);
  Pose back = ReadPose(t);
  return {back.position, back.rotation};
}

// Box2D angles are radians that keep growing as a body spins, so they are wrapped before being
// compared with transform angles.
float BodyDegrees(const b2Body* b) {
  return Mathf::NormalizeAngle(b->GetAngle() * Mathf::Rad2Deg);
}

// An out-of-range layer falls back to 0, so the result can be used as an array index or a shift
// count.
int ValidLayer(int layer) {
  return layer >= 0 && layer < PhysicsWorld::kMaxLayers ? layer : 0;
}

}  // namespace

// Adapter that keeps the Box2D listener type out of PhysicsWorld itself. Its calls come from
// inside Box2D operations, such as a step, a body's destruction or a change of body type, so what
// they reach must not alter the world directly.
class PhysicsWorld::Listener : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld& w) : world_(w) {}
  void BeginContact(b2Contact* c) override { world_.OnBeginContact(c); }
  void EndContact(b2Contact* c) override { world_.OnEndContact(c); }

 private:
  PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.f, -9.81f))), listener_(std::make_unique<Listener>(*this)) {
  // Box2D keeps only the raw pointer, so listener_ has to stay alive as long as it is registered.
  world_->SetContactListener(listener_.get());
  layerNames_[0] = "Default";
  // All sixteen bits set: at the start no pair of layers is ignored.
  layerMasks_.fill(0xFFFF);
}

// Bodies are not destroyed one by one here; they go when the b2World itself is released after this
// function body. The listener comes off first so that nothing during teardown calls back into this
// object.
PhysicsWorld::~PhysicsWorld() {
  world_->SetContactListener(nullptr);
  // Components that outlive the world must not reach into it.
  for (BodyRecord& r : bodies_) {
    if (r.rigidbody) r.rigidbody->ForgetWorld();
    if (r.staticCollider) r.staticCollider->ForgetWorld();
  }
  bodies_.clear();
  events_.clear();
}

Vector2 PhysicsWorld::gravity() const {
  return FromB2(world_->GetGravity());
}
void PhysicsWorld::SetGravity(Vector2 g) {
  world_->SetGravity(ToB2(g));
}

// --- Layers ----------------------------------------------------------------------------------

int PhysicsWorld::NameToLayer(std::string_view name) const {
  // Unnamed slots hold an empty string, so without this test an empty name would match the first
  // free slot.
  if (name.empty()) return -1;
  for (int i = 0; i < kMaxLayers; ++i)
    if (layerNames_[static_cast<size_t>(i)] == name) return i;
  return -1;
}

// The view points at the stored name, not at a copy. Out-of-range and unnamed layers both give an
// empty view.
std::string_view PhysicsWorld::LayerToName(int layer) const {
  if (layer < 0 || layer >= kMaxLayers) return {};
  return layerNames_[static_cast<size_t>(layer)];
}

int PhysicsWorld::AddLayer(std::string_view name) {
  if (name.empty()) {
    LogWarning("Physics: a layer needs a name");
    return -1;
  }
  // Adding a known name again returns its index, so setup code can repeat the call without using
  // up slots.
  if (int existing = NameToLayer(name); existing >= 0) return existing;
  for (int i = 0; i < kMaxLayers; ++i) {
    if (layerNames_[static_cast<size_t>(i)].empty()) {
      layerNames_[static_cast<size_t>(i)] = std::string(name);
      return i;
    }
  }
  LogWarning("Physics: no free layer for '{}' (all {} are named)", name, kMaxLayers);
  return -1;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= kMaxLayers || b < 0 || b >= kMaxLayers) {
    LogWarning("Physics: IgnoreLayerCollision({}, {}) outside layers 0..{}", a, b, kMaxLayers - 1);
    return;
  }
  // The table is kept symmetric by editing both rows. Ignoring layers 3 and 5 clears bit 5 (0x20)
  // in row 3 and bit 3 (0x08) in row 5. When a equals b both references name the same row and the
  // same bit, which works out the same.
  auto bitA = static_cast<uint16_t>(1u << a), bitB = static_cast<uint16_t>(1u << b);
  uint16_t& rowA = layerMasks_[static_cast<size_t>(a)];
  uint16_t& rowB = layerMasks_[static_cast<size_t>(b)];
  uint16_t oldA = rowA, oldB = rowB;
  if (ignore) {
    rowA = static_cast<uint16_t>(rowA & ~bitB);
    rowB = static_cast<uint16_t>(rowB & ~bitA);
  } else {
    rowA = static_cast<uint16_t>(rowA | bitB);
    rowB = static_cast<uint16_t>(rowB | bitA);
  }
  // Fixtures carry their own copy of the filter, so a changed table has no effect until it is
  // written into them. An unchanged table skips that walk over all bodies.
  if (rowA != oldA || rowB != oldB) RefreshAllFilters();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  // A layer outside the table is reported as not ignored.
  if (a < 0 || a >= kMaxLayers || b < 0 || b >= kMaxLayers) return false;
  return (layerMasks_[static_cast<size_t>(a)] & (1u << b)) == 0;
}

uint16_t PhysicsWorld::GetLayerCollisionMask(int layer) const {
  return MaskBits(layer);
}

// Gives the single bit that stands for a layer in Box2D's filter, for example 0x0008 for layer 3.
// A bad layer gets bit 0, and the warning is logged once per world so that many such colliders do
// not flood the log.
uint16_t PhysicsWorld::CategoryBits(int layer) const {
  if (ValidLayer(layer) != layer && !warnedBadLayer_) {
    LogWarning("Physics: layer {} is outside 0..{}; its colliders act as Default", layer, kMaxLayers - 1);
    warnedBadLayer_ = true;
  }
  return static_cast<uint16_t>(1u << ValidLayer(layer));
}

uint16_t PhysicsWorld::MaskBits(int layer) const {
  return layerMasks_[static_cast<size_t>(ValidLayer(layer))];
}

void PhysicsWorld::RefreshAllFilters() {
  for (BodyRecord& r : bodies_) {
    if (r.rigidbody) r.rigidbody->RefreshColliderFilters();
    if (r.staticCollider) r.staticCollider->RefreshFilter();
  }
}

void PhysicsWorld::RefreshFilters(GameObject* object) {
  if (!object) return;
  for (Collider2D* c : object->GetComponentsInChildren<Collider2D>(true)) c->RefreshFilter();
}

bool PhysicsWorld::LayerInMask(const Collider2D* c, int layerMask) const {
  // A collider without an object counts as layer 0. The mask is shifted as unsigned, so -1 matches
  // every layer; a mask of 8 shifted by layer 3 leaves 1, a match.
  int layer = c->gameObject() ? ValidLayer(c->gameObject()->layer) : 0;
  return (static_cast<unsigned>(layerMask) >> layer) & 1u;
}

// --- Bodies ----------------------------------------------------------------------------------

b2Body* PhysicsWorld::CreateBody(GameObject* owner, Rigidbody2D* rigidbody, Collider2D* staticCollider,
                                 BodyKind kind, bool enabled) {
  // The body starts at the owner's world pose, and the same pose goes into the record, so the
  // first PushChanges finds nothing to push unless game code moves the object in between.
  Pose pose = ReadPose(owner->transform);
  b2BodyDef def;
  def.type = kind == BodyKind::Dynamic     ? b2_dynamicBody
             : kind == BodyKind::Kinematic ? b2_kinematicBody
                                           : b2_staticBody;
  def.position = ToB2(pose.position);
  def.angle = pose.rotation * Mathf::Deg2Rad;
  def.enabled = enabled;
  // This is the index the record will get from the push_back below; nothing may be added to
  // bodies_ in between.
  def.userData.pointer = bodies_.size();
  b2Body* body = world_->CreateBody(&def);
  bodies_.push_back({body, &owner->transform, owner, rigidbody, staticCollider, pose.position, pose.rotation,
                     FromB2(body->GetPosition()), body->GetAngle(), pose.scale, owner->layer});
  if (enabled) ListEnabled(bodies_.size() - 1);
  return body;
}

// Keeps enabled_ sorted by record index, which lets UnlistEnabled use a binary search and makes
// the per-step loops run in record order. The flag in the record and the presence in the list must
// change together.
void PhysicsWorld::ListEnabled(size_t index) {
  bodies_[index].enabled = true;
  enabled_.insert(std::lower_bound(enabled_.begin(), enabled_.end(), index), index);
}

void PhysicsWorld::UnlistEnabled(size_t index) {
  bodies_[index].enabled = false;
  auto it = std::lower_bound(enabled_.begin(), enabled_.end(), index);
  if (it != enabled_.end() && *it == index) enabled_.erase(it);
}

void PhysicsWorld::SetBodyEnabled(b2Body* body, bool enabled) {
  BodyRecord& r = RecordOf(body);
  body->SetEnabled(enabled);
  // Without this return, enabling twice would list the index twice and the per-step loops would
  // handle the body twice.
  if (enabled == r.enabled) return;
  const size_t i = body->GetUserData().pointer;
  if (enabled)
    ListEnabled(i);
  else
    UnlistEnabled(i);
}

// Called when filters have just been written, so that the next PushChanges does not see an old
// layer in the record and refresh them a second time. Bodies without a matching record are passed
// over.
void PhysicsWorld::NoteFiltersBuilt(b2Body* body, const GameObject* object) {
  if (!body || !object) return;
  size_t i = body->GetUserData().pointer;
  if (i >= bodies_.size() || bodies_[i].body != body) return;
  // Only the body's own object: the record follows that object's layer.
  if (bodies_[i].owner == object) bodies_[i].layer = object->layer;
}

// Relies on the user data being the index of the record. The reference is good only until bodies_
// grows or shrinks, so do not hold it across CreateBody or DestroyBody.
PhysicsWorld::BodyRecord& PhysicsWorld::RecordOf(b2Body* body) {
  size_t i = body->GetUserData().pointer;
  assert(i < bodies_.size() && bodies_[i].body == body);
  return bodies_[i];
}

void PhysicsWorld::DestroyBody(b2Body* body) {
  size_t i = body->GetUserData().pointer;
  assert(i < bodies_.size() && bodies_[i].body == body);
  std::erase(thawQueue_, body);
  // The record must still be in place during this call, because OnEndContact may look up either
  // body through RecordOf.
  world_->DestroyBody(body);  // touching contacts end here (EndContact)
  if (bodies_[i].enabled) UnlistEnabled(i);
  const size_t last = bodies_.size() - 1;
  if (i != last) {
    // The gap is filled with the last record to keep bodies_ dense. Removing index 1 of 5 moves
    // record 4 to slot 1, so its user data becomes 1 and enabled_ swaps entry 4 for entry 1. The
    // flag is saved first because UnlistEnabled clears it before the record is copied.
    const bool lastEnabled = bodies_[last].enabled;
    if (lastEnabled) UnlistEnabled(last);
    bodies_[i] = bodies_.back();
    bodies_[i].body->GetUserData().pointer = i;
    if (lastEnabled) ListEnabled(i);
  }
  bodies_.pop_back();
}

// Carries a transform pose into Box2D and notes both sides afterwards. Storing the body's own
// values as read back keeps PullTransforms from taking this push for movement by the simulation.
// Waking the body lets it react at its new place.
void PhysicsWorld::PushPose(BodyRecord& r, Vector2 position, float degrees) {
  r.body->SetTransform(ToB2(position), degrees * Mathf::Deg2Rad);
  if (r.body->GetType() != b2_staticBody) r.body->SetAwake(true);
  r.position = position;
  r.rotation = degrees;
  r.bodyPosition = FromB2(r.body->GetPosition());
  r.bodyAngle = r.body->GetAngle();
}

// Brings one body up to date without waiting for the next step. Only position and rotation are
// handled; scale and layer changes wait for PushChanges.
void PhysicsWorld::SyncBodyFromTransform(b2Body* body) {
  BodyRecord& r = RecordOf(body);
  Pose p = ReadPose(*r.transform);
  if (p.position != r.position || p.rotation != r.rotation) PushPose(r, p.position, p.rotation);
}

void PhysicsWorld::Teleport(b2Body* body, Vector2 position, float degrees) {
  // Thawing comes before the move, because Thaw looks for bodies resting on this one at the place
  // where it currently is.
  ThawBody(body);
  BodyRecord& r = RecordOf(body);
  degrees = Mathf::NormalizeAngle(degrees);
  auto [p, rot] = WritePose(*r.transform, position, degrees);
  PushPose(r, position, degrees);
  // PushPose has noted the requested pose; the record needs the one the transform reads back,
  // which can differ by rounding under a parent.
  r.position = p;
  r.rotation = rot;
}

// A rigidbody has at most one request, and a null argument leaves that part alone. Moving to (3,
// 0) and then turning to 90 gives one request with both; a second position replaces only the first
// position.
void PhysicsWorld::QueueMove(Rigidbody2D* rb, const Vector2* position, const float* rotation) {
  ThawBody(rb->body_);
  auto it =
      std::find_if(moves_.begin(), moves_.end(), [rb](const MoveRequest& m) { return m.rigidbody == rb; });
  MoveRequest& m = it != moves_.end() ? *it : moves_.emplace_back();
  m.rigidbody = rb;
  if (position) {
    m.hasPosition = true;
    m.position = *position;
  }
  if (rotation) {
    m.hasRotation = true;
    m.rotation = *rotation;
  }
}

// Both lists hold raw rigidbody pointers that the step dereferences, so requests have to be
// cancelled before the rigidbody is freed.
void PhysicsWorld::CancelMoves(Rigidbody2D* rb) {
  std::erase_if(moves_, [rb](const MoveRequest& m) { return m.rigidbody == rb; });
  std::erase_if(movesInStep_, [rb](const MoveRequest& m) { return m.rigidbody == rb; });
}

int PhysicsWorld::awakeBodyCount() const {
  int n = 0;
  for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    if (b->GetType() != b2_staticBody && b->IsEnabled() && b->IsAwake()) ++n;
  return n;
}

int PhysicsWorld::enabledBodyCount() const {
  int n = 0;
  // A frozen body has the static type in Box2D but still counts here, since it is a dynamic body
  // at rest.
  for (size_t i : enabled_)
    if (bodies_[i].frozen || bodies_[i].body->GetType() != b2_staticBody) ++n;
  return n;
}

// Tells whether a world has an awake bullet or a body faster than kContinuousSpeed. It walks
// Box2D's own list and so needs no records; speeds are compared squared to spare the square root.
bool PhysicsWorld::NeedsContinuous(const b2World& world) {
  constexpr float kSpeed2 = kContinuousSpeed * kContinuousSpeed;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() == b2_staticBody || !b->IsAwake() || !b->IsEnabled()) continue;
    if (b->IsBullet() || b->GetLinearVelocity().LengthSquared() > kSpeed2) return true;
  }
  return false;
}

// The same test as NeedsContinuous over the enabled list, which makes an IsEnabled check needless.
// Frozen bodies drop out through their static type.
bool PhysicsWorld::AnyFastBody() const {
  constexpr float kSpeed2 = kContinuousSpeed * kContinuousSpeed;
  for (size_t i : enabled_) {
    const b2Body* b = bodies_[i].body;
    if (b->GetType() == b2_staticBody || !b->IsAwake()) continue;
    if (b->IsBullet() || b->GetLinearVelocity().LengthSquared() > kSpeed2) return true;
  }
  return false;
}

int PhysicsWorld::frozenBodyCount() const {
  return frozenCount_;
}

std::string PhysicsWorld::MovingBodySummary(size_t top) const {
  struct Group {
    int count = 0, awake = 0;
    // Starting from inverted extremes lets the first body set both corners.
    Vector2 min{1e30f, 1e30f}, max{-1e30f, -1e30f};
  };
  std::map<std::string, Group> byName;
  for (const BodyRecord& r : bodies_) {
    if ((!r.frozen && r.body->GetType() == b2_staticBody) || !r.body->IsEnabled()) continue;
    Group& g = byName[r.owner ? r.owner->name : "?"];
    ++g.count;
    if (r.body->IsAwake()) ++g.awake;
    const Vector2 p = FromB2(r.body->GetPosition());
    g.min = {std::min(g.min.x, p.x), std::min(g.min.y, p.y)};
    g.max = {std::max(g.max.x, p.x), std::max(g.max.y, p.y)};
  }
  std::vector<std::pair<int, std::string>> rows;
  for (auto& [name, g] : byName) rows.emplace_back(g.count, name);
  // Sorting through reverse iterators puts the largest count first; equal counts come out in
  // reverse name order.
  std::sort(rows.rbegin(), rows.rend());
  std::string out;
  for (size_t i = 0; i < rows.size() && i < top; ++i) {
    const Group& g = byName[rows[i].second];
    out += fmt::format("{}{} x{} ({} awake, x {:.1f}..{:.1f}, y {:.1f}..{:.1f})", i ? ", " : "",
                       rows[i].second, g.count, g.awake, g.min.x, g.max.x, g.min.y, g.max.y);
  }
  return out;
}

int PhysicsWorld::contactCount() const {
  return world_->GetContactCount();
}

// --- Step ------------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
  // Written as a negation so that NaN is turned away along with zero and negative values.
  // PushChanges divides by dt.
  if (!(dt > 0.f)) return;
  ThawQueued();
  PushChanges(dt);
  // Asked after PushChanges, because a queued move may just have given a body a high velocity.
  // Continuous collision costs extra work, so it is on only for steps with a fast body or a
  // bullet.
  world_->SetContinuousPhysics(AnyFastBody());
  if (beforeBox2dStep) beforeBox2dStep(*world_);
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  // Done before transforms are pulled and handlers run, so game code does not see the velocity
  // borrowed for a move.
  RestoreMoveVelocities();
  PullTransforms();
  // Contacts that ended during the step queued bodies that could not be thawed while the world was
  // locked.
  ThawQueued();
  FreezeResting(dt);
  // Last, so that handlers see the finished poses and can change bodies freely now that the world
  // is unlocked.
  DeliverEvents();
}

// --- Resting bodies --------------------------------------------------------------------------

void PhysicsWorld::SetRestingFreezeLayers(int layerMask) {
  freezeLayers_ = static_cast<uint16_t>(layerMask);
  if (freezeLayers_ != 0) return;
  for (BodyRecord& r : bodies_) Thaw(r);
}

// A static body costs the solver nothing, which is the point of freezing. Changing the type ends
// the body's contacts, and switching_ tells OnEndContact that these endings are not a loss of
// support.
void PhysicsWorld::Freeze(BodyRecord& r) {
  r.frozen = true;
  ++frozenCount_;
  if (r.rigidbody) r.rigidbody->frozen_ = true;
  switching_ = true;
  r.body->SetType(b2_staticBody);
  switching_ = false;
}

void PhysicsWorld::Thaw(BodyRecord& first) {
  if (!first.frozen) return;
  // What rests on a thawed body thaws with it: frozen bodies hold no contacts with each other,
  // so nothing would tell them when it moves away.
  std::vector<b2Body*>& work = thawWork_;
  // An explicit work list replaces recursion. With A, B and C frozen in a stack, thawing A finds
  // B, and thawing B finds C; B also touches A, but A is no longer frozen. Clearing the flag
  // before searching means a body is thawed once and the loop ends.
  work.clear();
  work.push_back(first.body);
  while (!work.empty()) {
    b2Body* body = work.back();
    work.pop_back();
    BodyRecord& r = RecordOf(body);
    if (!r.frozen) continue;
    r.frozen = false;
    --frozenCount_;
    r.restTime = 0.f;
    if (r.rigidbody) r.rigidbody->frozen_ = false;
    switching_ = true;
    body->SetType(b2_dynamicBody);
    switching_ = false;
    // SetType makes Box2D recompute the mass from the fixtures, so the rigidbody has to apply its
    // own settings again afterwards.
    if (r.rigidbody) r.rigidbody->ApplyMass();
    body->SetAwake(true);
    if (frozenCount_ == 0) continue;
    const float y = body->GetWorldCenter().y;
    FrozenTouching(body, touchScratch_);
    // Only bodies with a higher centre are followed, so thawing the top of a pile leaves what is
    // under it frozen.
    for (b2Body* above : touchScratch_)
      if (above->GetWorldCenter().y > y) work.push_back(above);
  }
}

// Collects frozen bodies near the solid fixtures of this one. It compares bounding boxes, not
// exact shapes, so a close neighbour may be included; the cost of that is only an unneeded thaw.
// Sensors hold nothing up and are skipped.
void PhysicsWorld::FrozenTouching(const b2Body* body, std::vector<b2Body*>& found) const {
  found.clear();
  for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) continue;
    const b2Shape* shape = f->GetShape();
    for (int child = 0; child < shape->GetChildCount(); ++child) {
      b2AABB box;
      shape->ComputeAABB(&box, body->GetTransform(), child);
      FrozenIn(FromB2(box.lowerBound), FromB2(box.upperBound), found);
    }
  }
  std::erase(found, body);
}

// Appends to the list without clearing it, so a caller can gather over several boxes, and lists a
// body once however many of its fixtures match. The broad phase works with enlarged boxes, so
// results may lie slightly outside the area.
void PhysicsWorld::FrozenIn(Vector2 lower, Vector2 upper, std::vector<b2Body*>& found) const {
  // Touching shapes may be a linear slop apart; a little more catches what rests on an edge.
  constexpr float kMargin = 0.05f;
  struct Query : b2QueryCallback {
    const PhysicsWorld* world;
    std::vector<b2Body*>* found;
    bool ReportFixture(b2Fixture* f) override {
      b2Body* b = f->GetBody();
      size_t i = b->GetUserData().pointer;
      if (!f->IsSensor() && i < world->bodies_.size() && world->bodies_[i].body == b && world->bodies_[i].frozen &&
          std::find(found->begin(), found->end(), b) == found->end())
        found->push_back(b);
      return true;
    }
  } q;
  q.world = this;
  q.found = &found;
  b2AABB box;
  box.lowerBound = ToB2(lower - Vector2(kMargin, kMargin));
  box.upperBound = ToB2(upper + Vector2(kMargin, kMargin));
  world_->QueryAABB(&q, box);
}

void PhysicsWorld::ThawBody(b2Body* body) {
  if (!body) return;
  // Box2D does not allow a body's type to change while it is stepping, so the request waits for
  // ThawQueued.
  if (world_->IsLocked()) {
    thawQueue_.push_back(body);
    return;
  }
  Thaw(RecordOf(body));
}

void PhysicsWorld::ThawAround(Vector2 lower, Vector2 upper) {
  if (world_->IsLocked()) {
    thawAreas_.emplace_back(lower, upper);
    return;
  }
  // A list separate from the ones Thaw uses, because Thaw refills those while this one is being
  // walked. A body already thawed through a neighbour is skipped by Thaw's first test.
  std::vector<b2Body*>& found = aroundScratch_;
  found.clear();
  FrozenIn(lower, upper, found);
  for (b2Body* b : found) Thaw(RecordOf(b));
}

// Uses the fixture's shape and its body's present transform, so call it while the fixture is still
// at the place whose neighbours should wake.
void PhysicsWorld::ThawAroundFixture(const b2Fixture* fixture) {
  if (!fixture || fixture->IsSensor() || frozenCount_ == 0) return;
  const b2Shape* shape = fixture->GetShape();
  const b2Transform& xf = fixture->GetBody()->GetTransform();
  for (int child = 0; child < shape->GetChildCount(); ++child) {
    b2AABB box;
    shape->ComputeAABB(&box, xf, child);
    ThawAround(FromB2(box.lowerBound), FromB2(box.upperBound));
  }
}

void PhysicsWorld::ThawAroundBody(const b2Body* body) {
  if (!body) return;
  for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ThawAroundFixture(f);
}

void PhysicsWorld::ThawQueued() {
  // Thawing can end contacts, which may queue more.
  // Swapped with scratch lists that keep their room: no allocation once warmed up.
  while (!thawQueue_.empty() || !thawAreas_.empty()) {
    queueScratch_.clear();
    areaScratch_.clear();
    queueScratch_.swap(thawQueue_);
    areaScratch_.swap(thawAreas_);
    for (b2Body* b : queueScratch_) Thaw(RecordOf(b));
    for (const auto& [lower, upper] : areaScratch_) ThawAround(lower, upper);
  }
}

// Decides whether a slow body may be frozen. One touching solid contact is enough, from any
// direction, but a touching sensor, a kinematic body or a deep overlap vetoes it. Frozen bodies
// are static to Box2D and count as support, which lets a pile freeze piece by piece.
bool PhysicsWorld::RestsOnSomething(b2Body* body, bool stuck) {
  int solid = 0;
  for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) {
    b2Contact* c = ce->contact;
    // A contact exists as soon as the bounding boxes overlap; the shapes themselves may still be
    // apart.
    if (!c->IsTouching()) continue;
    // A trigger still has to see it; a kinematic support moves away without a word.
    if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) return false;
    if (ce->other->GetType() == b2_kinematicBody) return false;
    // Still deep in a shape: it is being pushed out (positions move, velocities barely do),
    // unless that has gone on so long that it is stuck there.
    if (!stuck) {
      b2WorldManifold wm;
      c->GetWorldManifold(&wm);
      for (int i = 0; i < c->GetManifold()->pointCount; ++i)
        if (wm.separations[i] < -kRestPenetration) return false;
    }
    ++solid;
  }
  return solid > 0;
}

void PhysicsWorld::FreezeResting(float dt) {
  if (freezeLayers_ == 0) return;
  constexpr float kSpeed2 = kRestSpeed * kRestSpeed;
  // Index loop: freezing changes a body's type, never the list of enabled ones.
  for (size_t k = 0; k < enabled_.size(); ++k) {
    BodyRecord& r = bodies_[enabled_[k]];
    if (!r.rigidbody || r.frozen) continue;
    b2Body* b = r.body;
    if (b->GetType() != b2_dynamicBody) continue;
    if (!((freezeLayers_ >> ValidLayer(r.owner->layer)) & 1u)) {
      r.restTime = 0.f;
      continue;
    }
    // A sleeping body counts as resting without a look at its velocity.
    if (b->IsAwake() && (b->GetLinearVelocity().LengthSquared() > kSpeed2 ||
                         std::fabs(b->GetAngularVelocity()) > kRestAngularSpeed)) {
      r.restTime = 0.f;
      continue;
    }
    // Only an unbroken rest counts: at dt 0.02 five quiet steps give 0.1 seconds, and one fast
    // step sets it back to 0.
    r.restTime += dt;
    // When support is missing the time keeps growing, so the check is repeated on the next steps
    // and, past kStuckSeconds, overlap depth no longer prevents freezing.
    if (r.restTime >= kRestSeconds && RestsOnSomething(b, r.restTime >= kStuckSeconds)) Freeze(r);
  }
}

// Carries what game code did since the last step into Box2D: first layer, scale and pose of the
// enabled bodies, then the queued moves, which are worked out from the poses just pushed.
void PhysicsWorld::PushChanges(float dt) {
  // Index loop: rebuilding fixtures never adds or removes bodies, but stay safe if it did.
  for (size_t k = 0; k < enabled_.size(); ++k) {
    const size_t i = enabled_[k];
    BodyRecord& r = bodies_[i];
    b2Body* b = r.body;
    Pose p = ReadPose(*r.transform);
    // Game code moved, rescaled or re-layered a frozen body: it is back in the simulation.
    if (r.frozen && (r.owner->layer != r.layer || p.scale != r.scale || p.position != r.position ||
                     p.rotation != r.rotation))
      Thaw(r);
    if (r.owner->layer != r.layer) {
      r.layer = r.owner->layer;
      if (r.rigidbody) r.rigidbody->RefreshColliderFilters();
      if (r.staticCollider) r.staticCollider->RefreshFilter();
    }
    // Scale is handled before the pose because a new scale means new fixtures, not just a new
    // transform.
    if (p.scale != r.scale) {
      r.scale = p.scale;
      if (r.rigidbody) r.rigidbody->RebuildColliders();
      if (r.staticCollider) r.staticCollider->Refresh();
      if (i >= bodies_.size() || bodies_[i].body != b) continue;
    }
    // Fetched again rather than reusing r, which would dangle if the rebuild had made bodies_
    // reallocate.
    BodyRecord& rec = bodies_[i];
    // Exact comparison works because the record holds what the transform read back after the last
    // write. Any difference therefore comes from outside the simulation.
    if (p.position != rec.position || p.rotation != rec.rotation) PushPose(rec, p.position, p.rotation);
  }

  movesInStep_.clear();
  for (MoveRequest& m : moves_) {
    b2Body* b = m.rigidbody->body_;
    // Requests for disabled, static or frozen bodies are dropped, not kept for a later step.
    if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
    m.savedVx = b->GetLinearVelocity().x;
    m.savedVy = b->GetLinearVelocity().y;
    m.savedW = b->GetAngularVelocity();
    // A move is made by lending the body the velocity that covers the distance in one step, so it
    // can push things on the way. Going from (0, 0) to (0.5, 0) at dt 0.02 gives 25 units per
    // second. The old velocity was saved just above.
    if (m.hasPosition) b->SetLinearVelocity(ToB2((m.position - FromB2(b->GetPosition())) / dt));
    if (m.hasRotation) {
      float delta = m.rotation - BodyDegrees(b);
      // Picks the shorter way round. From 350 to 10 degrees the difference is -340; adding 180
      // gives -160, wrapping gives 200, and taking 180 off leaves +20.
      delta = Mathf::Repeat(delta + 180.f, 360.f) - 180.f;
      b->SetAngularVelocity(delta * Mathf::Deg2Rad / dt);
    }
    b->SetAwake(true);
    movesInStep_.push_back(m);
  }
  moves_.clear();
}

// Puts back the velocity a body had before its move, so the move leaves no momentum behind. Only
// the overridden part is restored: a body that was only moved keeps the spin the step gave it.
void PhysicsWorld::RestoreMoveVelocities() {
  for (const MoveRequest& m : movesInStep_) {
    b2Body* b = m.rigidbody->body_;
    if (!b) continue;
    if (m.hasPosition) b->SetLinearVelocity({m.savedVx, m.savedVy});
    if (m.hasRotation) b->SetAngularVelocity(m.savedW);
  }
  movesInStep_.clear();
}

// Copies poses out only for bodies the simulation moved, leaving other transforms untouched.
// Frozen bodies are skipped through their static type.
void PhysicsWorld::PullTransforms() {
  for (size_t i : enabled_) {
    BodyRecord& r = bodies_[i];
    const b2Body* b = r.body;
    if (b->GetType() == b2_staticBody) continue;
    // Sleeping bodies stay put; a body that fell asleep this step still moved in it.
    Vector2 p = FromB2(b->GetPosition());
    float angle = b->GetAngle();
    if (p == r.bodyPosition && angle == r.bodyAngle) continue;
    r.bodyPosition = p;
    r.bodyAngle = angle;
    // The record keeps the raw angle for the comparison above, while the transform gets the
    // wrapped one: 7 radians is about 401 degrees and is written as about 41.
    auto [readP, readRot] = WritePose(*r.transform, p, Mathf::NormalizeAngle(angle * Mathf::Rad2Deg));
    r.position = readP;
    r.rotation = readRot;
  }
}

// --- Contacts --------------------------------------------------------------------------------

PhysicsWorld::PendingEvent PhysicsWorld::MakeEvent(EventKind kind, Collider2D* a, Collider2D* b) {
  PendingEvent e;
  e.kind = kind;
  // Kept as Ref handles, so an event may outlive its colliders; DeliverSide drops it when either
  // handle yields null.
  e.a = a;
  e.b = b;
  return e;
}

void PhysicsWorld::OnBeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* ca = ColliderOf(fa);
  Collider2D* cb = ColliderOf(fb);
  if (!ca || !cb) return;
  if (fa->IsSensor() || fb->IsSensor()) {
    // Counts touching fixture pairs for the two colliders. If two fixtures of one collider enter a
    // trigger, the count goes to 1 and 2, and only the first makes an event.
    if (triggerPairs_.Add(ca, cb, 1) == 1) events_.push_back(MakeEvent(EventKind::TriggerEnter, ca, cb));
    return;
  }
  b2Body* ba = fa->GetBody();
  b2Body* bb = fb->GetBody();
  // Counted by body, not by collider. A ball rolling over two tiles of one body goes 1, 2, 1, 0:
  // an enter at the first tile, an exit after the last, and nothing at the seam.
  if (bodyPairs_.Add(ba, bb, 1) != 1) return;

  PendingEvent& e = events_.emplace_back(MakeEvent(EventKind::CollisionEnter, ca, cb));
  const b2Manifold* m = contact->GetManifold();
  if (m->pointCount > 0) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    e.pointCount = m->pointCount;
    e.normal = FromB2(wm.normal);
    for (int i = 0; i < m->pointCount; ++i) {
      e.points[static_cast<size_t>(i)] = FromB2(wm.points[i]);
      e.separations[static_cast<size_t>(i)] = wm.separations[i];
    }
  } else {
    // No manifold point yet: use the closest points of the two shapes.
    b2DistanceInput in;
    in.proxyA.Set(fa->GetShape(), contact->GetChildIndexA());
    in.proxyB.Set(fb->GetShape(), contact->GetChildIndexB());
    in.transformA = ba->GetTransform();
    in.transformB = bb->GetTransform();
    // Includes the shapes' radii, so the distance runs between surfaces and not, say, from a
    // circle's centre.
    in.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    Vector2 d = FromB2(out.pointB - out.pointA);
    // Overlapping shapes can share the closest point, which leaves no direction, so the body
    // centres are used, and straight up if those coincide too. The limit is on the squared length,
    // so it means 1e-6 units.
    if (d.SqrMagnitude() < 1e-12f) d = FromB2(bb->GetWorldCenter() - ba->GetWorldCenter());
    e.pointCount = 1;
    e.points[0] = FromB2(0.5f * (out.pointA + out.pointB));
    e.separations[0] = out.distance;
    e.normal = d.SqrMagnitude() > 1e-12f ? d.Normalized() : Vector2::Up();
  }
  // Read now, because the solver has not yet answered this contact and will change the velocities.
  // The velocity at the point includes spin. With A a resting floor and B falling at 5, the result
  // is (0, -5).
  b2Vec2 at = ToB2(e.points[0]);
  e.relativeVelocity =
      FromB2(bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at));
}

// Counterpart of OnBeginContact: takes the pair off the same counters and queues an exit when the
// last one is gone.
void PhysicsWorld::OnEndContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* ca = ColliderOf(fa);
  Collider2D* cb = ColliderOf(fb);
  if (!ca || !cb) return;
  if (fa->IsSensor() || fb->IsSensor()) {
    if (triggerPairs_.Add(ca, cb, -1) == 0) events_.push_back(MakeEvent(EventKind::TriggerExit, ca, cb));
    return;
  }
  b2Body* ba = fa->GetBody();
  b2Body* bb = fb->GetBody();
  // Only the support check is skipped while Freeze or Thaw changes a type; the pair counting below
  // goes on, which keeps the counters matched with OnBeginContact.
  if (!switching_) {
    // A frozen body that a moving one below it leaves may have lost its support; one that
    // bounced off it from above or beside took nothing away.
    auto supported = [this](b2Body* frozen, const b2Body* mover) {
      return mover->GetType() == b2_dynamicBody && RecordOf(frozen).frozen &&
             mover->GetWorldCenter().y < frozen->GetWorldCenter().y;
    };
    if (supported(ba, bb)) thawQueue_.push_back(ba);
    if (supported(bb, ba)) thawQueue_.push_back(bb);
  }
  if (bodyPairs_.Add(ba, bb, -1) == 0) events_.push_back(MakeEvent(EventKind::CollisionExit, ca, cb));
}

void PhysicsWorld::DeliverEvents() {
  // If a handler leads back here, the inner call returns at once and the outer loop picks up
  // whatever was appended, so events stay in order.
  if (delivering_) return;
  delivering_ = true;
  // Handlers may end contacts (hide, destroy fixtures), which appends events: they go out in
  // this same pass. Copy each event out: appending may move the buffer.
  for (size_t i = 0; i < events_.size(); ++i) {
    PendingEvent e = events_[i];
    DeliverSide(e, true);
    DeliverSide(e, false);
  }
  events_.clear();
  delivering_ = false;
}

// Shows one event from the side of its receiver. Enters need both colliders active at this moment,
// while exits pass even if one has been disabled since.
void PhysicsWorld::DeliverSide(const PendingEvent& e, bool sideA) {
  const Ref<Collider2D>& selfRef = sideA ? e.a : e.b;
  const Ref<Collider2D>& otherRef = sideA ? e.b : e.a;
  Collider2D* self = selfRef.Get();
  Collider2D* other = otherRef.Get();
  if (!self || !other) return;
  GameObject* selfObject = self->gameObject();
  if (!selfObject || !other->gameObject()) return;
  // A body hidden by an earlier handler of this step (back in its pool, parked) enters nothing:
  // a gate would clone it at the parking place.
  const bool enter = e.kind == EventKind::CollisionEnter || e.kind == EventKind::TriggerEnter;
  if (enter && (!other->isActiveAndEnabled() || !self->isActiveAndEnabled())) return;

  bool collision = e.kind == EventKind::CollisionEnter || e.kind == EventKind::CollisionExit;
  Collision2D col;
  if (collision) {
    col.collider = other;
    col.otherCollider = self;
    col.rigidbody = other->attachedRigidbody();
    col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
    col.transform = &col.gameObject->transform;
    col.otherRigidbody = self->attachedRigidbody();
    // Stored from A's side: the normal points A -> B, the velocity is B's minus A's.
    col.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    // The receiver wants the normal pointing toward itself. For a floor A and a ball B the stored
    // normal is (0, 1): the ball gets (0, 1) and the floor gets (0, -1).
    Vector2 normal = sideA ? -e.normal : e.normal;
    col.contactCount = e.pointCount;
    for (size_t i = 0; i < static_cast<size_t>(e.pointCount); ++i)
      col.contacts[i] = {e.points[i], normal, e.separations[i]};
  }

  // The rigidbody's object is added only when it differs from the collider's, so no component is
  // called twice for one event.
  GameObject* targets[2] = {selfObject, nullptr};
  if (Rigidbody2D* rb = self->attachedRigidbody(); rb && rb->gameObject() != selfObject)
    targets[1] = rb->gameObject();
  for (GameObject* g : targets) {
    if (!g) continue;
    for (size_t k = 0;; ++k) {
      // A handler may have freed either side (a scene unloaded at once): stop before touching it.
      if (!selfRef.Get() || !otherRef.Get()) return;
      // The size is read again on each round because a handler may add or remove components.
      if (k >= g->components().size()) break;
      Component* comp = g->components()[k].get();
      if (!comp->isActiveAndEnabled()) continue;
      switch (e.kind) {
        case EventKind::CollisionEnter:
          comp->OnCollisionEnter2D(col);
          break;
        case EventKind::CollisionExit:
          comp->OnCollisionExit2D(col);
          break;
        case EventKind::TriggerEnter:
          comp->OnTriggerEnter2D(other);
          break;
        case EventKind::TriggerExit:
          comp->OnTriggerExit2D(other);
          break;
      }
    }
  }
}

// --- Queries ---------------------------------------------------------------------------------

int PhysicsWorld::OverlapCircleNonAlloc(Vector2 center, float radius, std::vector<Collider2D*>& results,
                                        int layerMask) const {
  results.clear();
  // Turns away negative and NaN radii; zero is allowed and acts as a point.
  if (!(radius >= 0.f)) return 0;
  struct Query : b2QueryCallback {
    const PhysicsWorld* world;
    std::vector<Collider2D*>* out;
    b2CircleShape circle;
    int mask;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = ColliderOf(f);
      if (!c || !world->LayerInMask(c, mask)) return true;
      // A collider with many fixtures, such as a tile map, is listed once. Returning true
      // continues the search.
      if (std::find(out->begin(), out->end(), c) != out->end()) return true;
      const b2Shape* shape = f->GetShape();
      for (int child = 0; child < shape->GetChildCount(); ++child) {
        // The broad phase only compares boxes, so the shapes are tested exactly here. The circle
        // already has world coordinates, hence the identity transform.
        if (b2TestOverlap(&circle, 0, shape, child, b2Transform(b2Vec2_zero, b2Rot(0.f)),
                          f->GetBody()->GetTransform())) {
          out->push_back(c);
          break;
        }
      }
      return true;
    }
  } q;
  q.world = this;
  q.out = &results;
  q.mask = layerMask;
  q.circle.m_p = ToB2(center);
  q.circle.m_radius = radius;
  b2AABB box;
  box.lowerBound = {center.x - radius, center.y - radius};
  box.upperBound = {center.x + radius, center.y + radius};
  world_->QueryAABB(&q, box);
  return static_cast<int>(results.size());
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vector2 center, float radius, int layerMask) const {
  std::vector<Collider2D*> out;
  OverlapCircleNonAlloc(center, radius, out, layerMask);
  return out;
}

Collider2D* PhysicsWorld::OverlapCircle(Vector2 center, float radius, int layerMask) const {
  std::vector<Collider2D*> out;
  OverlapCircleNonAlloc(center, radius, out, layerMask);
  // The first collider the broad phase happened to report, not necessarily the nearest.
  return out.empty() ? nullptr : out.front();
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, int layerMask) const {
  struct Query : b2QueryCallback {
    const PhysicsWorld* world;
    b2Vec2 p;
    int mask;
    Collider2D* hit = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = ColliderOf(f);
      if (!c || !world->LayerInMask(c, mask) || !f->TestPoint(p)) return true;
      hit = c;
      // Returning false ends the query at the first match; among overlapping colliders no order is
      // promised.
      return false;
    }
  } q;
  q.world = this;
  q.p = ToB2(point);
  q.mask = layerMask;
  b2AABB box;
  // The query needs a box, so the point gets a tiny margin; TestPoint makes the exact decision.
  box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
  world_->QueryAABB(&q, box);
  return q.hit;
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) const {
  RaycastHit2D hit;
  Vector2 dir = direction.Normalized();
  // Without a direction or a positive length there is nothing to cast, and the empty hit is
  // returned. NaN distances end here as well.
  if (dir == Vector2::Zero() || !(distance > 0.f)) return hit;
  // Box2D needs a finite segment; far beyond any level.
  float length = std::min(distance, 1e5f);
  struct Cast : b2RayCastCallback {
    const PhysicsWorld* world;
    int mask;
    RaycastHit2D* hit;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      Collider2D* c = ColliderOf(f);
      // Box2D takes -1 as "ignore this fixture", so the ray passes through filtered colliders at
      // full length.
      if (!c || !world->LayerInMask(c, mask)) return -1.f;
      hit->collider = c;
      hit->point = FromB2(point);
      hit->normal = FromB2(normal);
      hit->fraction = fraction;
      // Returning the fraction shortens the ray to this hit. Later reports can only be nearer, so
      // overwriting the hit leaves the closest one.
      return fraction;  // keep looking for closer hits
    }
  } cast;
  cast.world = this;
  cast.mask = layerMask;
  cast.hit = &hit;
  world_->RayCast(&cast, ToB2(origin), ToB2(origin + dir * length));
  // The fraction refers to the clamped length: 0.25 of a 10 unit ray is 2.5 units.
  if (hit) hit.distance = hit.fraction * length;
  return hit;
}

}  // namespace platform
