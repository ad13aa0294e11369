#pragma once
// The main scene: the mine, the pipe row, the merge board, the storage and the sell area.

namespace platform {
class Scene;
}

namespace game {

/// Builds the main scene's objects (their components wake when the scene's build closes).
void BuildMainScene(platform::Scene& scene);

}  // namespace game
