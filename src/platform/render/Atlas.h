#pragma once
// Packs decoded sprites into one RGBA image with a rectangle per sprite name.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/SpriteSheet.h"

namespace platform {

/// Where one sprite sits in the atlas, in atlas pixels, plus its 9-slice borders if it has any.
struct AtlasRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  std::optional<NineSlice> border;
};

/// One RGBA image holding every sprite. Each sprite is surrounded by a 1-pixel copy of its own
/// edge so that nearest-neighbour sampling at a sprite's border never picks up a neighbour.
struct Atlas {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // packed 0xRRGGBBAA, row-major
  std::unordered_map<std::string, AtlasRect> rects;

  const AtlasRect* Find(const std::string& name) const;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  /// The pixels as R, G, B, A bytes, as PNG writers and SDL_PIXELFORMAT_RGBA32 expect.
  std::vector<uint8_t> RgbaBytes() const;
};

/// Shelf-packs `images` (tallest first) into an atlas at most `maxWidth` wide. Fails on a duplicate
/// name or an empty image.
std::optional<Atlas> PackAtlas(const std::vector<SpriteImage>& images, std::string* error = nullptr,
                               int maxWidth = 1024);

/// Loads every sheet of `dir` (see LoadSpriteDirectory) and packs them.
std::optional<Atlas> LoadAtlas(const std::filesystem::path& dir, std::string* error = nullptr);

}  // namespace platform
