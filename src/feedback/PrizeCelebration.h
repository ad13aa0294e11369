#pragma once
// What a prize panel plays over the prize it pays (the fortune wheel's, a daily reward's): the
// picture swells once and a copy of the panel's confetti bursts from it, over a paused game.

#include <functional>

#include "platform/Forward.h"
#include "platform/scene/Template.h"

namespace game {

/// The picture swells to `scale` times its size and back, once, on real time.
void PulsePrize(platform::Transform& picture, float scale);

/// Plays a copy of `confetti` (a particle template) under `picture`, at its place, on the canvas
/// (`canvasScale` canvas units to a particle unit) and on real time; the copy goes three seconds
/// later. `tune` adjusts the shown copy before it plays. Nothing without a template.
void PlayConfettiCopy(const platform::Template& confetti, platform::Transform& picture, float canvasScale,
                      const std::function<void(platform::GameObject& copy)>& tune = {});

}  // namespace game
