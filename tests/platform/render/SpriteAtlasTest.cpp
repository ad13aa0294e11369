// Packing images into the atlas page, and what it refuses.

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"

namespace platform {
namespace {

// Pixels are tightly packed RGBA bytes with full alpha, row after row, so a 4x4 image gives 64
// bytes.
std::vector<uint8_t> Fill(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> px;
  for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, 255});
  return px;
}

struct BadImage {
  const char* name;
  int w, h;
  bool pixels;
  SpriteBorder border;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the struct's raw bytes.
void PrintTo(const BadImage& c, std::ostream* os) {
  *os << c.name;
}

class SpriteAtlasRejects : public ::testing::TestWithParam<BadImage> {};

TEST_P(SpriteAtlasRejects, BadImagesWithAWarning) {
  const BadImage& c = GetParam();
  // Raising each side to at least 1 keeps the buffer non-empty. The 0x4 case therefore gets 16
  // real bytes and a non-null pointer, so it is refused for its width and not for missing pixels.
  std::vector<uint8_t> px = Fill(std::max(c.w, 1), std::max(c.h, 1), 1, 2, 3);
  SpriteAtlas atlas;
  LogCapture log;
  EXPECT_FALSE(atlas.AddImage("bad", c.w, c.h, c.pixels ? px.data() : nullptr, c.border));
  EXPECT_EQ(atlas.Find("bad"), nullptr);
  EXPECT_EQ(log.CountLevel(spdlog::level::warn), 1);
}

// In the wide border case 3 and 2 add up to 5 against a side of 4.
INSTANTIATE_TEST_SUITE_P(SpriteAtlas, SpriteAtlasRejects,
                         ::testing::Values(BadImage{"NoPixels", 4, 4, false, {}},
                                           BadImage{"ZeroWidth", 0, 4, true, {}},
                                           BadImage{"BordersWiderThanImage", 4, 4, true, {3, 0, 2, 0}},
                                           BadImage{"NegativeBorder", 4, 4, true, {0, -1, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpriteAtlas, PackPlacesEveryImageApartWithItsPixelsAndAGreyTwin) {
  SpriteAtlas atlas;
  std::vector<std::pair<int, int>> sizes = {{16, 16}, {40, 8}, {8, 40}, {100, 3}, {1, 1}, {33, 17}};
  for (size_t i = 0; i < sizes.size(); ++i) {
    // The red value marks the image: 5, 15, 25 and so on up to 55. A sprite that points at another
    // image's pixels then fails the colour check below.
    auto px = Fill(sizes[i].first, sizes[i].second, static_cast<uint8_t>(10 * i + 5), 200, 40);
    ASSERT_TRUE(atlas.AddImage("img" + std::to_string(i), sizes[i].first, sizes[i].second, px.data()));
  }
  ASSERT_TRUE(atlas.Pack());
  EXPECT_FALSE(atlas.dirty());
  std::vector<RectInt> used;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const Sprite* s = atlas.Find("img" + std::to_string(i));
    ASSERT_NE(s, nullptr);
    for (const RectInt& r : {s->rect, s->greyRect}) {
      EXPECT_EQ(r.w, sizes[i].first);
      EXPECT_EQ(r.h, sizes[i].second);
      // Together with the next check this keeps at least one pixel free at the left and right of
      // the page.
      EXPECT_GE(r.x, 1);
      EXPECT_LE(r.x + r.w, atlas.pageWidth() - 1);
      EXPECT_LE(r.y + r.h, atlas.pageHeight() - 1);
      // Two rectangles overlap only if they overlap on both axes. The strict comparisons let them
      // touch: x 2 with width 8 ends at 10, where a neighbour may start.
      for (const RectInt& o : used)
        EXPECT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h);
      used.push_back(r);
    }
    // Four bytes per pixel, rows of pageWidth pixels; this is the sprite's top left pixel.
    const uint8_t* colour =
        &atlas.pagePixels()[(static_cast<size_t>(s->rect.y) * atlas.pageWidth() + s->rect.x) * 4];
    EXPECT_EQ(colour[0], 10 * i + 5);
    EXPECT_EQ(colour[1], 200);
    const uint8_t* grey =
        &atlas.pagePixels()[(static_cast<size_t>(s->greyRect.y) * atlas.pageWidth() + s->greyRect.x) * 4];
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);
  }
}

TEST(SpriteAtlas, ReplacingAnImageKeepsItsSpriteAndTheRendererUploadsAgain) {
  SpriteAtlas atlas;
  auto red = Fill(4, 4, 255, 0, 0);
  atlas.AddImage("tile", 4, 4, red.data(), {}, 4.f);
  const Sprite* s = atlas.Find("tile");
  ASSERT_TRUE(atlas.Pack());
  uint64_t v = atlas.version();
  std::unique_ptr<Renderer> renderer = Renderer::CreateSoftware(8, 8);
  SDL_Texture* first = renderer->AtlasTexture(atlas);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(renderer->AtlasTexture(atlas), first);  // no re-upload while unchanged

  auto blue = Fill(4, 4, 0, 0, 255);
  EXPECT_TRUE(atlas.AddImage("tile", 4, 4, blue.data()));
  EXPECT_EQ(atlas.Find("tile"), s);
  EXPECT_TRUE(atlas.dirty());
  EXPECT_NE(renderer->AtlasTexture(atlas), nullptr);  // packs on demand
  EXPECT_GT(atlas.version(), v);
  // The second AddImage gave no scale, so the 4 from the first call is gone. Reading it through
  // the old pointer also shows that the sprite was updated in place.
  EXPECT_EQ(s->pixelsPerUnit, 16.f);

  LogCapture log;
  EXPECT_EQ(atlas.Get("missing"), nullptr);
  EXPECT_TRUE(log.Contains("missing"));
}

}  // namespace
}  // namespace platform
