#pragma once
// A pool of reusable objects: bodies and effects are taken from it and handed back rather than
// created and destroyed each time.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace platform {

/// Callbacks and limits of an ObjectPool<T>.
template <class T>
struct ObjectPoolConfig {
  /// Makes a new object when the pool is empty. Required.
  std::function<T*()> create;
  /// Called on every object handed out by Get, new or reused.
  std::function<void(T*)> onGet;
  /// Called on every object handed back by Release, before it is kept or destroyed.
  std::function<void(T*)> onRelease;
  /// Ends an object's life: one released beyond maxSize, and every pooled one on Clear.
  std::function<void(T*)> onDestroy;
  /// Reports (and ignores) a release of an object that is already in the pool. Costs a scan of
  /// the pooled objects per release.
  bool collectionCheck = true;
  /// How many pooled objects to reserve room for up front.
  int defaultCapacity = 10;
  /// Most objects kept in the pool; beyond that, released objects are destroyed.
  int maxSize = 10000;
};

/// Holds inactive objects by pointer; the callbacks decide how they are made and freed. Objects
/// out on loan are the borrower's to release. Destroying the pool destroys the pooled objects.
template <class T>
class ObjectPool {
 public:
  explicit ObjectPool(ObjectPoolConfig<T> config) : config_(std::move(config)) {
    if (config_.maxSize < 1) {
      LogError("ObjectPool: maxSize {} is below 1; keeping at most 1 object", config_.maxSize);
      config_.maxSize = 1;
    }
    if (!config_.create) LogError("ObjectPool: no create callback; Get will return nullptr");
    inactive_.reserve(static_cast<std::size_t>(std::clamp(config_.defaultCapacity, 0, config_.maxSize)));
  }
  ~ObjectPool() { Clear(); }
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  /// The most recently released object, or a new one when the pool is empty; nullptr only when
  /// the create callback gives none.
  T* Get() {
    T* object = nullptr;
    if (inactive_.empty()) {
      object = config_.create ? config_.create() : nullptr;
      if (object == nullptr) return nullptr;
      ++countAll_;
    } else {
      object = inactive_.back();
      inactive_.pop_back();
    }
    if (config_.onGet) config_.onGet(object);
    return object;
  }

  /// Hands `object` back: kept for reuse, or destroyed when the pool already holds maxSize.
  void Release(T* object) {
    if (object == nullptr) {
      LogWarning("ObjectPool: ignoring the release of a null object");
      return;
    }
    if (config_.collectionCheck && std::find(inactive_.begin(), inactive_.end(), object) != inactive_.end()) {
      LogError("Trying to release an object that has already been released to the pool.");
      return;
    }
    if (config_.onRelease) config_.onRelease(object);
    if (CountInactive() < config_.maxSize) {
      inactive_.push_back(object);
    } else {
      --countAll_;
      if (config_.onDestroy) config_.onDestroy(object);
    }
  }

  /// Destroys every pooled object. Objects out on loan stay counted and may still be released.
  void Clear() {
    std::vector<T*> pooled;
    pooled.swap(inactive_);  // a destroy callback may touch the pool
    countAll_ -= static_cast<int>(pooled.size());
    if (config_.onDestroy) {
      for (T* object : pooled) config_.onDestroy(object);
    }
  }

  /// Objects made by this pool and not yet destroyed, pooled or on loan.
  int CountAll() const { return countAll_; }
  /// Objects on loan.
  int CountActive() const { return countAll_ - CountInactive(); }
  /// Objects waiting in the pool.
  int CountInactive() const { return static_cast<int>(inactive_.size()); }

 private:
  ObjectPoolConfig<T> config_;
  std::vector<T*> inactive_;
  int countAll_ = 0;
};

}  // namespace platform
