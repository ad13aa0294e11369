#pragma once
// The 2D physics world on Box2D 2.4: bodies, named layers with their collision matrix, queries,
// and the fixed step that syncs transforms and then delivers the contacts it buffered.

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/PairCounter.h"

class b2Body;
class b2Contact;
class b2Fixture;
class b2World;

namespace platform {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

/// The closest hit of a ray; false when nothing was hit.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  /// Surface normal at the hit, pointing back toward the ray's origin.
  Vector2 normal;
  float distance = 0.f;
  /// Fraction of the cast distance at the hit, in [0, 1].
  float fraction = 0.f;
  explicit operator bool() const { return collider != nullptr; }
};

/// Owns the Box2D world (gravity (0, -9.81), one unit = one metre).
///
/// Step(dt), once per fixed step:
///  1. pushes what game code changed since the last step into Box2D, for every body: a moved,
///     turned or rescaled Transform (compared against the last synced pose, so an untouched body
///     costs a few compares), a changed GameObject::layer on the body's own object, and queued
///     MovePosition / MoveRotation targets;
///  2. b2World::Step (8 velocity, 3 position iterations), continuous only where something is fast
///     (kContinuousSpeed);
///  3. writes the position and rotation (degrees) of every awake dynamic or kinematic body back
///     to its Transform;
///  4. delivers the contact and trigger events buffered during the step (see Collider2D.h), so
///     handlers may create, move and destroy bodies freely.
///
/// Bodies sync in world space, each on its own: a dynamic body may sit under any parent that
/// physics does not move, but not under another dynamic body.
///
/// Resting bodies on the layers of SetRestingFreezeLayers sleep each on its own: a dynamic body
/// that has lain still on something solid for kRestSeconds turns static (frozen) until something
/// disturbs it, so a pile of loose bodies is not one island that every newcomer wakes whole. It
/// thaws when game code moves, pushes or hides it, when a body touching it leaves it, and when a
/// solid fixture appears or goes near it (a tile broken under it, a neighbour taken away). Its
/// contacts with static bodies end and begin again as it freezes and thaws; it stays Dynamic to
/// game code, with zero velocity, and reads as sleeping.
///
/// Layers: 16 named layers (0 "Default"); a collider's fixtures get category bit 1 << layer of
/// its GameObject and the mask of that layer's row in the collision matrix. Queries read the
/// objects' current layers, so a layer change counts for them at once.
class PhysicsWorld {
 public:
  static constexpr int kMaxLayers = 16;
  static constexpr int kAllLayers = -1;
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;
  /// A body slower than this (units and radians per second) counts as resting...
  static constexpr float kRestSpeed = 0.05f;
  static constexpr float kRestAngularSpeed = 0.25f;
  /// ...and freezes after this long (Box2D's own time to sleep).
  static constexpr float kRestSeconds = 0.5f;
  /// A body overlapping a shape deeper than this is being pushed out of it, not resting; after
  /// kStuckSeconds of that, slow, it is stuck there and freezes all the same.
  static constexpr float kRestPenetration = 0.05f;
  static constexpr float kStuckSeconds = 2.f;
  /// Continuous collision (Box2D's time of impact, a search per touching pair each step) runs
  /// only in steps where an awake bullet or a body faster than this (units per second) moves:
  /// slower, nothing goes a fifth of a unit in a step, far less than the one-unit tiles, walls
  /// and floors are thick.
  static constexpr float kContinuousSpeed = 10.f;

  PhysicsWorld();
  ~PhysicsWorld();

  /// Whether a step of `world` needs continuous collision (see kContinuousSpeed): asked before
  /// every step, and by a bench's bare copy of the world, which keeps the same rule.
  static bool NeedsContinuous(const b2World& world);

  /// The running engine's physics world, or null; the engine sets it.
  static PhysicsWorld* Current();
  static void SetCurrent(PhysicsWorld* w);
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// One fixed step of `dt` seconds: push changes, simulate, sync transforms, deliver contacts.
  void Step(float dt);
  /// Called in every step once the game's changes are in Box2D, just before Box2D steps (a
  /// bench's bare copy of the world takes the game's bodies from here).
  std::function<void(b2World&)> beforeBox2dStep;

  Vector2 gravity() const;
  void SetGravity(Vector2 g);

