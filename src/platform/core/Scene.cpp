/*
 * Owns a set of game objects and drives their components through waking, starting, frame updates
 * and destruction. Components added during a build wait until EndBuild gives them Awake and
 * OnEnable; they then queue for RunStart, and the update passes call only started ones.
 * Destruction is deferred: QueueDestroy records the request, and FlushDestroys runs the handlers,
 * removes the raw pointers and then frees. The component lists hold non-owning pointers into what
 * objects_ owns, so entries must leave them before their object is freed.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/HierarchyEpoch.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
bool Live(const Component* c) {
  return c->isActiveAndEnabled();
}
}  // namespace

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  DestroyAll();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  HierarchyEpoch::Bump();
  objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
  // objects_ holds unique_ptrs, so this raw pointer stays good when the vector grows or the object
  // moves to another scene, until the object is freed.
  GameObject* g = objects_.back().get();
  if (parent) {
    g->transform.SetParent(parent, false);
  }
  return g;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->transform.parent() && !o->pendingDestroy_) out.push_back(o.get());
  return out;
}

GameObject* Scene::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->name == name && o->activeInHierarchy() && !o->pendingDestroy_) return o.get();
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->tag == tag && o->activeInHierarchy() && !o->pendingDestroy_) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->tag == tag && o->activeInHierarchy() && !o->pendingDestroy_) out.push_back(o.get());
  return out;
}

void Scene::Register(Component* c) {
  // RunStart sorts by this number, because components may become live in another order than the
  // one they joined in.
  c->order_ = nextOrder_++;
  components_.push_back(c);
  if (c->hooks_ & Component::kHookFixedUpdate) fixedUpdaters_.push_back(c);
  if (c->hooks_ & Component::kHookUpdate) updaters_.push_back(c);
  if (c->hooks_ & Component::kHookLateUpdate) lateUpdaters_.push_back(c);
}

void Scene::Unlist(Component* c) {
  std::erase(components_, c);
  std::erase(fixedUpdaters_, c);
  std::erase(updaters_, c);
  std::erase(lateUpdaters_, c);
  std::erase(startQueue_, c);
  c->queuedStart_ = false;
}

void Scene::EndBuild() {
  // Builds nest: at depth 2 the inner close drops the count to 1 and returns, and the outer one
  // reaches 0 and wakes the queue.
  if (--buildDepth_ > 0) return;
  // Index loop: Awake may add components, which join the end of the queue.
  for (size_t i = 0; i < pendingWake_.size(); ++i) {
    Component* c = pendingWake_[i];
    GameObject* g = c->gameObject();
    // An entry may have been destroyed, woken or deactivated since it was added. One on an
    // inactive object leaves the queue without Awake, since the queue is cleared at the end.
    if (!g || c->pendingDestroy_ || g->pendingDestroy_ || c->awoken_ || !g->activeInHierarchy()) continue;
    c->awoken_ = true;
    c->Awake();
    // Awake may have disabled, deactivated or destroyed the component, so its state is read again.
    // FlushDestroys later relies on enableCalled_ to pair OnDisable with this OnEnable.
    if (c->enabled_ && !c->enableCalled_ && g->activeInHierarchy() && !c->pendingDestroy_) {
      c->enableCalled_ = true;
      c->QueueStart();
      c->OnEnable();
    }
  }
  pendingWake_.clear();
}

void Scene::RunStart() {
  if (startQueue_.empty()) return;
  // Only those queued before this pass: a component added by a Start waits for the next pass.
  startBatch_.swap(startQueue_);
  startQueue_.clear();
  // The flag mirrors membership of startQueue_, which these components have just left.
  for (Component* c : startBatch_) c->queuedStart_ = false;
  std::sort(startBatch_.begin(), startBatch_.end(),
            [](const Component* a, const Component* b) { return a->order_ < b->order_; });
  for (size_t i = 0; i < startBatch_.size(); ++i) {
    Component* c = startBatch_[i];
    if (!c) continue;
    // A component that went dark again is queued anew when it is next enabled.
    if (c->started_ || !Live(c)) continue;
    // Set even when there is no Start hook, because the update passes skip whatever is not
    // started.
    c->started_ = true;
    if (c->hooks_ & Component::kHookStart) c->Start();
  }
  startBatch_.clear();
}

void Scene::RunFixedUpdate() {
  // The count is taken up front, so a component that joins during the pass waits for the next one.
  // Nothing is started here; a component still waiting for Start is passed over.
  size_t n = fixedUpdaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = fixedUpdaters_[i];
    if (c->started_ && Live(c)) c->FixedUpdate();
  }
}

void Scene::RunUpdate() {
  // Starting first lets a component that became live earlier in the frame get Start and its first
  // Update together.
  RunStart();
  size_t n = updaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updaters_[i];
    // Tested right before the call, since an earlier Update in this loop may have disabled the
    // component.
    if (c->started_ && Live(c)) c->Update();
  }
}

void Scene::RunLateUpdate() {
  size_t n = lateUpdaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = lateUpdaters_[i];
    if (c->started_ && Live(c)) c->LateUpdate();
  }
}

void Scene::QueueDestroy(GameObject* object) {
  // The flag is set by the flush, not here, so a queued object can still be found until then and
  // may be queued twice; MarkSubtree drops the repeat.
  if (object->pendingDestroy_) return;
  destroyObjects_.push_back(object);
}

void Scene::QueueDestroy(Component* component) {
  if (component->pendingDestroy_) return;
  destroyComponents_.push_back(component);
}

// Depth first, each parent ahead of its children; destroy callbacks and scene moves follow this
// order.
void Scene::CollectSubtree(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (Transform* c : o->transform.children()) CollectSubtree(c->gameObject, out);
}

void Scene::MarkSubtree(GameObject* o, std::vector<GameObject*>& out) {
  std::vector<GameObject*> sub;
  CollectSubtree(o, sub);
  for (GameObject* g : sub) {
    if (g->pendingDestroy_) continue;
    g->pendingDestroy_ = true;
    out.push_back(g);
  }
}

bool Scene::FlushDestroys() {
  bool any = false;
  // OnDestroy may destroy more; bounded so a handler that always re-queues cannot hang the frame.
  for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
    any = true;
    HierarchyEpoch::Bump();
    std::vector<GameObject*> doomed;
    // Taking the queue out leaves an empty one for the handlers to fill, and the next round picks
    // that up.
    auto roots = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (GameObject* g : roots) MarkSubtree(g, doomed);
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    // Sorting puts repeats side by side for unique: A, B, A becomes A, B. A repeat left in would
    // make the erase loop below read a component it had just freed. The callbacks of these
    // components therefore run in address order, not in queueing order.
    std::sort(comps.begin(), comps.end());
    comps.erase(std::unique(comps.begin(), comps.end()), comps.end());

    // OnDisable runs for the whole doomed set before the first OnDestroy in it.
    for (GameObject* g : doomed) {
      for (auto& c : g->components_) {
        if (c->enableCalled_) {
          c->enableCalled_ = false;
          c->OnDisable();
        }
      }
    }
    for (GameObject* g : doomed) {
      for (auto& c : g->components_) {
        c->pendingDestroy_ = true;
        if (c->awoken_) {
          c->awoken_ = false;
          c->OnDestroy();
        }
        c->MarkDead();
      }
      g->MarkDead();
    }
    for (Component* c : comps) {
      // Already handled above as part of a doomed object.
      if (c->pendingDestroy_) continue;
      c->pendingDestroy_ = true;
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
      }
      if (c->awoken_) c->OnDestroy();
      c->MarkDead();
    }

    auto dead = [](Component* c) { return c->pendingDestroy_; };
    // The test reads the component itself, so the lists must be purged while it still exists.
    std::erase_if(components_, dead);
    std::erase_if(fixedUpdaters_, dead);
    std::erase_if(updaters_, dead);
    std::erase_if(lateUpdaters_, dead);
    std::erase_if(startQueue_, dead);
    std::erase_if(pendingWake_, dead);
    for (Component* c : comps) {
      GameObject* g = c->gameObject();
      if (!g || g->pendingDestroy_) continue;
      std::erase_if(g->components_, [c](auto& p) { return p.get() == c; });
    }
    // Detach doomed roots from surviving parents before freeing.
    for (GameObject* g : doomed) {
      Transform* p = g->transform.parent();
      if (p && !p->gameObject->pendingDestroy_) g->transform.SetParent(nullptr, false);
    }
    std::erase_if(objects_, [](auto& o) { return o->pendingDestroy_; });
  }
  if (!destroyObjects_.empty() || !destroyComponents_.empty())
    LogWarning("Scene '{}': destroy handlers kept queueing more destroys; the rest waits a frame", name_);
  return any;
}

// Queueing the roots is enough, because the flush takes in their subtrees.
void Scene::DestroyAll() {
  for (auto& o : objects_)
    if (!o->transform.parent()) QueueDestroy(o.get());
  FlushDestroys();
  // Anything left (e.g. queued again by handlers) goes without callbacks.
  components_.clear();
  fixedUpdaters_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  startQueue_.clear();
  pendingWake_.clear();
  objects_.clear();
}

void Scene::MoveRootTo(GameObject* root, Scene& other) {
  if (&other == this || root->transform.parent()) return;
  std::vector<GameObject*> sub;
  CollectSubtree(root, sub);
  for (GameObject* g : sub) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [g](auto& p) { return p.get() == g; });
    if (it == objects_.end()) continue;
    HierarchyEpoch::Bump();
    other.objects_.push_back(std::move(*it));
    objects_.erase(it);
    g->scene_ = &other;
    for (auto& c : g->components_) {
      // Unlist resets queuedStart_, so it is read first; a component still waiting for Start then
      // waits in the other scene.
      const bool queued = c->queuedStart_;
      Unlist(c.get());
      // Numbers come from the other scene's counter: if it stands at 7, the next two components
      // get 7 and 8 and sort behind those already there.
      other.Register(c.get());
      if (queued) c->QueueStart();
    }
  }
}

}  // namespace platform
