#pragma once
// A testbed scene showing the renderer and every interface widget, to look at in a screenshot.

namespace platform {

class Scene;
class SpriteAtlas;

/// Builds the gallery into `scene`: a camera over a strip of world tiles, and a canvas with a
/// top bar, coloured buttons (one disabled), price labels with colour markup, a slider, fill
/// bars and dials, and a 3 x 2 board laid out by a grid. Uses the built-in sprites of `atlas`
/// (added when missing); the atlas must outlive the scene.
void BuildUiGallery(Scene& scene, SpriteAtlas& atlas);

}  // namespace platform
