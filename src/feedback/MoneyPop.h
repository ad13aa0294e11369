#pragma once
// The amount a sold ore brings, popping up where it turned into money and fading as it rises.

#include "platform/core/Math.h"

namespace platform {
class Scene;
}

namespace game {

/// Shows "+amount" (money text) at `at` in `scene`; nothing while the effects switch is off.
/// The text removes itself when it has faded.
void PopMoney(platform::Scene& scene, platform::Vector3 at, int amount);

}  // namespace game
