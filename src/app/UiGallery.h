#pragma once
// A showcase scene of the engine: every widget, tweens, particles, sprites and a tile map, drawn
// with the game's art, to look at in a window or a screenshot.

namespace platform {
class Scene;
}

namespace game {

/// Builds the gallery into `scene`. The world: the mine's rock, a tile map of ore rows between
/// shaft walls with sparkles over the gems, a row of bobbing picks and a row of money. The
/// canvas: the top bar (balance, tickets, settings), a spinning wheel, the four button colours
/// (one not interactable) with a punch on Sell every second that sends coins to the balance,
/// level and storage bars, a slider, radial and flat timer fills, the merge board on a grid
/// layout, a scrolling shop list with coloured prices, and confetti every two seconds.
/// Sprites come from Assets::Get(); a name the atlas lacks falls back to a tinted built-in.
void BuildUiGallery(platform::Scene& scene);

}  // namespace game
