#pragma once
// Base of everything the engine can destroy, and the handle that notices it.

#include <cassert>
#include <memory>

namespace platform {

/// Base of GameObject and Component: a run-unique instance id and a liveness token.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Unique for the whole run; never reused.
  int GetInstanceID() const { return instanceId_; }
  /// False once the engine has destroyed this object (at the end of the frame of Destroy).
  bool IsAlive() const { return *alive_; }
  const std::shared_ptr<bool>& AliveToken() const { return alive_; }

 protected:
  void MarkDead() { *alive_ = false; }

 private:
  int instanceId_;
  std::shared_ptr<bool> alive_;
};

/// A reference that may outlive its target: reads as null once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* target) : ptr_(target), alive_(target ? target->AliveToken() : nullptr) {}  // NOLINT
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}  // NOLINT

  T* Get() const { return alive_ && *alive_ ? ptr_ : nullptr; }
  T* operator->() const {
    T* p = Get();
    assert(p && "dereferencing a destroyed or empty Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() {
    ptr_ = nullptr;
    alive_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<bool> alive_;
};

}  // namespace platform
