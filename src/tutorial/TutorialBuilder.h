#pragma once
// The first-play tutorial: its pointers, the cover over the merge board and the hold hint.

#include "platform/Forward.h"

namespace game {

class TutorController;

struct TutorialParts {
  /// Hidden; the hub shows it for a new player (the tutorial wakes then).
  platform::GameObject* root = nullptr;
  TutorController* tutor = nullptr;
};

/// Builds the tutorial over `canvas`, pointing at the shop's buy button, a merge cell, the first
/// pipe cell, and covering `boardPanel` until the first pick is bought.
TutorialParts BuildTutorial(platform::Scene& scene, platform::Transform* canvas, platform::Button* buyPick,
                            platform::GameObject* mergeCell, platform::GameObject* firstPipeCell,
                            platform::GameObject* boardPanel);

}  // namespace game
