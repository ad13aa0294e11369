#pragma once
// Scene data of the pick cases: the boxes hidden in both worlds' mines and the two panels.

#include <functional>

#include "platform/core/Math.h"

namespace platform {
class Canvas;
class GameObject;
class Scene;
}  // namespace platform

namespace game {

class CasesManager;

/// Builds the boxes (hidden until due) and the announcement panels (hidden).
CasesManager* BuildCases(platform::Scene& scene, const platform::Canvas& mainCanvas,
                         std::function<void(platform::Vector3 at, bool small)> confetti);

}  // namespace game
