#pragma once
// The mini-game scene (build index 1): the brick field, the pillar, the catch zone with the
// game's timer and purse, the hint, the finish panel, and its own camera and canvas.

#include <filesystem>
#include <optional>

#include "platform/Forward.h"

namespace game {

void BuildMiniGameScene(platform::Scene& scene);
/// The brick map in the game's asset folder.
std::optional<std::filesystem::path> FindBrickMap();

}  // namespace game
