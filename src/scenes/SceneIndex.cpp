/*
 * Gives the scene manager a name and a builder function for each scene index.
 */
#include "scenes/SceneIndex.h"

#include "feedback/ScreenshotController.h"
#include "platform/SceneManager.h"
#include "platform/UiGallery.h"
#include "scenes/MainScene.h"
#include "scenes/MiniGameScene.h"

namespace game {

void RegisterScenes(platform::SceneManager& scenes) {
  scenes.Register(kMainSceneIndex, "Main", BuildMainScene);
  scenes.Register(kMiniGameSceneIndex, "MiniGame", BuildMiniGameScene);
  // BuildMainScene creates its own Screenshot object; the gallery's is added in this wrapper, once
  // the platform's builder has run.
  scenes.Register(kGallerySceneIndex, "Gallery", [](platform::Scene& s) {
    platform::BuildUiGallery(s);
    s.CreateGameObject("Screenshot")->AddComponent<ScreenshotController>();
  });
}

}  // namespace game
