#pragma once
// Scene data of the fortune wheel panel and of the icon that opens it.

#include "platform/Forward.h"
#include "platform/core/Math.h"

namespace game {

class FortuneController;

/// Builds the panel (hidden) on its own canvas over the main one; money prizes send coins flying
/// to `balanceIcon` (a picture only: the prize is paid at once).
FortuneController* BuildFortuneWheel(platform::Scene& scene, const platform::Canvas& mainCanvas,
                                     platform::GameObject* balanceIcon);

/// The round wheel icon (`size` square, its top right corner at `position` from the parent's top
/// right) that shows the panel of `wheel`.
platform::Button* BuildFortuneWheelIcon(platform::Scene& scene, platform::Transform* parent,
                                        platform::Vector2 position, float size, FortuneController* wheel);

}  // namespace game
