#pragma once
// Scene data of the pick cases: the boxes hidden in both worlds' mines and the two panels.

namespace platform {
class Canvas;
class GameObject;
class Scene;
}  // namespace platform

namespace game {

class CasesManager;

/// Builds the boxes (hidden until due) and the announcement panels (hidden).
CasesManager* BuildCases(platform::Scene& scene, const platform::Canvas& mainCanvas);

}  // namespace game
