#include "scenes/SceneIndex.h"

#include "feedback/ScreenshotController.h"
#include "platform/scene/SceneManager.h"
#include "scenes/MainScene.h"
#include "scenes/MiniGameScene.h"
#include "scenes/UiGallery.h"

namespace game {

void RegisterScenes(platform::SceneManager& scenes) {
  scenes.Register(kMainSceneIndex, "Main", BuildMainScene);
  scenes.Register(kMiniGameSceneIndex, "MiniGame", BuildMiniGameScene);
  scenes.Register(kGallerySceneIndex, "Gallery", [](platform::Scene& s) {
    platform::BuildUiGallery(s);
    s.CreateGameObject("Screenshot")->AddComponent<ScreenshotController>();
  });
}

}  // namespace game
