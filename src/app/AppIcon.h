#pragma once
// The game's icon for desktop menus and the package: a few of the game's own sprites stacked and
// scaled by whole pixels with no smoothing, as the game draws its art.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/SpriteSheet.h"

namespace game {

/// One sprite of the icon, placed by its top-left corner in the icon's source pixels.
struct IconLayer {
  std::string_view sprite;
  int x = 0;
  int y = 0;
};

/// Side of the icon in source pixels: one tile of the mine.
inline constexpr int kIconSource = 16;
/// Bottom to top: a gold tile of the mine and a diamond pick on it.
inline constexpr IconLayer kIconLayers[] = {{"tile_Gold"}, {"pick_4"}};
/// Sizes written for the desktop's icon theme: whole multiples of the source, so every source
/// pixel stays a square of the same size.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256, 512};

/// The icon, `size` x `size` packed 0xRRGGBBAA pixels row by row from the top; nullopt with
/// `error` set when a sprite is missing or `size` is not a positive multiple of the source.
std::optional<std::vector<uint32_t>> RenderIcon(const std::vector<platform::SpriteImage>& sprites, int size,
                                                std::string* error = nullptr);

}  // namespace game
