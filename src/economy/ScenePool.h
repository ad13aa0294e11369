#pragma once
// The pool of the scene's objects a component takes and hands back (the ore and money bodies,
// the dirt puffs).

#include <functional>
#include <memory>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"

namespace game {

/// One taken is shown; one handed back goes through `onRelease`, is hidden and kept, up to
/// `maxSize`, beyond which it is destroyed. Nothing is taken before Open. Close, when the owner
/// goes, leaves the objects to the scene, which frees them itself.
class ScenePool {
 public:
  ScenePool() = default;
  ScenePool(const ScenePool&) = delete;
  ScenePool& operator=(const ScenePool&) = delete;
  ~ScenePool() { Close(); }

  void Open(std::function<platform::GameObject*()> create,
            std::function<void(platform::GameObject*)> onRelease, int capacity, int maxSize) {
    platform::ObjectPoolConfig<platform::GameObject> config;
    config.create = std::move(create);
    config.onGet = [](platform::GameObject* g) { g->SetActive(true); };
    config.onRelease = [release = std::move(onRelease)](platform::GameObject* g) {
      if (release) release(g);
      g->SetActive(false);
    };
    config.onDestroy = [this](platform::GameObject* g) {
      if (!closing_) platform::Destroy(g);
    };
    config.collectionCheck = true;
    config.defaultCapacity = capacity;
    config.maxSize = maxSize;
    pool_ = std::make_unique<platform::ObjectPool<platform::GameObject>>(std::move(config));
  }

  /// A shown object, or null (not open, or the create callback gave none).
  platform::GameObject* Get() { return pool_ ? pool_->Get() : nullptr; }
  void Release(platform::GameObject* g) {
    if (g && pool_) pool_->Release(g);
  }
  int CountAll() const { return pool_ ? pool_->CountAll() : 0; }
  int CountInactive() const { return pool_ ? pool_->CountInactive() : 0; }

  void Close() {
    closing_ = true;
    pool_.reset();
  }

 private:
  bool closing_ = false;
  std::unique_ptr<platform::ObjectPool<platform::GameObject>> pool_;
};

}  // namespace game
