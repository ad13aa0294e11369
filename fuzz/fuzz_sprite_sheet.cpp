// A sprite sheet text, against the game's own palette; the first byte picks the palette text
// from the input instead, so palettes are read too.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/render/Assets.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::SetLogLevel(spdlog::level::off), true);
  (void)quiet;
  static const std::optional<platform::Palette> palette =
      platform::Palette::Load(platform::Assets::Dir() / "sprites" / "palette.txt");
  if (!palette) __builtin_trap();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (size > 0 && data[0] == 'P') {
    (void)platform::Palette::Parse(text.substr(1), "fuzz.txt");
    return 0;
  }
  auto images = platform::ParseSpriteSheet(text, "fuzz.sprites", *palette);
  if (!images) return 0;
  platform::SpriteAtlas atlas;
  for (const auto& img : *images) {
    if (img.rgba.size() != static_cast<size_t>(img.w) * static_cast<size_t>(img.h)) __builtin_trap();
    std::vector<uint8_t> bytes(img.rgba.size() * 4);
    atlas.AddImage(img.name, img.w, img.h, bytes.data());
  }
  atlas.Pack();
  return 0;
}
