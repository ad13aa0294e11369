#pragma once
// Scene data of the pick cases: the boxes hidden in both worlds' mines and the two panels.

#include "platform/Forward.h"

namespace game {

class CasesManager;

/// Builds the boxes (hidden until due) and the announcement panels (hidden).
CasesManager* BuildCases(platform::Scene& scene, const platform::Canvas& mainCanvas);

}  // namespace game
