#include "app/WebIcons.h"

#include "app/AppIcon.h"

namespace game {

namespace {
// The page's theme colour (web/manifest.webmanifest), opaque.
constexpr uint32_t kThemeColour = 0x141826ffu;
}  // namespace

std::optional<std::vector<uint32_t>> RenderWebIcon(const std::vector<platform::SpriteImage>& sprites,
                                                   const WebIcon& icon, std::string* error) {
  if (!icon.maskable) return RenderIcon(sprites, icon.size, error);
  // Whole source pixels: the largest multiple of the icon's source within 3/4 of the side.
  const int inner = icon.size * 3 / 4 / kIconSource * kIconSource;
  auto art = RenderIcon(sprites, inner, error);
  if (!art) return std::nullopt;
  std::vector<uint32_t> out(static_cast<size_t>(icon.size) * icon.size, kThemeColour);
  const int at = (icon.size - inner) / 2;
  for (int y = 0; y < inner; ++y)
    for (int x = 0; x < inner; ++x) {
      const uint32_t px = (*art)[static_cast<size_t>(y) * inner + x];
      if ((px & 0xffu) != 0) out[static_cast<size_t>(y + at) * icon.size + x + at] = px;
    }
  return out;
}

}  // namespace game
