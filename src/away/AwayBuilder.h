#pragma once
// Scene data of earnings while away: the panel on a canvas of its own, wired to the pipes, the
// mine and the ad service.

#include <vector>

namespace platform {
class Canvas;
class GameObject;
class Scene;
}  // namespace platform

namespace game {

class AwayController;
class SpawnerController;
class TileController;

/// Builds the panel (hidden) over `mainCanvas`; its coins fly to `balanceIcon`.
AwayController* BuildAway(platform::Scene& scene, const platform::Canvas& mainCanvas,
                          const std::vector<SpawnerController*>& pipes, TileController* mine,
                          platform::GameObject* balanceIcon);

}  // namespace game
