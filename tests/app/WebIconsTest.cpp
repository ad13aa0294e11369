// The browser build's icons in web/icons/ are the ones the game's sprites draw today (an art
// change without `scripts/web icons` leaves an old icon on phones' home screens), and the
// maskable one keeps the icon inside the circle a launcher may cut it to.

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppIcon.h"
#include "app/WebIcons.h"

namespace {

namespace fs = std::filesystem;

std::vector<platform::SpriteImage> Sprites() {
  std::string error;
  auto sprites = platform::LoadSpriteDirectory(fs::path(OREFALL_SOURCE_ASSETS) / "sprites", &error);
  EXPECT_TRUE(sprites) << error;
  return sprites ? *sprites : std::vector<platform::SpriteImage>{};
}

TEST(WebIconsTest, TheCommittedIconsAreWhatTheSpritesDraw) {
  const auto sprites = Sprites();
  for (const game::WebIcon& icon : game::kWebIcons) {
    SCOPED_TRACE(icon.file);
    const fs::path file = fs::path(OREFALL_SOURCE_ASSETS).parent_path() / "web" / "icons" / icon.file;
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<unsigned char, decltype(&stbi_image_free)> png(
        stbi_load(file.string().c_str(), &w, &h, &channels, 4), &stbi_image_free);
    ASSERT_TRUE(png) << file << ": " << stbi_failure_reason();
    ASSERT_EQ(w, icon.size);
    ASSERT_EQ(h, icon.size);
    auto drawn = game::RenderWebIcon(sprites, icon);
    ASSERT_TRUE(drawn);
    size_t differ = 0;
    for (size_t i = 0; i < drawn->size(); ++i) {
      const uint32_t p = (*drawn)[i];
      const unsigned char* q = png.get() + i * 4;
      if (q[0] != (p >> 24) || q[1] != ((p >> 16) & 0xff) || q[2] != ((p >> 8) & 0xff) || q[3] != (p & 0xff)) ++differ;
    }
    EXPECT_EQ(differ, 0u) << "web/icons is stale: run ./scripts/web icons";
  }
}

TEST(WebIconsTest, TheMaskableIconKeepsTheArtInsideTheSafeCircle) {
  const auto sprites = Sprites();
  const game::WebIcon& maskable = game::kWebIcons[2];
  ASSERT_TRUE(maskable.maskable);
  auto px = game::RenderWebIcon(sprites, maskable);
  ASSERT_TRUE(px);
  const int n = maskable.size;
  auto at = [&](int x, int y) { return (*px)[static_cast<size_t>(y) * n + x]; };
  // Full bleed: a launcher's mask never shows through to transparency.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) ASSERT_EQ(at(x, y) & 0xffu, 0xffu) << x << "," << y;
  EXPECT_EQ(at(0, 0), 0x141826ffu) << "the corners are the theme's colour";
  // The art's middle, where the pick is, is the plain icon's middle at the smaller scale.
  auto plain = game::RenderIcon(sprites, 16);
  ASSERT_TRUE(plain);
  EXPECT_EQ(at(n / 2, n / 2), (*plain)[8 * 16 + 8]);
  // The art fits the square the safe circle (radius 0.4 n) contains at its centre band.
  const int inner = n * 3 / 4 / game::kIconSource * game::kIconSource;
  EXPECT_LE(inner / 2, static_cast<int>(0.4 * n)) << "the art's edge midpoints lie inside the circle";
}

}  // namespace
