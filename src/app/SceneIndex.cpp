/*
 * Ties each scene's build index to its name and the function that builds it.
 */
#include "app/SceneIndex.h"

#include "app/UiGallery.h"
#include "feedback/ScreenshotController.h"
#include "minigame/MiniGameScene.h"
#include "platform/scene/SceneManager.h"
#include "scenes/MainScene.h"

namespace game {

void RegisterScenes(platform::SceneManager& scenes) {
  scenes.Register(kMainSceneIndex, "Main", BuildMainScene);
  scenes.Register(kMiniGameSceneIndex, "MiniGame", BuildMiniGameScene);
  // The gallery's builder needs a wrapper because its scene also gets an object carrying the
  // screenshot component.
  scenes.Register(kGallerySceneIndex, "Gallery", [](platform::Scene& s) {
    BuildUiGallery(s);
    s.CreateGameObject("Screenshot")->AddComponent<ScreenshotController>();
  });
}

}  // namespace game
