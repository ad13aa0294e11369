#pragma once
// Switches between the main scene and the mini-game scene: loads the mini game beside the main
// scene, swaps the visible canvases and cameras, and unloads the mini game on return. One
// instance lives in each scene, each with its own scene's references set.

#include <cstdint>

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneCheck.h"

namespace game {

class SceneController : public platform::Component {
 public:
  /// The main scene's instance needs its three references, the mini game's its two.
  void DeclareRequired(platform::RequiredRefs& r) const override {
    if (canvasMiniGame || cameraMiniGame)
      OREFALL_NEEDS(r, canvasMiniGame, cameraMiniGame);
    else
      OREFALL_NEEDS(r, canvasMain, cameraMain, canvasClickerMain);
  }

  // The main scene's instance.
  platform::Ref<platform::GameObject> canvasMain;
  platform::Ref<platform::GameObject> cameraMain;
  platform::Ref<platform::GameObject> canvasClickerMain;
  // The mini-game scene's instance.
  platform::Ref<platform::GameObject> canvasMiniGame;
  platform::Ref<platform::GameObject> cameraMiniGame;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ChangeSceneToMiniGame();
  /// The finish panel's control.
  void ChangeSceneToMain();
  void LoadSceneMiniGame(int idScene);
  void UnloadSceneMiniGame(int idScene);
  void CompletedLoadScene(platform::AsyncOperation& operation);

  /// A load of the mini game is on its way.
  bool isLoading() const { return loading_; }

 private:
  void OnActiveSceneChanged(platform::Scene* replaced, platform::Scene* next);
  void ShowMain(bool shown);
  void ShowMiniGame(bool shown);
  uint64_t sceneHandler_ = 0;
  bool loading_ = false;
  bool returning_ = false;
};

}  // namespace game
