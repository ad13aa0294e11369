#pragma once
// The tap area over the mine: the player's finger on the mine and the sparks of a tap.

#include <vector>

#include "platform/Forward.h"

namespace game {

class ClickerController;
class SpawnerController;

/// The tap component over the mine: taps reach it wherever the interface does not cover the
/// screen. `warningFullText` is the floating storage-full text (the mine's will do).
ClickerController* BuildTapArea(platform::Scene& scene, const std::vector<SpawnerController*>& spawners,
                                platform::GameObject* warningFullText);

}  // namespace game
