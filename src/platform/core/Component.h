#pragma once
// Behaviour attached to a GameObject; the engine calls its hooks.

#include <cstdint>
#include <functional>
#include <type_traits>

#include "platform/core/Object.h"

namespace platform {

class GameObject;
class Transform;
class Collider2D;
class RequiredRefs;
struct Collision2D;
struct PointerEventData;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;

  /// The behaviour's own switch; disabling calls OnDisable and stops its updates.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  /// Enabled, awake and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// Names the references this component needs in the game (see SceneCheck); the check after
  /// each scene build reports those left unset.
  virtual void DeclareRequired(RequiredRefs&) const {}

  // Lifecycle hooks, in the order the engine calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Physics hooks, delivered after the physics step.
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D*) {}
  virtual void OnTriggerExit2D(Collider2D*) {}

  // Pointer hooks (interface and world objects under the pointer).
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
  virtual void OnDrop(PointerEventData&) {}
  /// True when this component wants pointer events (lets the event system skip the rest).
  virtual bool HandlesPointer() const { return false; }

  // Timed calls owned by this component: cancelled when it is destroyed.
  /// Calls fn once after `seconds` (game time, or real time). Keeps running while hidden.
  uint64_t Invoke(float seconds, std::function<void()> fn, bool realTime = false);
  /// Calls fn every `interval` seconds, first after `firstDelay` (interval when negative).
  /// A repeating routine: it stops when the object is hidden.
  uint64_t StartRepeating(float interval, std::function<void()> fn, bool realTime = false,
                          float firstDelay = -1.f);
  /// Calls step(dt) every frame until it returns false. Stops when the object is hidden.
  uint64_t StartRoutine(std::function<bool(float dt)> step, bool realTime = false);
  void StopRoutine(uint64_t handle);
  /// Stops repeating routines (not delayed calls), as hiding does.
  void StopAllRoutines();
  /// Cancels delayed calls and routines.
  void CancelAllTimers();

  template <class T>
  T* GetComponent() const;

  /// Which per-frame hooks a class overrides; the scene keeps only those in its frame lists.
  enum Hook : uint8_t { kHookStart = 1, kHookFixedUpdate = 2, kHookUpdate = 4, kHookLateUpdate = 8 };
  template <class T>
  static constexpr uint8_t HooksOf() {
    using Plain = void (Component::*)();
    uint8_t h = 0;
    if constexpr (!std::is_same_v<decltype(&T::Start), Plain>) h |= kHookStart;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) h |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), Plain>) h |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Plain>) h |= kHookLateUpdate;
    return h;
  }

  /// Kinds the canvas looks for on every node, set by those classes' constructors so the layout
  /// and draw walks need no runtime type lookups.
  enum Kind : uint8_t {
    kKindRectTransform = 1,
    kKindUiBehaviour = 2,
    kKindGraphic = 4,
    kKindSelectable = 8,
    kKindCanvasGroup = 16,
    kKindRectMask = 32,
    kKindCanvas = 64,
  };
  uint8_t kinds() const { return kinds_; }

 protected:
  void AddKind(Kind k) { kinds_ |= k; }

 private:
  friend class GameObject;
  friend class Scene;
  /// Asks the scene to run Start before the next updates (the component just became live).
  void QueueStart();
  GameObject* gameObject_ = nullptr;
  uint64_t order_ = 0;
  uint8_t hooks_ = 0;
  uint8_t kinds_ = 0;
  bool queuedStart_ = false;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;
  bool pendingDestroy_ = false;
};

}  // namespace platform
