/*
 * Composites the layers of kIconLayers in array order into a kIconSource-square buffer, then
 * enlarges that by nearest-pixel lookup, so blending happens once per source pixel whatever the
 * output size.
 */
#include "app/AppIcon.h"

#include <fmt/format.h>

namespace game {

namespace {

/// `top` over `bottom`, both 0xRRGGBBAA, straight alpha.
uint32_t Over(uint32_t top, uint32_t bottom) {
  const uint32_t ta = top & 0xffu, ba = bottom & 0xffu;
  // These two exits leave ta in 1..254 and ba above 0, so a is at least 1 and the division below
  // cannot be by zero.
  if (ta == 255 || ba == 0) return top;
  if (ta == 0) return bottom;
  const uint32_t a = ta + ba * (255 - ta) / 255;
  uint32_t out = a;
  for (int shift : {24, 16, 8}) {
    const uint32_t tc = (top >> shift) & 0xffu, bc = (bottom >> shift) & 0xffu;
    const uint32_t c = (tc * ta + bc * ba * (255 - ta) / 255 + a / 2) / a;
    // Truncation in a can push c past a byte: ta = ba = 1 gives a = 1, and two 255 channels give c
    // = 509.
    out |= (c > 255 ? 255 : c) << shift;
  }
  return out;
}

}  // namespace

std::optional<std::vector<uint32_t>> RenderIcon(const std::vector<platform::SpriteImage>& sprites, int size,
                                                std::string* error) {
  auto fail = [&](std::string why) -> std::optional<std::vector<uint32_t>> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (size <= 0 || size % kIconSource != 0)
    return fail(fmt::format("icon size {} is not a multiple of {}", size, kIconSource));
  std::vector<uint32_t> source(kIconSource * kIconSource, 0);
  for (const IconLayer& layer : kIconLayers) {
    const platform::SpriteImage* image = nullptr;
    // No break: among sprites sharing a name, the last one wins.
    for (const auto& s : sprites)
      if (s.name == layer.sprite) image = &s;
    if (!image) return fail(fmt::format("the icon's sprite '{}' is missing", layer.sprite));
    for (int y = 0; y < image->h; ++y)
      for (int x = 0; x < image->w; ++x) {
        const int ix = layer.x + x, iy = layer.y + y;
        // Sprite pixels beyond the icon's edge are clipped.
        if (ix < 0 || iy < 0 || ix >= kIconSource || iy >= kIconSource) continue;
        uint32_t& px = source[static_cast<size_t>(iy) * kIconSource + ix];
        px = Over(image->At(x, y), px);
      }
  }
  // Exact after the check above: size 48 gives scale 3, so output column 47 reads source column
  // 15.
  const int scale = size / kIconSource;
  std::vector<uint32_t> out(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      out[static_cast<size_t>(y) * size + x] =
          source[static_cast<size_t>(y / scale) * kIconSource + x / scale];
  return out;
}

}  // namespace game
