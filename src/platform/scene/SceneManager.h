#pragma once
// Scenes by build index, loaded and unloaded over frames, with the active scene.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneCheck.h"

namespace platform {

enum class LoadSceneMode { Single, Additive };

/// A load or unload in progress: done a frame after it was asked for, then callbacks run.
class AsyncOperation {
 public:
  bool isDone() const { return isDone_; }
  float progress() const { return isDone_ ? 1.f : 0.f; }
  /// Called once when the operation completes (at once when it already has).
  void OnCompleted(std::function<void(AsyncOperation&)> fn);
  Scene* scene() const { return scene_; }

 private:
  friend class SceneManager;
  void Complete();
  bool isDone_ = false;
  Scene* scene_ = nullptr;
  std::vector<std::function<void(AsyncOperation&)>> completed_;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  SceneManager();
  ~SceneManager();

  /// The running engine's scene manager, or null; the engine sets it.
  static SceneManager* Current();
  /// Like Current(); asserts that an engine is running.
  static SceneManager& Get();
  static void SetCurrent(SceneManager* s);

  /// Adds a scene to the build list; the builder creates its objects.
  void Register(int buildIndex, std::string name, Builder builder);
  bool IsRegistered(int buildIndex) const { return builders_.count(buildIndex) > 0; }

  /// Loads now. Single unloads every other scene first (survivors stay).
  Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  /// Loads on the next frame; completion callbacks run the frame after that.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                 LoadSceneMode mode = LoadSceneMode::Additive);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);

  Scene* GetActiveScene() const { return active_; }
  /// What the check after the last scene build found unset (each was logged as an error).
  const std::vector<MissingRef>& lastSceneCheck() const { return lastCheck_; }
  bool SetActiveScene(Scene* scene);
  Scene* GetSceneByBuildIndex(int buildIndex) const;
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  Scene* GetSceneAt(int i) const { return scenes_.at(static_cast<size_t>(i)).get(); }
  /// The scene of objects that survive loads.
  Scene& DontDestroyScene() { return *dontDestroy_; }
  void DontDestroyOnLoad(GameObject* object);

  /// Old and new active scene.
  Event<Scene*, Scene*> activeSceneChanged;
  /// A scene finished loading (its objects are awake).
  Event<Scene*> sceneLoaded;

  /// Runs pending operations; the engine calls it at the start of each frame.
  void Update();
  /// Every loaded scene and then the survivors' scene.
  template <class F>
  void ForEachScene(F&& f) {
    size_t n = scenes_.size();
    for (size_t i = 0; i < n && i < scenes_.size(); ++i) f(*scenes_[i]);
    f(*dontDestroy_);
  }
  /// Destroys every scene (shutdown).
  void UnloadAll();

 private:
  std::vector<MissingRef> lastCheck_;
  struct Pending {
    enum class Kind { Load, Unload } kind;
    int buildIndex;
    LoadSceneMode mode;
    Scene* target;
    std::shared_ptr<AsyncOperation> op;
    int framesLeft;
  };
  void Unload(Scene* scene);
  std::map<int, std::pair<std::string, Builder>> builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> dontDestroy_;
  Scene* active_ = nullptr;
  std::vector<Pending> pending_;
};

}  // namespace platform
