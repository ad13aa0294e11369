/*
 * Turns changes to an object's own switch or its parent into one effective active state, and runs
 * component hooks when that state flips. SetActive and OnParentChanged both end in RefreshActive,
 * which walks the subtree through BecameActive or BecameInactive, while Attach gives a single new
 * component the same wake-up. Flags are written before the hook they describe, since hooks may
 * call back into these methods. The Destroy functions only queue work on the scene or the
 * scheduler.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/HierarchyEpoch.h"
#include "platform/core/LayoutEpoch.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"

namespace platform {

namespace {
// The children as they were when a show or hide began (hooks may reparent); on the stack for
// the usual handful, so pooling a body allocates nothing.
class ChildrenCopy {
 public:
  explicit ChildrenCopy(const std::vector<Transform*>& live) : n_(live.size()) {
    if (n_ <= kSmall) {
      std::copy(live.begin(), live.end(), small_);
      data_ = small_;
    } else {
      big_ = live;
      data_ = big_.data();
    }
  }
  Transform* const* begin() const { return data_; }
  Transform* const* end() const { return data_ + n_; }

 private:
  static constexpr size_t kSmall = 8;
  size_t n_;
  Transform* small_[kSmall];
  std::vector<Transform*> big_;
  // Points into this object's own small_ or big_, so an instance must be used where it was built.
  Transform* const* data_;
};
}  // namespace

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) {}

GameObject::~GameObject() {
  // Members are destroyed after this body, so each component's destructor already sees a null
  // owner.
  for (auto& c : components_) c->gameObject_ = nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  HierarchyEpoch::Bump();
  c->gameObject_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (scene_) scene_->Register(raw);
  if (scene_ && scene_->building()) {
    scene_->pendingWake_.push_back(raw);
    return;
  }
  if (activeInHierarchy_ && !pendingDestroy_) {
    raw->awoken_ = true;
    raw->Awake();
    // Awake may have disabled, hidden or destroyed the component, or already enabled it through a
    // nested SetActive, so every condition is read again.
    if (raw->enabled_ && !raw->enableCalled_ && activeInHierarchy_ && !raw->pendingDestroy_) {
      raw->enableCalled_ = true;
      raw->QueueStart();
      raw->OnEnable();
    }
  }
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  if (HasKind(Component::kKindRectTransform)) LayoutEpoch::Bump();
  RefreshActive();
}

void GameObject::OnParentChanged() {
  if (HasKind(Component::kKindRectTransform)) LayoutEpoch::Bump();
  RefreshActive();
}

void GameObject::RefreshActive() {
  Transform* p = transform.parent();
  // An object switched on under a hidden parent yields false, the value it already had, so no hook
  // runs until the parent shows.
  bool now = activeSelf_ && (!p || p->gameObject->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now)
    BecameActive();
  else
    BecameInactive();
}

void GameObject::BecameActive() {
  bool deferAwake = scene_ && scene_->building();
  // Index loop: a hook may add components to this object.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->pendingDestroy_) continue;
    if (!c->awoken_) {
      if (deferAwake) continue;  // woken when the build closes
      c->awoken_ = true;
      c->Awake();
      // The hook hid this object again and the nested BecameInactive has already run, so going on
      // would enable components and children of a hidden object.
      if (!activeInHierarchy_) return;
    }
    if (c->enabled_ && !c->enableCalled_) {
      c->enableCalled_ = true;
      c->QueueStart();
      c->OnEnable();
      if (!activeInHierarchy_) return;
    }
  }
  ChildrenCopy kids(transform.children());
  for (Transform* child : kids) {
    GameObject* g = child->gameObject;
    // A hook on an earlier sibling may have shown this child already; the second test keeps it
    // from being walked twice.
    if (g->activeSelf_ && !g->activeInHierarchy_) {
      g->activeInHierarchy_ = true;
      g->BecameActive();
    }
  }
}

void GameObject::BecameInactive() {
  Scheduler* scheduler = Scheduler::Current();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
      // Comes after OnDisable so that routines the hook itself starts are covered too.
      if (scheduler) scheduler->CancelRoutines(c);
    }
  }
  ChildrenCopy kids(transform.children());
  for (Transform* child : kids) {
    GameObject* g = child->gameObject;
    if (g->activeInHierarchy_) {
      g->activeInHierarchy_ = false;
      g->BecameInactive();
    }
  }
}

void Destroy(GameObject* object) {
  if (!object || object->pendingDestroy()) return;
  if (object->scene()) object->scene()->QueueDestroy(object);
}

void Destroy(Component* component) {
  if (!component || !component->gameObject()) return;
  if (Scene* s = component->gameObject()->scene()) s->QueueDestroy(component);
}

void Destroy(GameObject* object, float seconds) {
  if (!object) return;
  // The object may die before the delay ends; the Ref then reads null and the callback does
  // nothing.
  Ref<GameObject> ref(object);
  if (Scheduler* s = Scheduler::Current()) {
    s->Delay(seconds, [ref] {
      if (GameObject* g = ref.Get()) Destroy(g);
    });
  } else {
    Destroy(object);
  }
}

}  // namespace platform
