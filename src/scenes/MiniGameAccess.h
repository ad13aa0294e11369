#pragma once
// The main scene's side of the mini game: its button with lock, cooldown and free marker, the
// invitation panel, and the scene switch.

#include <functional>

namespace platform {
class Canvas;
class Scene;
}  // namespace platform

namespace game {

/// Builds the access into the main scene (after its camera, canvas and tap area). Returns the
/// unlock announcement, for the roulette's follow-up after level 2.
std::function<void()> BuildMiniGameAccess(platform::Scene& scene, const platform::Canvas& mainCanvas);

}  // namespace game
