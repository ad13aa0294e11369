/*
 * Checks the icon renderer on small in-memory sprites whose result can be worked out by hand, then
 * on the game's real sprite folder, then on input it must refuse. The first and last tests share a
 * fixture that follows the real layer list, so they keep working when layers are added. A render
 * at source size serves as the reference for all the listed sizes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AppIcon.h"

namespace {

using platform::PackRgba;
using platform::SpriteImage;

SpriteImage Filled(std::string_view name, uint32_t colour) {
  SpriteImage s;
  s.name = std::string(name);
  s.w = s.h = game::kIconSource;
  s.rgba.assign(static_cast<size_t>(s.w) * s.h, colour);
  return s;
}

/// Sprites under the icon's layer names: the bottom one opaque red, the top one clear but for
/// an opaque blue pixel at (3, 4) and a half-clear white one at (5, 6).
std::vector<SpriteImage> Fixture() {
  std::vector<SpriteImage> sprites;
  const auto& layers = game::kIconLayers;
  // Index 0 is the bottom layer. Colour 0 has zero alpha, so the layers between bottom and top
  // change nothing.
  for (size_t i = 0; i < std::size(layers); ++i)
    sprites.push_back(Filled(layers[i].sprite, i == 0 ? PackRgba(255, 0, 0) : 0u));
  SpriteImage& top = sprites.back();
  // Pixels lie row by row, (x, y) at y * w + x. Using x and y that differ makes a swapped pair
  // show up.
  top.rgba[4 * top.w + 3] = PackRgba(0, 0, 255);
  top.rgba[6 * top.w + 5] = PackRgba(255, 255, 255, 128);
  return sprites;
}

}  // namespace

// The layers stack bottom to top with their alpha, and each size only repeats source pixels:
// the icon is the game's pixel art, never smoothed.
TEST(AppIconTest, LayersStackAndEverySizeKeepsSquarePixels) {
  // With a single layer the fixture's top would also be its bottom, and no stacking would be
  // tested.
  ASSERT_GE(std::size(game::kIconLayers), 2u);
  const std::vector<SpriteImage> sprites = Fixture();
  auto small = game::RenderIcon(sprites, game::kIconSource);
  ASSERT_TRUE(small);
  auto at = [&](int x, int y) { return (*small)[static_cast<size_t>(y) * game::kIconSource + x]; };
  EXPECT_EQ(at(0, 0), PackRgba(255, 0, 0)) << "clear pixels of the top show the bottom";
  EXPECT_EQ(at(3, 4), PackRgba(0, 0, 255)) << "opaque pixels of the top cover it";
  // White at alpha 128 adds 255 * 128 / 255 = 128 to green and blue, while red is 255 in both
  // layers and stays there.
  EXPECT_EQ(at(5, 6), PackRgba(255, 128, 128)) << "half-clear white over red";
  for (int size : game::kIconSizes) {
    SCOPED_TRACE(size);
    auto big = game::RenderIcon(sprites, size);
    ASSERT_TRUE(big);
    ASSERT_EQ(big->size(), static_cast<size_t>(size) * size);
    // Integer division sends each scale by scale block to one source pixel: at scale 2, x = 6 and
    // x = 7 both read source x = 3.
    const int scale = size / game::kIconSource;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        ASSERT_EQ((*big)[static_cast<size_t>(y) * size + x], at(x / scale, y / scale)) << x << "," << y;
  }
}

TEST(AppIconTest, TheGamesOwnSpritesMakeAnOpaqueIcon) {
  std::string error;
  auto sprites =
      platform::LoadSpriteDirectory(std::filesystem::path(OREFALL_SOURCE_ASSETS) / "sprites", &error);
  ASSERT_TRUE(sprites) << error;
  auto icon = game::RenderIcon(*sprites, 64, &error);
  ASSERT_TRUE(icon) << error;
  int clear = 0;
  for (uint32_t px : *icon) clear += platform::AlphaOf(px) == 0;
  EXPECT_EQ(clear, 0) << "a mine tile fills the whole icon";
}

TEST(AppIconTest, ABadSizeOrAMissingSpriteIsAnError) {
  struct Case {
    const char* name;
    int size;
    bool dropTop;
    const char* says;
  };
  // Zero needs its own case because it passes a plain remainder test. The missing sprite is tried
  // with an accepted size, so the error can only be about the sprite.
  for (const Case& c :
       {Case{"zero", 0, false, "not a multiple"}, Case{"not a multiple", 24, false, "not a multiple"},
        Case{"negative", -16, false, "not a multiple"}, Case{"missing sprite", 32, true, "is missing"}}) {
    SCOPED_TRACE(c.name);
    std::vector<SpriteImage> sprites = Fixture();
    // Copied before the pop, which destroys the sprite; the error must contain this name.
    const std::string top = sprites.back().name;
    if (c.dropTop) sprites.pop_back();
    std::string error;
    EXPECT_FALSE(game::RenderIcon(sprites, c.size, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    if (c.dropTop) {
      EXPECT_NE(error.find(top), std::string::npos) << "names the sprite: " << error;
    }
  }
}
