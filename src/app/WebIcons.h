#pragma once
// The browser build's icons (its manifest's, for a phone's home screen): the game's icon, and a
// maskable one that keeps the icon inside the circle a launcher may cut it to.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/SpriteSheet.h"

namespace game {

struct WebIcon {
  const char* file;  ///< in web/icons/
  int size;          ///< pixels a side
  bool maskable;
};
inline constexpr WebIcon kWebIcons[] = {
    {"icon-192.png", 192, false}, {"icon-512.png", 512, false}, {"icon-maskable-512.png", 512, true}};

/// The icon's 0xRRGGBBAA pixels row by row from the top; nullopt with `error` when it cannot be
/// drawn. A maskable icon is the game's icon at 3/4 of the side on the theme's dark blue, so its
/// middle stays whole inside the safe circle (a radius of 40 % of the side).
std::optional<std::vector<uint32_t>> RenderWebIcon(const std::vector<platform::SpriteImage>& sprites,
                                                   const WebIcon& icon, std::string* error = nullptr);

}  // namespace game
