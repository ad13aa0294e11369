#pragma once
// A few images drawn in code, for tests, the gallery and as stand-ins until the art is loaded.

#include "platform/render/SpriteAtlas.h"

namespace platform {

/// Names of the built-in sprites.
namespace BuiltinSprite {
/// 4 x 4 opaque white (tint it for solid fills).
inline constexpr const char* kWhite = "builtin/white";
/// 32 x 32 white disc.
inline constexpr const char* kCircle = "builtin/circle";
/// 16 x 18 rounded panel: white fill with a lighter top and darker bottom band, a dark 2-pixel
/// outline and a soft shadow under it; 9-slice border 6 (8 at the bottom, with the shadow).
inline constexpr const char* kPanel = "builtin/panel";
}  // namespace BuiltinSprite

/// Adds the built-in sprites to `atlas` (packing is left to the caller or the first draw).
void AddBuiltinSprites(SpriteAtlas& atlas);

}  // namespace platform
