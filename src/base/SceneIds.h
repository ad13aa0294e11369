#pragma once
// Build indexes of the game's two scenes, which game code loads and tells apart.

namespace game {

inline constexpr int kMainSceneIndex = 0;
inline constexpr int kMiniGameSceneIndex = 1;

}  // namespace game
