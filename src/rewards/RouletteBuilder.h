#pragma once
// Scene data of the level-completed roulette panel.

#include "platform/Forward.h"

namespace game {

class RouletteLevel;

/// Builds the roulette on its own canvas over everything, its panel hidden; coins fly to `balanceIcon`.
RouletteLevel* BuildRoulette(platform::Scene& scene, const platform::Canvas& mainCanvas,
                             platform::GameObject* balanceIcon);

}  // namespace game
