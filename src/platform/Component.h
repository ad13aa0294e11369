#pragma once
// Behaviour attached to a GameObject; the engine calls its hooks.

#include <cstdint>
#include <functional>

#include "platform/Object.h"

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

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;
  bool pendingDestroy_ = false;
};

}  // namespace platform
