#pragma once
// The main scene's side of the mini game: its button with lock, cooldown and free marker, the
// invitation panel, and the scene switch.

#include "platform/Forward.h"

namespace game {

class MiniGameController;

struct MiniGameAccessParts {
  MiniGameController* controller = nullptr;
  /// The mini game's button in the mine view (under the top bar on the left).
  platform::GameObject* button = nullptr;
};

/// Builds the access into the main scene, on `mainCanvas`. While the mini game runs, the main
/// scene's `mainCamera` and `tapArea` are hidden with its canvas.
MiniGameAccessParts BuildMiniGameAccess(platform::Scene& scene, const platform::Canvas& mainCanvas,
                                        platform::GameObject* mainCamera, platform::GameObject* tapArea);

}  // namespace game
