/*
 * Packs sprite images into a single pixel buffer and records where each one landed. PackAtlas
 * validates the whole input first, then sorts, lays out rows to learn the height, and only then
 * allocates and copies pixels through Blit. LoadAtlas feeds it from a directory, and failures in
 * packing leave through Fail with an empty optional, so a half-built atlas is not returned.
 */
#include "platform/render/Atlas.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_set>

#include "platform/core/Log.h"

namespace platform {

namespace {

constexpr int kPad = 1;  // extruded edge around every sprite

std::optional<Atlas> Fail(std::string message, std::string* error) {
  // Log first: the next line moves the message away.
  LogWarning("Atlas: {}", message);
  if (error) *error = std::move(message);
  return std::nullopt;
}

// Smallest power of two that is at least v, or 1 when v is below 1; 180 gives 256.
int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

// Copies `image` to (x, y) and repeats its outermost pixels into the padding ring.
void Blit(const SpriteImage& image, int x, int y, Atlas& atlas) {
  for (int dy = -kPad; dy < image.h + kPad; ++dy) {
    // Clamping makes row -1 read row 0 and row h read row h - 1; with the same clamp on x, the
    // corners repeat the corner pixels. It needs a non-empty image and a position at least kPad
    // from the atlas edges, both ensured by PackAtlas.
    int sy = std::clamp(dy, 0, image.h - 1);
    uint32_t* row = &atlas.pixels[static_cast<size_t>(y + dy) * atlas.width];
    for (int dx = -kPad; dx < image.w + kPad; ++dx) {
      int sx = std::clamp(dx, 0, image.w - 1);
      row[x + dx] = image.At(sx, sy);
    }
  }
}

}  // namespace

// The pointer refers into rects and is valid only while that entry exists.
const AtlasRect* Atlas::Find(const std::string& name) const {
  auto it = rects.find(name);
  return it == rects.end() ? nullptr : &it->second;
}

std::vector<uint8_t> Atlas::RgbaBytes() const {
  std::vector<uint8_t> bytes(pixels.size() * 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    uint32_t p = pixels[i];
    bytes[i * 4 + 0] = static_cast<uint8_t>(p >> 24);
    bytes[i * 4 + 1] = static_cast<uint8_t>(p >> 16);
    bytes[i * 4 + 2] = static_cast<uint8_t>(p >> 8);
    bytes[i * 4 + 3] = static_cast<uint8_t>(p);
  }
  return bytes;
}

std::optional<Atlas> PackAtlas(const std::vector<SpriteImage>& images, std::string* error, int maxWidth) {
  std::unordered_set<std::string> names;
  long long area = 0;
  int widest = 1;
  for (const SpriteImage& image : images) {
    if (image.w <= 0 || image.h <= 0 || image.rgba.size() != static_cast<size_t>(image.w) * image.h) {
      return Fail(fmt::format("sprite '{}' has no pixels or a wrong pixel count", image.name), error);
    }
    // Without this check, the emplace at the end would silently keep the first rectangle for both
    // images.
    if (!names.insert(image.name).second)
      return Fail(fmt::format("duplicate sprite name '{}'", image.name), error);
    int w = image.w + 2 * kPad;
    int h = image.h + 2 * kPad;
    // Padding counts: at the default limit of 1024, a sprite 1022 wide fits and one 1023 wide
    // fails.
    if (w > maxWidth) {
      return Fail(
          fmt::format("sprite '{}' is {} wide, wider than the atlas ({})", image.name, image.w, maxWidth),
          error);
    }
    area += static_cast<long long>(w) * h;
    widest = std::max(widest, w);
  }

  // Indices are sorted so that images stays untouched. Names are unique by now, so the name
  // comparison settles every tie and the layout does not depend on input order.
  std::vector<size_t> order(images.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const SpriteImage& l = images[a];
    const SpriteImage& r = images[b];
    if (l.h != r.h) return l.h > r.h;
    if (l.w != r.w) return l.w > r.w;
    return l.name < r.name;
  });

  Atlas atlas;
  // Aims for a roughly square atlas. A hundred 16 x 16 sprites take 18 x 18 each, an area of 32400
  // with root 180, so the width is 256; 14 fit in a row, giving 8 rows and a height of 144.
  atlas.width =
      std::min(maxWidth, NextPowerOfTwo(std::max(widest, static_cast<int>(std::sqrt(double(area))))));
  atlas.width = std::max(atlas.width, widest);

  // Shelves: fill a row left to right; the first (tallest) sprite of a row sets its height.
  struct Place {
    int x, y;
  };
  std::vector<Place> places(images.size());
  int shelfY = 0;
  int shelfH = 0;
  int cursorX = 0;
  for (size_t i : order) {
    int w = images[i].w + 2 * kPad;
    int h = images[i].h + 2 * kPad;
    // No sprite is wider than the atlas, so one at the start of a row always fits.
    if (cursorX + w > atlas.width) {
      shelfY += shelfH;
      shelfH = 0;
      cursorX = 0;
    }
    // The stored position is the sprite's own corner, inside its padding, so the rectangles
    // exclude the ring.
    places[i] = {cursorX + kPad, shelfY + kPad};
    cursorX += w;
    shelfH = std::max(shelfH, h);
  }
  // An empty list still yields an atlas one pixel high. Space no sprite covers stays transparent
  // black.
  atlas.height = std::max(1, shelfY + shelfH);
  atlas.pixels.assign(static_cast<size_t>(atlas.width) * atlas.height, 0u);
  atlas.rects.reserve(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const SpriteImage& image = images[i];
    Blit(image, places[i].x, places[i].y, atlas);
    atlas.rects.emplace(image.name, AtlasRect{places[i].x, places[i].y, image.w, image.h, image.border});
  }
  return atlas;
}

std::optional<Atlas> LoadAtlas(const std::filesystem::path& dir, std::string* error) {
  std::optional<std::vector<SpriteImage>> images = LoadSpriteDirectory(dir, error);
  if (!images) return std::nullopt;
  return PackAtlas(*images, error);
}

}  // namespace platform
