/*
 * Moves the player between two scenes by changing which one is active and letting the active-scene
 * event swap the canvases and cameras. Going in, it activates the mini-game scene if that is
 * already loaded; otherwise it starts a load, and a routine polls it until CompletedLoadScene can
 * activate the result. The hub is paused for the whole trip. Coming back, the main scene is
 * activated and the hub resumed before the unload begins.
 */
#include "minigame/SceneController.h"

#include <memory>

#include "base/RefUse.h"
#include "base/SceneIds.h"
#include "feedback/AudioManager.h"
#include "hub/GameManager.h"
#include "minigame/MiniGameController.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "sell/CollectCoin.h"

namespace game {

void SceneController::Awake() {
  platform::Ref<SceneController> self(this);
  // The handler holds a Ref instead of a bare pointer, so a call that comes after this instance is
  // gone finds null. The returned id is what OnDestroy needs to remove it.
  sceneHandler_ = platform::Engine::Get().scenes.activeSceneChanged.Add(
      [self](platform::Scene* replaced, platform::Scene* next) {
        if (SceneController* c = self.Get()) c->OnActiveSceneChanged(replaced, next);
      });
}

void SceneController::Start() {
  ShowMiniGame(true);
}

void SceneController::OnDestroy() {
  platform::Engine::Get().scenes.activeSceneChanged.Remove(sceneHandler_);
}

void SceneController::ShowMain(bool shown) {
  SetShown(canvasMain, shown);
  SetShown(cameraMain, shown);
  SetShown(canvasClickerMain, shown);
}

void SceneController::ShowMiniGame(bool shown) {
  SetShown(canvasMiniGame, shown);
  SetShown(cameraMiniGame, shown);
}

void SceneController::OnActiveSceneChanged(platform::Scene* replaced, platform::Scene* next) {
  if (next && next->buildIndex() == kMainSceneIndex) {
    ShowMain(true);
    ShowMiniGame(false);
  }
  // Both tests run on every change. Going from main to the mini game, the first fails and this one
  // hides the main view; coming back, only the first passes.
  if (replaced && replaced->buildIndex() == kMainSceneIndex) {
    ShowMain(false);
    ShowMiniGame(true);
  }
}

void SceneController::ChangeSceneToMiniGame() {
  platform::SceneManager& scenes = platform::Engine::Get().scenes;
  if (platform::Scene* loaded = scenes.GetSceneByBuildIndex(kMiniGameSceneIndex)) {
    scenes.SetActiveScene(loaded);
  } else if (!loading_) {
    LoadSceneMiniGame(kMiniGameSceneIndex);
  }
  // Pauses at once, even while the load is still running. A repeated call during the load starts
  // no second one, because loading_ is still set.
  if (GameManager* hub = GameManager::Instance) hub->OnPauseScene();
}

void SceneController::LoadSceneMiniGame(int idScene) {
  loading_ = true;
  std::shared_ptr<platform::AsyncOperation> op =
      platform::Engine::Get().scenes.LoadSceneAsync(idScene, platform::LoadSceneMode::Additive);
  platform::Ref<SceneController> self(this);
  // The lambda shares ownership of the operation and returns true to be called again. Real time
  // keeps the wait independent of scaled game time.
  StartRoutine(
      [self, op](float) {
        if (!op->isDone()) return true;
        if (SceneController* c = self.Get()) c->CompletedLoadScene(*op);
        return false;
      },
      /*realTime=*/true);
}

void SceneController::CompletedLoadScene(platform::AsyncOperation&) {
  // Cleared before the result is looked at, so a failed load can be tried again. The failure
  // branch also undoes the pause made on entry.
  loading_ = false;
  platform::SceneManager& scenes = platform::Engine::Get().scenes;
  if (platform::Scene* loaded = scenes.GetSceneByBuildIndex(kMiniGameSceneIndex)) {
    scenes.SetActiveScene(loaded);
  } else {
    platform::LogError("MiniGame: the mini-game scene did not load; back to the main scene");
    if (GameManager* hub = GameManager::Instance) hub->OnUnPauseScene();
  }
}

void SceneController::ChangeSceneToMain() {
  // Nothing sets the flag back, so an instance returns at most once and a second press cannot
  // repeat the sounds or the unload.
  if (returning_) return;
  returning_ = true;
  platform::SceneManager& scenes = platform::Engine::Get().scenes;
  if (platform::Scene* main = scenes.GetSceneByBuildIndex(kMainSceneIndex)) scenes.SetActiveScene(main);
  if (MiniGameController* mini = MiniGameController::Instance) mini->OnEndGameResetTimer();
  if (GameManager* hub = GameManager::Instance) {
    hub->OnUnPauseScene();
    hub->OnMoveUp();
  }
  if (CollectCoin* collector = CollectCoin::Instance) collector->CheckHeldCompletions();
  PlaySound(Sound::BtnClick2);
  PlaySound(Sound::Purchase);
  UnloadSceneMiniGame(kMiniGameSceneIndex);
}

void SceneController::UnloadSceneMiniGame(int idScene) {
  platform::SceneManager& scenes = platform::Engine::Get().scenes;
  platform::Scene* scene = scenes.GetSceneByBuildIndex(idScene);
  if (!scene) return;
  std::shared_ptr<platform::AsyncOperation> op = scenes.UnloadSceneAsync(scene);
  // The routine dies with this scene's objects when this instance lives in the scene it unloads.
  StartRoutine([op](float) { return !op->isDone(); }, /*realTime=*/true);
}

}  // namespace game
