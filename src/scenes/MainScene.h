#pragma once
// The main scene: the mine, the pipe row, the merge board, the storage and the sell area.

#include <functional>

#include "platform/Forward.h"

namespace game {

class AdsController;
class RouletteLevel;

/// Builds the main scene's objects (their components wake when the scene's build closes): every
/// feature's builder, then the list that joins the features.
void BuildMainScene(platform::Scene& scene);

/// The roulette's advertisement, analytics and follow-ups: the mini game's invitation
/// (`showMiniGamePanel`) and the boosts' offers.
void JoinRoulette(RouletteLevel& roulette, std::function<void()> showMiniGamePanel, AdsController* boosts);

}  // namespace game
