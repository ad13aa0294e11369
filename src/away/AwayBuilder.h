#pragma once
// Scene data of earnings while away: the panel on a canvas of its own (the main scene's join list
// gives it the pipes, the mine and the ad service).

#include "platform/Forward.h"

namespace game {

class AwayController;

/// Builds the panel (hidden) over `mainCanvas`; its coins fly to `balanceIcon`.
AwayController* BuildAway(platform::Scene& scene, const platform::Canvas& mainCanvas,
                          platform::GameObject* balanceIcon);

}  // namespace game
