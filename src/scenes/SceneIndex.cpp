#include "scenes/SceneIndex.h"

#include "platform/SceneManager.h"

namespace game {

void RegisterScenes(platform::SceneManager& scenes) {
  scenes.Register(kMainSceneIndex, "Main", [](platform::Scene&) {});
  scenes.Register(kMiniGameSceneIndex, "MiniGame", [](platform::Scene&) {});
  scenes.Register(kGallerySceneIndex, "Gallery", [](platform::Scene&) {});
}

}  // namespace game
