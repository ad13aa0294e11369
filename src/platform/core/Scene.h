#pragma once
// A scene owns its objects and runs their lifecycle phases.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace platform {

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  /// -1 for scenes that are not in the build list (the don't-destroy-on-load scene).
  int buildIndex() const { return buildIndex_; }

  /// Creates an active, empty object (under `parent` when given).
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  std::vector<GameObject*> GetRootGameObjects() const;
  /// First object active in the hierarchy with this name.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& o : objects_) {
      if (o->pendingDestroy_ || (!includeInactive && !o->activeInHierarchy())) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  size_t objectCount() const { return objects_.size(); }
  /// Calls `f` on every object of the scene in order (inactive and dying ones included).
  template <class F>
  void ForEachObject(F&& f) const {
    for (auto& o : objects_) f(*o);
  }
  /// Every component added to the scene's objects (inactive ones included), in order of adding.
  const std::vector<Component*>& components() const { return components_; }

  /// While a build is open, added components wait; when the outermost closes they get
  /// Awake then OnEnable in the order they were added (fields set by the builder are in place).
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }

  // Frame phases, called by the engine in its fixed order.
  void RunStart();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  /// Runs OnDisable/OnDestroy for everything queued and frees it; true when anything was freed.
  bool FlushDestroys();
  /// Destroys every object now (scene unload).
  void DestroyAll();

  void QueueDestroy(GameObject* object);
  void QueueDestroy(Component* component);

  /// Moves a root object and its subtree into `other` (objects that survive scene loads).
  void MoveRootTo(GameObject* root, Scene& other);

 private:
  friend class GameObject;
  friend class Component;
  void Register(Component* c);
  void Unlist(Component* c);
  void MarkSubtree(GameObject* o, std::vector<GameObject*>& out);
  void CollectSubtree(GameObject* o, std::vector<GameObject*>& out);

  std::string name_;
  int buildIndex_;
  int buildDepth_ = 0;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  // Only the components that have the hook, in the order they joined the scene.
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  /// Became live and not started yet; started in the order they joined the scene.
  std::vector<Component*> startQueue_;
  std::vector<Component*> startBatch_;
  uint64_t nextOrder_ = 0;
  std::vector<Component*> pendingWake_;
  std::vector<GameObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
};

/// Opens a build on a scene for the lifetime of the scope.
class SceneBuild {
 public:
  explicit SceneBuild(Scene& s) : scene_(s) { scene_.BeginBuild(); }
  ~SceneBuild() { scene_.EndBuild(); }
  SceneBuild(const SceneBuild&) = delete;
  SceneBuild& operator=(const SceneBuild&) = delete;

 private:
  Scene& scene_;
};

}  // namespace platform
