/*
 * Owns the loaded scenes and loads or unloads them, either at once or through a queue that Update
 * works off. A load builds the scene, checks its references, settles the active scene and then
 * fires sceneLoaded. A queued operation does its work in one Update and completes in the next.
 * Objects kept across loads move to a separate scene outside the list, which UnloadAll empties
 * last.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/scene/SceneCheck.h"

namespace platform {

namespace {
SceneManager* currentSceneManager = nullptr;
}  // namespace

SceneManager* SceneManager::Current() { return currentSceneManager; }

SceneManager& SceneManager::Get() {
  assert(currentSceneManager && "no engine is running");
  return *currentSceneManager;
}

void SceneManager::SetCurrent(SceneManager* s) { currentSceneManager = s; }

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> fn) {
  if (isDone_) {
    fn(*this);
    return;
  }
  completed_.push_back(std::move(fn));
}

void AsyncOperation::Complete() {
  isDone_ = true;
  // isDone_ is already set and the list moved out, so a callback that registers another one has it
  // run at once and does not alter the list being walked.
  auto fns = std::move(completed_);
  completed_.clear();
  for (auto& f : fns) f(*this);
}

SceneManager::SceneManager() : dontDestroy_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() {
  UnloadAll();
}

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
  // Registering an index again replaces its name and builder.
  builders_[buildIndex] = {std::move(name), std::move(builder)};
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  auto it = builders_.find(buildIndex);
  if (it == builders_.end()) {
    LogError("Scene with build index {} is not in the build list", buildIndex);
    return nullptr;
  }
  // The index was looked up first, so an unknown one leaves the current scenes loaded.
  if (mode == LoadSceneMode::Single) {
    while (!scenes_.empty()) Unload(scenes_.back().get());
  }
  scenes_.push_back(std::make_unique<Scene>(it->second.first, buildIndex));
  Scene* s = scenes_.back().get();
  {
    // The scene is already in the list, but a Single load makes it active only later, so a builder
    // should use the scene it is handed. The scope closes the build before the check.
    SceneBuild build(*s);
    it->second.second(*s);
  }
  lastCheck_ = CheckScene(*s);
  if (!active_ || mode == LoadSceneMode::Single) SetActiveScene(s);
  sceneLoaded.Invoke(s);
  return s;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  pending_.push_back({Pending::Kind::Load, buildIndex, mode, nullptr, op, 1});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  auto op = std::make_shared<AsyncOperation>();
  pending_.push_back(
      {Pending::Kind::Unload, scene ? scene->buildIndex() : -1, LoadSceneMode::Additive, scene, op, 1});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
  return UnloadSceneAsync(GetSceneByBuildIndex(buildIndex));
}

bool SceneManager::SetActiveScene(Scene* scene) {
  if (scene == active_) return true;
  // Only null or a scene in the list can become active; the survivors' scene is refused.
  if (scene && std::none_of(scenes_.begin(), scenes_.end(), [scene](auto& s) { return s.get() == scene; }))
    return false;
  Scene* old = active_;
  active_ = scene;
  activeSceneChanged.Invoke(old, scene);
  return true;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
  for (auto& s : scenes_)
    if (s->buildIndex() == buildIndex) return s.get();
  return nullptr;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (!object || !object->scene() || object->scene() == dontDestroy_.get()) return;
  // The whole tree moves, so passing a child keeps its root and siblings too.
  Transform* root = object->transform.root();
  root->gameObject->scene()->MoveRootTo(root->gameObject, *dontDestroy_);
}

void SceneManager::Unload(Scene* scene) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& s) { return s.get() == scene; });
  if (it == scenes_.end()) return;
  // Leaves the list before its objects are destroyed, so lookups no longer find it, while this
  // pointer keeps it alive until activeSceneChanged has run.
  std::unique_ptr<Scene> owned = std::move(*it);
  scenes_.erase(it);
  owned->DestroyAll();
  if (active_ == scene) {
    active_ = nullptr;
    Scene* next = scenes_.empty() ? nullptr : scenes_.front().get();
    active_ = next;
    activeSceneChanged.Invoke(scene, next);
  }
}

void SceneManager::Update() {
  // Pending operations run one frame after they were asked for; each completes (callbacks)
  // on the frame after its work.
  std::vector<std::shared_ptr<AsyncOperation>> finished;
  // Requests made while this work runs land in the emptied queue and wait for the next Update. An
  // entry starts with framesLeft 1, works and is requeued with 0, then finishes one Update later.
  auto work = std::move(pending_);
  pending_.clear();
  for (auto& p : work) {
    if (p.framesLeft > 0) {
      --p.framesLeft;
      if (p.kind == Pending::Kind::Load) {
        p.op->scene_ = LoadScene(p.buildIndex, p.mode);
      } else if (p.target) {
        Unload(p.target);
      }
      pending_.push_back(p);
      continue;
    }
    finished.push_back(p.op);
  }
  for (auto& op : finished) op->Complete();
}

void SceneManager::UnloadAll() {
  while (!scenes_.empty()) Unload(scenes_.back().get());
  if (dontDestroy_) dontDestroy_->DestroyAll();
  // Operations still queued are dropped without running their callbacks.
  pending_.clear();
}

}  // namespace platform
