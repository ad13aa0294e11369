#pragma once
// Scene data of the round bonus: the badge beside the balance and the line of the
// world-completed panel.

#include "platform/Forward.h"

namespace game {

class RoundBonus;

/// The bonus, its badge on the balance's panel `balancePanel` and its line in the
/// world-completed panel's box `worldPanelBox`.
RoundBonus* BuildRoundBonus(platform::Scene& scene, platform::GameObject* balancePanel,
                            platform::GameObject* worldPanelBox);

}  // namespace game
