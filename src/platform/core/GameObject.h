#pragma once
// A named, tagged node of a scene holding a Transform and components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {

class Scene;

/// True when T itself (not only a base) declares the kind bit it is found by.
template <class T>
constexpr bool HasOwnKind() {
  if constexpr (requires { typename T::ComponentKindOwner; })
    return std::is_same_v<typename T::ComponentKindOwner, T>;
  else
    return false;
}

class GameObject : public Object {
 public:
  GameObject(Scene* scene, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  /// Physics and drawing layer index (0 "Default").
  int layer = 0;
  Transform transform{this};

  Scene* scene() const { return scene_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Shows or hides the object and its children (OnEnable / OnDisable, first Awake on first show).
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }
  bool pendingDestroy() const { return pendingDestroy_; }

  /// Adds a component; Awake and OnEnable run now when the object is active and not being built.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    owned->hooks_ = Component::HooksOf<T>();
    Attach(std::move(owned));
    return raw;
  }

  /// Whether a live component carries the kind bit (a cheap check for the interface kinds).
  bool HasKind(uint8_t kind) const {
    for (auto& c : components_)
      if ((c->kinds_ & kind) && !c->pendingDestroy_) return true;
    return false;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (T* t = As<T>(c.get()); t && !c->pendingDestroy_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (T* t = As<T>(c.get()); t && !c->pendingDestroy_) out.push_back(t);
    return out;
  }
  /// Depth-first, this object first; inactive children only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform.children())
      if (T* t = c->gameObject->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->parent())
      if (T* c = t->gameObject->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Called by Transform when the parent changes: active-in-hierarchy may change.
  void OnParentChanged();

 private:
  friend class Scene;
  /// The component as a T, or null. The kinds the canvas walks every frame carry a bit and need
  /// no runtime type lookup; a type below one of them is looked up only on components with the bit.
  template <class T>
  static T* As(Component* c) {
    if constexpr (HasOwnKind<T>()) {
      return (c->kinds_ & T::kComponentKind) ? static_cast<T*>(c) : nullptr;
    } else if constexpr (requires { T::kComponentKind; }) {
      return (c->kinds_ & T::kComponentKind) ? dynamic_cast<T*>(c) : nullptr;
    } else {
      return dynamic_cast<T*>(c);
    }
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (T* t = As<T>(c.get()); t && !c->pendingDestroy_) out.push_back(t);
    for (Transform* c : transform.children()) c->gameObject->CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> c);
  void RefreshActive();
  void BecameActive();
  void BecameInactive();

  Scene* scene_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

/// Destroys the object (with its children) at the end of the frame.
void Destroy(GameObject* object);
/// Destroys the component at the end of the frame.
void Destroy(Component* component);
/// Destroys the object after `seconds` of game time.
void Destroy(GameObject* object, float seconds);

}  // namespace platform
