#pragma once
// The sound component of the game's scenes.

#include "platform/Forward.h"

namespace game {

class AudioManager;

/// The sound component on a root object of its own (it moves to the survivors' scene), its table
/// filled from the synthesized clips. A second call in a later load removes its copy at once.
AudioManager* BuildAudio(platform::Scene& scene);

}  // namespace game
