#pragma once
// Scene data of the main scene's hub: the hub itself with the button back to the mine, its one-time
// hints (the dynamite hint, the sell area's "Hold and slide"), the merge confetti and the floating
// texts over merge and special-pick effects.

#include <functional>

#include "platform/Forward.h"
#include "platform/core/Math.h"
#include "platform/i18n/Tr.h"

namespace game {

class GameManager;

/// The button at the bottom of the sell view that goes back to the mine, hidden.
platform::Button* BuildBackToMine(platform::Scene& scene, platform::Transform* canvas);

/// The hub on its own object; it hides `bottomPanel` (the mine view's) in the sell view, where it
/// shows `backToMine`.
GameManager* BuildHub(platform::Scene& scene, platform::GameObject* bottomPanel, platform::GameObject* backToMine);

/// Paper confetti over the canvas, burst where a merge reaches a new best pick (small over the
/// pipe cells).
std::function<void(platform::Vector3 at, bool small)> BuildMergeConfetti(platform::Scene& scene,
                                                                         platform::Transform* canvas);

/// The hub's effects and one-time hints, over the rest of `canvas` (none takes presses): the merge
/// confetti's "New pick!", the special pick's fire and text, the dynamite and the sell hints. The
/// board's floating texts keep over `board`'s width, the sell hint's words over the world point
/// `sellHintWordsAt`.
void BuildEffectsAndHints(platform::Scene& scene, platform::Canvas& canvas, GameManager& hub,
                          platform::GameObject* board, platform::Vector3 sellHintWordsAt);

struct DynamiteHintParts {
  platform::GameObject* group = nullptr;
  platform::GameObject* arrow = nullptr;
  platform::GameObject* text = nullptr;
};

/// The hint after the first dynamite blast: an arrow at the mine and its words, hidden.
DynamiteHintParts BuildDynamiteHint(platform::Scene& scene, platform::Canvas& canvas);

/// The sell area's first-visit hint: a hand sliding to and fro over "Hold and slide", hidden.
/// It takes no presses, so the hold it asks for reaches the sell machine. The words stay over the
/// world point `wordsAt`.
platform::GameObject* BuildSellHint(platform::Scene& scene, platform::Canvas& canvas, platform::Vector3 wordsAt);

/// A floating text on `canvas`: each call shows it at an interface point, floats it up by
/// `rise` canvas units over `duration` seconds (real time) and hides it `linger` seconds later.
/// With `keepOver`, the text is moved sideways as far as it takes to stay over that element's
/// width (a pick's cell at the board's edge would put it over its neighbours).
std::function<void(platform::Vector3 at)> BuildFloatingText(platform::Scene& scene, platform::Canvas& canvas,
                                                            const char* name, const platform::Message& words,
                                                            platform::Color color, float rise, float duration,
                                                            float linger, platform::GameObject* keepOver = nullptr);

/// Flames burst at an interface point, on `canvas` (real time).
std::function<void(platform::Vector3 at)> BuildFireBurst(platform::Scene& scene, platform::Canvas& canvas);

}  // namespace game
