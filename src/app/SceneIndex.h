#pragma once
// Build indexes of the game's scenes.

#include "base/SceneIds.h"
#include "platform/Forward.h"

namespace game {

/// A showcase of the engine's widgets; not part of the game's flow.
inline constexpr int kGallerySceneIndex = 100;

/// Puts every scene of the game into the build list.
void RegisterScenes(platform::SceneManager& scenes);

}  // namespace game
