#pragma once
// Scene data of the fortune wheel panel and of the icon that opens it.

namespace platform {
class Button;
class Canvas;
class GameObject;
class Scene;
class Transform;
}  // namespace platform

namespace game {

class FortuneController;

/// Builds the panel (hidden) on its own canvas over the main one; money prizes send coins flying
/// to `balanceIcon` (a picture only: the prize is paid at once).
FortuneController* BuildFortuneWheel(platform::Scene& scene, const platform::Canvas& mainCanvas,
                                     platform::GameObject* balanceIcon);

/// The round wheel icon (130 x 130, anchored at the parent's top right, then moved by `x`, `y`)
/// that shows the panel of `wheel`.
platform::Button* BuildFortuneWheelIcon(platform::Scene& scene, platform::Transform* parent, float x, float y,
                                        FortuneController* wheel);

}  // namespace game