  // --- Layers ---------------------------------------------------------------------------------
  /// Index of a named layer, or -1.
  int NameToLayer(std::string_view name) const;
  /// Name of a layer, or "" when it is unnamed or out of range.
  std::string_view LayerToName(int layer) const;
  /// Names the first free layer and returns its index; an existing name returns its layer;
  /// -1 (with a warning) when all 16 are taken or the name is empty.
  int AddLayer(std::string_view name);
  /// Stops (or restarts) contacts between two layers; touching pairs end on the next step.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  /// Bits of the layers that `layer` collides with.
  uint16_t GetLayerCollisionMask(int layer) const;
  /// Re-reads the layers of every collider on `object` and its children now. Needed only for a
  /// collider on a child object whose layer differs from its rigidbody's object and changes.
  void RefreshFilters(GameObject* object);

  /// Bits of the layers whose resting dynamic bodies freeze (0: none, the default).
  void SetRestingFreezeLayers(int layerMask);
  int restingFreezeLayers() const { return freezeLayers_; }

  // --- Queries (trigger colliders included; disabled ones never are) -------------------------
  /// Every collider whose shape overlaps the circle, on a layer in `layerMask`.
  std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask = kAllLayers) const;
  /// As OverlapCircleAll into `results` (cleared first, capacity kept); returns the count.
  int OverlapCircleNonAlloc(Vector2 center, float radius, std::vector<Collider2D*>& results,
                            int layerMask = kAllLayers) const;
  /// One collider overlapping the circle, or null.
  Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = kAllLayers) const;
  /// One collider containing the point, or null.
  Collider2D* OverlapPoint(Vector2 point, int layerMask = kAllLayers) const;
  /// Closest collider along the ray within `distance`; a ray starting inside a shape ignores it.
  RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = INFINITY,
                       int layerMask = kAllLayers) const;

  /// Bodies in the world (rigidbodies plus one static body per collider without a rigidbody).
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  /// Enabled and awake non-static bodies, and the contacts Box2D keeps (benches, diagnostics).
  int awakeBodyCount() const;
  int enabledBodyCount() const;
  int contactCount() const;
  /// Dynamic bodies frozen at rest now (counted among the enabled, not the awake ones).
  int frozenBodyCount() const;
  /// "name x count" of the enabled moving bodies, most first (diagnostics of a growing world).
  std::string MovingBodySummary(size_t top = 6) const;
  /// Events waiting for the next delivery (tests and diagnostics).
  size_t pendingEventCount() const { return events_.size(); }
  /// The Box2D world, for what this layer does not wrap. Never create or destroy bodies through it.
  b2World& box2d() { return *world_; }

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  class Listener;

  enum class BodyKind : uint8_t { Static, Kinematic, Dynamic };

  // One per b2Body; the body's user data holds its index here.
  struct BodyRecord {
    b2Body* body;
    Transform* transform;
    GameObject* owner;
    Rigidbody2D* rigidbody;      // null for a collider's own static body
    Collider2D* staticCollider;  // the collider owning a static body, else null
    // The pose at the last sync, as the Transform reads it back and as Box2D holds it.
    Vector2 position;
    float rotation;  // degrees in [0, 360)
    Vector2 bodyPosition;
    float bodyAngle;  // radians
    Vector2 scale;
    int layer;
    float restTime = 0.f;  // seconds at rest, for freezing
    bool frozen = false;
    bool enabled = false;  // as the body is (SetBodyEnabled keeps them together)
  };

  enum class EventKind : uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
  struct PendingEvent {
    EventKind kind = EventKind::CollisionEnter;
    Ref<Collider2D> a, b;  // the colliders of fixture A and fixture B
    int pointCount = 0;
    std::array<Vector2, 2> points{};
    std::array<float, 2> separations{};
    Vector2 normal;            // from a toward b
    Vector2 relativeVelocity;  // b's velocity minus a's
  };

  struct MoveRequest {
    Rigidbody2D* rigidbody = nullptr;
    bool hasPosition = false, hasRotation = false;
    Vector2 position;
    float rotation = 0.f;  // degrees
    // Velocities to restore after the step that performed the move.
    float savedVx = 0.f, savedVy = 0.f, savedW = 0.f;
  };

  b2Body* CreateBody(GameObject* owner, Rigidbody2D* rigidbody, Collider2D* staticCollider, BodyKind kind,
                     bool enabled);
  void DestroyBody(b2Body* body);
  BodyRecord& RecordOf(b2Body* body);
  /// Enables or disables the body, keeping the list of enabled records: every pass of a step
  /// goes over those alone, in the order of the records, so pooled bodies lying disabled cost
  /// the step nothing.
  void SetBodyEnabled(b2Body* body, bool enabled);
  void ListEnabled(size_t index);
  void UnlistEnabled(size_t index);
  /// NeedsContinuous over the enabled records (the same bodies as the world's list holds).
  bool AnyFastBody() const;

 public:
  /// A collider of `object` just built its fixtures on `body` from the object's current layer:
  /// the body's record takes that layer, so a later change is still noticed.
  void NoteFiltersBuilt(b2Body* body, const GameObject* object);

 private:
  /// Puts the body at its Transform's pose now (used when a body is enabled again).
  void SyncBodyFromTransform(b2Body* body);
  /// Moves body and Transform together and records the pose as synced.
  void Teleport(b2Body* body, Vector2 position, float degrees);
  void QueueMove(Rigidbody2D* rb, const Vector2* position, const float* rotation);
  void CancelMoves(Rigidbody2D* rb);
  uint16_t CategoryBits(int layer) const;
  uint16_t MaskBits(int layer) const;
  void RefreshAllFilters();
  /// Puts the body at the Transform's pose and records both sides as synced.
  void PushPose(BodyRecord& r, Vector2 position, float degrees);
  void PushChanges(float dt);
  void PullTransforms();
  void RestoreMoveVelocities();
  void Freeze(BodyRecord& r);
  void Thaw(BodyRecord& r);
  /// Thaws a frozen body now, or after the step when called inside it.
  void ThawBody(b2Body* body);
  /// Thaws every frozen body with a solid fixture overlapping the box (grown by a small margin).
  void ThawAround(Vector2 lower, Vector2 upper);
  void ThawAroundBody(const b2Body* body);
  /// Frozen bodies with a solid fixture in the box (grown by a small margin), added to `found`.
  void FrozenIn(Vector2 lower, Vector2 upper, std::vector<b2Body*>& found) const;
  /// Frozen bodies whose solid fixtures reach the body's, into `found` (cleared first).
  void FrozenTouching(const b2Body* body, std::vector<b2Body*>& found) const;
  void ThawAroundFixture(const b2Fixture* fixture);
  void ThawQueued();
  void FreezeResting(float dt);
  /// Lies still on something solid, out of every shape it touches (or `stuck` in one).
  static bool RestsOnSomething(b2Body* body, bool stuck);
  void DeliverEvents();
  void DeliverSide(const PendingEvent& e, bool sideA);
  static PendingEvent MakeEvent(EventKind kind, Collider2D* a, Collider2D* b);
  void OnBeginContact(b2Contact* contact);
  void OnEndContact(b2Contact* contact);
  bool LayerInMask(const Collider2D* c, int layerMask) const;

  std::unique_ptr<b2World> world_;
  /// Indices of the records whose bodies are enabled, ascending.
  std::vector<size_t> enabled_;
  std::unique_ptr<Listener> listener_;
  std::array<std::string, kMaxLayers> layerNames_;
  std::array<uint16_t, kMaxLayers> layerMasks_;
  std::vector<BodyRecord> bodies_;
  std::vector<PendingEvent> events_;
  std::vector<MoveRequest> moves_;
  std::vector<MoveRequest> movesInStep_;
  PairCounter bodyPairs_;
  PairCounter triggerPairs_;
  bool delivering_ = false;
  uint16_t freezeLayers_ = 0;
  // Set while this layer changes a body's type: contacts ending then are not a disturbance.
  bool switching_ = false;
  int frozenCount_ = 0;
  std::vector<b2Body*> thawQueue_;
  std::vector<std::pair<Vector2, Vector2>> thawAreas_;
  // Scratch lists of the thaws, kept so that thawing allocates nothing once warmed up.
  std::vector<b2Body*> thawWork_, touchScratch_, aroundScratch_, queueScratch_;
  std::vector<std::pair<Vector2, Vector2>> areaScratch_;
  mutable bool warnedBadLayer_ = false;
};

}  // namespace platform
