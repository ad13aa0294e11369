/*
 * Checks the atlas packer by packing images and comparing the result with what went in. Small
 * made-up images exercise mixed sizes, edge padding, byte order and rejected input; the sprites
 * from the asset directory go through the same packing check as the mixed sizes. That check finds
 * every image by name, compares its pixels and border, and makes sure that there is room for
 * padding around it. The last test can also draw the sprites into PNG sheets, which it does only
 * when an environment variable names an output file.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/render/Atlas.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {
namespace {

const std::filesystem::path kSprites = std::filesystem::path(OREFALL_SOURCE_ASSETS) / "sprites";

// Colours are 32-bit words with red in the top byte and alpha in the lowest. A zero width or
// height gives an empty pixel vector.
SpriteImage Solid(std::string name, int w, int h, uint32_t colour) {
  SpriteImage image{std::move(name), w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, colour), {}};
  return image;
}

// A sprite whose every pixel differs, so a misplaced copy shows.
SpriteImage Numbered(std::string name, int w, int h, uint32_t base) {
  SpriteImage image = Solid(std::move(name), w, h, 0);
  // Adding 0x100 steps the blue byte and carries into green after 256 pixels, while alpha stays as
  // given in `base`.
  for (int i = 0; i < w * h; ++i) image.rgba[i] = base + static_cast<uint32_t>(i) * 0x100u;
  return image;
}

// True when the rectangles are less than `gap` pixels apart on both axes. With a at x 0, 3 wide,
// and a gap of 2, b may start at x 5 but not at 4.
bool Overlap(const AtlasRect& a, const AtlasRect& b, int gap) {
  return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap && b.y < a.y + a.h + gap;
}

// Returns void because the ASSERT macros need it; a failed one leaves only this function, and the
// calling test goes on.
void ExpectPacked(const std::vector<SpriteImage>& images, const Atlas& atlas) {
  ASSERT_EQ(atlas.rects.size(), images.size());
  ASSERT_EQ(atlas.pixels.size(), static_cast<size_t>(atlas.width) * atlas.height);
  std::vector<const AtlasRect*> rects;
  for (const SpriteImage& image : images) {
    const AtlasRect* r = atlas.Find(image.name);
    ASSERT_NE(r, nullptr) << image.name;
    EXPECT_EQ(r->w, image.w) << image.name;
    EXPECT_EQ(r->h, image.h) << image.name;
    // The padding ring must fit inside the atlas too.
    EXPECT_GE(r->x, 1);
    EXPECT_GE(r->y, 1);
    EXPECT_LE(r->x + r->w + 1, atlas.width);
    EXPECT_LE(r->y + r->h + 1, atlas.height);
    EXPECT_EQ(r->border, image.border) << image.name;
    for (int y = 0; y < image.h; ++y)
      for (int x = 0; x < image.w; ++x)
        ASSERT_EQ(atlas.At(r->x + x, r->y + y), image.At(x, y)) << image.name << " at " << x << "," << y;
    rects.push_back(r);
  }
  // A gap of 2 gives each sprite its own one-pixel ring, so no two rings share a pixel. Rectangles
  // were pushed in image order, so index i names the same sprite in both vectors.
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j)
      EXPECT_FALSE(Overlap(*rects[i], *rects[j], 2)) << images[i].name << " and " << images[j].name;
}

TEST(AtlasTest, PacksMixedSizesWithoutOverlapAndCopiesPixels) {
  std::vector<SpriteImage> images;
  for (int i = 0; i < 40; ++i) {
    // Widths run from 3 to 31 and heights from 2 to 24, at different rhythms: sprite 1 is 10 by
    // 13, sprite 2 is 17 by 24.
    int w = 3 + (i * 7) % 29;
    int h = 2 + (i * 11) % 23;
    // The red byte is i + 1, and the pixel count is too small to carry into it, so a pixel taken
    // from another sprite also shows.
    images.push_back(
        Numbered(fmt::format("s{}", i), w, h, 0x01000000u * static_cast<uint32_t>(i + 1) + 0xff));
  }
  images[5].border = NineSlice{1, 2, 3, 4};
  std::optional<Atlas> atlas = PackAtlas(images, nullptr, 128);
  ASSERT_TRUE(atlas);
  EXPECT_LE(atlas->width, 128);
  ExpectPacked(images, *atlas);
}

// For a 3 by 2 image, column r.x + 3 and row r.y + 2 are the first ones outside it. Each ring
// pixel repeats the nearest image pixel, corners included, so sampling slightly over the edge
// still meets the sprite's own colour.
TEST(AtlasTest, EdgesAreExtrudedIntoThePadding) {
  SpriteImage image = Numbered("only", 3, 2, 0x100000ff);
  std::optional<Atlas> atlas = PackAtlas({image});
  ASSERT_TRUE(atlas);
  const AtlasRect& r = *atlas->Find("only");
  EXPECT_EQ(atlas->At(r.x - 1, r.y - 1), image.At(0, 0));
  EXPECT_EQ(atlas->At(r.x + 3, r.y), image.At(2, 0));
  EXPECT_EQ(atlas->At(r.x + 1, r.y + 2), image.At(1, 1));
  EXPECT_EQ(atlas->At(r.x + 3, r.y + 2), image.At(2, 1));
}

TEST(AtlasTest, RgbaBytesAreInMemoryOrder) {
  std::optional<Atlas> atlas = PackAtlas({Solid("one", 1, 1, PackRgba(0x11, 0x22, 0x33, 0x44))});
  ASSERT_TRUE(atlas);
  std::vector<uint8_t> bytes = atlas->RgbaBytes();
  const AtlasRect& r = *atlas->Find("one");
  // Rows follow each other without gaps, four bytes per pixel. The four channel values differ, so
  // any swapped order shows; copying the word as it lies in little-endian memory would put 0x44
  // first.
  size_t at = (static_cast<size_t>(r.y) * atlas->width + r.x) * 4;
  EXPECT_EQ(bytes[at + 0], 0x11);
  EXPECT_EQ(bytes[at + 1], 0x22);
  EXPECT_EQ(bytes[at + 2], 0x33);
  EXPECT_EQ(bytes[at + 3], 0x44);
}

TEST(AtlasTest, RejectsDuplicateNamesEmptyAndTooWideImages) {
  struct Case {
    std::vector<SpriteImage> images;
    std::string message;
  };
  const Case cases[] = {
      {{Solid("a", 2, 2, 1), Solid("a", 3, 3, 1)}, "duplicate sprite name 'a'"},
      {{Solid("empty", 0, 0, 1)}, "'empty'"},
      {{Solid("wide", 300, 2, 1)}, "'wide' is 300 wide"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The limit of 256 is what makes the 300 wide image fail. Messages are matched by part of
    // their text, so the wording around it may change.
    EXPECT_FALSE(PackAtlas(c.images, &error, 256));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// Writes the shipped art as PNGs to look at: OREFALL_CONTACT_SHEET=out.png writes out.png (every
// sheet, one band each, over a dark and a light ground, scaled by OREFALL_CONTACT_SCALE, 4 by
// default), out-<sheet>.png per sheet, and out.atlas.png (the packed atlas at 1x).
TEST(AtlasTest, ShippedArtPacksAndWritesContactSheetOnRequest) {
  std::string error;
  std::optional<std::vector<SpriteImage>> images = LoadSpriteDirectory(kSprites, &error);
  ASSERT_TRUE(images) << error;
  std::optional<Atlas> atlas = PackAtlas(*images, &error);
  ASSERT_TRUE(atlas) << error;
  ExpectPacked(*images, *atlas);

  const char* out = std::getenv("OREFALL_CONTACT_SHEET");
  // An ordinary run ends here, with the packing already checked and no file written.
  if (!out) return;
  const char* scaleText = std::getenv("OREFALL_CONTACT_SCALE");
  // atoi gives 0 for text that is no number; the lower bound turns that, and negative values, into
  // 1.
  const int scale = std::max(1, scaleText ? std::atoi(scaleText) : 4);
  std::vector<uint8_t> atlasBytes = atlas->RgbaBytes();
  // The extension is dropped to build the other names: out.png gives out.atlas.png and
  // out-<sheet>.png.
  std::string base = std::filesystem::path(out).replace_extension().string();
  ASSERT_TRUE(stbi_write_png((base + ".atlas.png").c_str(), atlas->width, atlas->height, 4, atlasBytes.data(),
                             atlas->width * 4));

  std::optional<Palette> palette = Palette::Load(kSprites / "palette.txt");
  ASSERT_TRUE(palette);
  std::vector<std::filesystem::path> sheets;
  for (const auto& e : std::filesystem::directory_iterator(kSprites))
    if (e.path().extension() == ".sprites") sheets.push_back(e.path());
  // Directory order is unspecified; sorting keeps the bands in the same order on each run.
  std::sort(sheets.begin(), sheets.end());

  struct Band {
    std::string name;
    std::vector<SpriteImage> images;
  };
  std::vector<Band> bands;
  for (const auto& path : sheets) {
    std::optional<std::vector<SpriteImage>> sheet = LoadSpriteSheet(path, *palette);
    ASSERT_TRUE(sheet);
    bands.push_back({path.stem().string(), std::move(*sheet)});
  }

  // Lays out bands left to right in rows `rowWidth` wide; two copies side by side on two grounds.
  auto render = [&](const std::vector<const Band*>& which, const std::string& file) {
    const int gap = 3;
    const int rowWidth = 150;
    struct Item {
      const SpriteImage* image;
      int x, y;
    };
    std::vector<Item> items;
    int y = gap;
    for (const Band* band : which) {
      int x = gap;
      int rowH = 0;
      for (const SpriteImage& image : band->images) {
        // The image wraps when it and its margin pass the row's end: at x 140, one 10 wide needs
        // 153 and moves down. The first image of a row never wraps, which would only leave an
        // empty row.
        if (x + image.w + gap > rowWidth && x > gap) {
          x = gap;
          y += rowH + gap;
          rowH = 0;
        }
        items.push_back({&image, x, y});
        x += image.w + gap;
        rowH = std::max(rowH, image.h);
      }
      // Steps past the band's last row as well, so after the loop y is the full height with a
      // margin below.
      y += rowH + gap * 3;
    }
    const int w = rowWidth * 2;
    const int h = y;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * scale * scale * 4);
    auto put = [&](int x, int y, uint32_t c) {
      for (int sy = 0; sy < scale; ++sy)
        for (int sx = 0; sx < scale; ++sx) {
          // One sheet pixel becomes a block of scale by scale output pixels. At scale 4, pixel (1,
          // 0) starts at output column 4, which is byte 16.
          size_t at = ((static_cast<size_t>(y) * scale + sy) * w * scale + x * scale + sx) * 4;
          px[at] = c >> 24, px[at + 1] = c >> 16, px[at + 2] = c >> 8, px[at + 3] = 255;
        }
    };
    auto blend = [](uint32_t dst, uint32_t src) {
      uint32_t a = src & 0xff;
      uint32_t out = 0xff;
      for (int shift = 8; shift <= 24; shift += 8) {
        uint32_t s = (src >> shift) & 0xff, d = (dst >> shift) & 0xff;
        // Source-over with straight alpha, channel by channel, rounded down: 200 over 100 at alpha
        // 128 gives 38300 / 255 = 150. Alpha 0 keeps the ground and 255 the sprite.
        out |= ((s * a + d * (255 - a)) / 255) << shift;
      }
      return out;
    };
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx) put(xx, yy, xx < rowWidth ? 0x2c344dffu : 0xd8d2c4ffu);
    for (const Item& item : items)
      for (int half = 0; half < 2; ++half) {
        // Must be the same two colours as in the fill above, since the sprite is blended with this
        // constant and not with the pixel already drawn.
        uint32_t ground = half == 0 ? 0x2c344dffu : 0xd8d2c4ffu;
        for (int yy = 0; yy < item.image->h; ++yy)
          for (int xx = 0; xx < item.image->w; ++xx)
            put(item.x + xx + half * rowWidth, item.y + yy, blend(ground, item.image->At(xx, yy)));
      }
    ASSERT_TRUE(stbi_write_png(file.c_str(), w * scale, h * scale, 4, px.data(), w * scale * 4));
  };
  // Holds pointers into `bands`, which must not grow from here on.
  std::vector<const Band*> all;
  for (const Band& band : bands) {
    all.push_back(&band);
    render({&band}, base + "-" + band.name + ".png");
  }
  render(all, out);
}

}  // namespace
}  // namespace platform
