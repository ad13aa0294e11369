#pragma once
// Text sprite sheets: a shared palette of one-character colours and named sprites drawn as rows of
// those characters. The format is described in assets/sprites/README.md.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Packs a colour as 0xRRGGBBAA (SDL_PIXELFORMAT_RGBA8888 reads it as is).
constexpr uint32_t PackRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return (uint32_t{r} << 24) | (uint32_t{g} << 16) | (uint32_t{b} << 8) | uint32_t{a};
}
constexpr uint8_t AlphaOf(uint32_t rgba) {
  return static_cast<uint8_t>(rgba & 0xffu);
}

/// Border widths of a 9-slice image in source pixels: corners keep their size, edges and centre stretch.
struct NineSlice {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const NineSlice&) const = default;
};

/// One decoded sprite: w * h packed 0xRRGGBBAA pixels, row-major from the top-left.
struct SpriteImage {
  std::string name;
  int w = 0;
  int h = 0;
  std::vector<uint32_t> rgba;
  std::optional<NineSlice> border;

  uint32_t At(int x, int y) const { return rgba[static_cast<size_t>(y) * w + x]; }
};

/// Character → colour table. '.' is always fully transparent; '#' and whitespace are never colours.
class Palette {
 public:
  Palette();

  /// Parses "C RRGGBB[AA]" lines (comments and an optional leading "palette" line allowed).
  static std::optional<Palette> Parse(std::string_view text, std::string_view fileName,
                                      std::string* error = nullptr);
  static std::optional<Palette> Load(const std::filesystem::path& path, std::string* error = nullptr);

  std::optional<uint32_t> Find(char c) const;
  bool Has(char c) const { return Find(c).has_value(); }
  /// Adds a colour; false when the character is already defined or cannot be a colour.
  bool Add(char c, uint32_t rgba);
  /// Number of colours defined, '.' included.
  int Size() const;

  /// True for characters that may name a colour.
  static bool IsColourChar(char c);

 private:
  std::array<uint32_t, 128> colours_{};
  std::array<bool, 128> defined_{};
};

/// Parses one sheet. `palette` is the shared palette; the sheet's own "palette" section may add
/// colours but never redefine one. Fails (logging the message, which names file and line) on any error.
std::optional<std::vector<SpriteImage>> ParseSpriteSheet(std::string_view text, std::string_view fileName,
                                                         const Palette& palette,
                                                         std::string* error = nullptr);
std::optional<std::vector<SpriteImage>> LoadSpriteSheet(const std::filesystem::path& path,
                                                        const Palette& palette, std::string* error = nullptr);

/// Loads `dir`/palette.txt and every `dir`/*.sprites in name order; sprite names must be unique
/// across all sheets.
std::optional<std::vector<SpriteImage>> LoadSpriteDirectory(const std::filesystem::path& dir,
                                                            std::string* error = nullptr);

}  // namespace platform
