/*
 * Builds the real mine scene, draws it with the software renderer and judges the pictures by the
 * mean brightness of single cells. A view object loads the art, builds the mine of a given world,
 * places a camera and steps one frame; each test then draws, changes a tilemap or object, draws
 * again and compares. Brightness is measured with the camera at its start position, so the camera
 * must not move between frames. The last test is disabled by default and writes an asset image
 * rather than testing the drawing.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "base/Tags.h"
#include "base/WorldLayout.h"
#include "mine/MineBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteSheet.h"
#include "platform/tilemap/TiledLoader.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/tilemap/TilemapRenderer.h"
#include "support/SceneFixture.h"

using platform::Vector2;
using platform::Vector3Int;

namespace {

namespace layout = game::layout;
constexpr int kWidth = 540, kHeight = 960;
// An orthographic size is half the view height, so the full height in units is twice that. A view
// of 16 units gives 960 / 16 = 60 pixels per cell.
constexpr float kPixelsPerUnit = kHeight / (2.f * layout::kCameraSizeMine);

// The game's art in an atlas the renderers can draw from.
std::unique_ptr<platform::SpriteAtlas> LoadArt() {
  auto atlas = std::make_unique<platform::SpriteAtlas>();
  auto images = platform::LoadSpriteDirectory(std::filesystem::path(OREFALL_SOURCE_ASSETS) / "sprites");
  if (!images) return nullptr;
  for (const platform::SpriteImage& image : *images) {
    std::vector<uint8_t> bytes;
    bytes.reserve(image.rgba.size() * 4);
    // Each pixel is packed with red in the top byte. Shifting from 24 down to 0 gives the bytes in
    // R, G, B, A order whatever the machine's byte order.
    for (uint32_t p : image.rgba)
      for (int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<uint8_t>(p >> shift));
    atlas->AddImage(image.name, image.w, image.h, bytes.data());
  }
  return atlas->Pack() ? std::move(atlas) : nullptr;
}

struct MineView : testsupport::SceneFixture {
  std::unique_ptr<platform::SpriteAtlas> atlas = LoadArt();
  std::unique_ptr<platform::Renderer> renderer = platform::Renderer::CreateSoftware(kWidth, kHeight);
  game::MineObjects mine;

  explicit MineView(int world) {
    mine = game::BuildMine(*scene, world, atlas.get());
    platform::GameObject* cam = Create("Camera");
    cam->transform.localPosition = {layout::kCameraX, layout::kCameraStartY, -10.f};
    cam->AddComponent<platform::Camera>()->orthographicSize = layout::kCameraSizeMine;
    // One frame runs before any drawing, so that the new components have started.
    Step();
  }

  std::vector<uint8_t> Frame() {
    renderer->Draw(engine.scenes);
    return renderer->ReadPixels();
  }
  // Mean brightness of the middle quarter of a cell.
  static float Brightness(const std::vector<uint8_t>& px, Vector3Int cell) {
    // The camera's position maps to the middle of the picture. The y offset is subtracted because
    // pixel rows count downwards: at 60 pixels per unit, a cell centre 3.5 units above the camera
    // lands on row 480 - 210 = 270.
    const float cx = kWidth * 0.5f + (cell.x + 0.5f - layout::kCameraX) * kPixelsPerUnit;
    const float cy = kHeight * 0.5f - (cell.y + 0.5f - layout::kCameraStartY) * kPixelsPerUnit;
    // At 60 pixels per cell r is 15, so a 30 by 30 square is read, away from the cell's edges. The
    // square must lie wholly inside the frame, because the index below is not clamped.
    const int r = static_cast<int>(kPixelsPerUnit / 4);
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(cy) - r; y < static_cast<int>(cy) + r; ++y)
      for (int x = static_cast<int>(cx) - r; x < static_cast<int>(cx) + r; ++x) {
        const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
        sum += px[i] + px[i + 1] + px[i + 2];
        // Three channels are counted per pixel and alpha is left out, so the mean stays within 0
        // to 255.
        n += 3;
      }
    return static_cast<float>(sum / n);
  }
  void SaveShot(const char* name) {
    // Ordinary runs write no pictures; setting the variable to a directory keeps them for viewing.
    if (const char* dir = std::getenv("OREFALL_SHOT_DIR")) renderer->SavePng(std::string(dir) + "/" + name);
  }
};

}  // namespace

TEST(MineRender, DrawsTheCellsInViewLockedOnesDarker) {
  for (int world = 0; world < 2; ++world) {
    SCOPED_TRACE(world);
    MineView v(world);
    // Stops here if the art or the renderer could not be made, since Frame() uses the renderer
    // without checking it.
    ASSERT_TRUE(v.atlas && v.renderer);
    const std::vector<uint8_t> px = v.Frame();
    v.SaveShot(world == 0 ? "mine_world1.png" : "mine_world2.png");
    // The view spans y -9..7: rows 2 down to -9 of the ore map, out of 36.
    EXPECT_EQ(v.mine.oreRenderer->lastDrawnCells(), 12 * 7);
    const float open = MineView::Brightness(px, {0, 2, 0});
    const float locked = MineView::Brightness(px, {0, -2, 0});
    EXPECT_GT(open, 40.f);
    // The same cell drawn without its lock tile is clearly brighter.
    v.mine.lockZoneMap->gameObject()->SetActive(false);
    // Comparing the cell with itself rules out a difference that comes only from two cells having
    // different ore art.
    const float unlocked = MineView::Brightness(v.Frame(), {0, -2, 0});
    v.mine.lockZoneMap->gameObject()->SetActive(true);
    EXPECT_LT(locked, unlocked * 0.75f);
  }
}

TEST(MineRender, RemovedTilesAreNotDrawnAndTintsDarkenTheirCell) {
  MineView v(0);
  const Vector3Int gone{-2, 2, 0}, tinted{2, 2, 0}, plain{0, 2, 0};
  const std::vector<uint8_t> before = v.Frame();
  v.mine.oreMap->SetTile(gone, nullptr);
  v.mine.oreMap->SetColor(tinted, {0.5f, 0.5f, 0.5f, 1.f});
  const std::vector<uint8_t> after = v.Frame();
  v.SaveShot("mine_worn.png");
  EXPECT_LT(MineView::Brightness(after, gone), MineView::Brightness(before, gone) * 0.7f);
  // The tint multiplies the sprite's colour, so 0.5 halves the brightness; the tolerance of 4
  // levels leaves room for rounding.
  EXPECT_NEAR(MineView::Brightness(after, tinted), MineView::Brightness(before, tinted) * 0.5f, 4.f);
  // An untouched cell is the control: edits to its neighbours must not change it at all.
  EXPECT_FLOAT_EQ(MineView::Brightness(after, plain), MineView::Brightness(before, plain));
}

TEST(MineRender, TheStorageFullTextIsDrawnWhereItIsShown) {
  MineView v(0);
  const Vector3Int above{0, layout::kMineTopY + 2, 0};  // dark space over the mine
  const float before = MineView::Brightness(v.Frame(), above);
  // The text is moved onto the middle of the measured cell, where the earlier frame gave the
  // background level.
  v.mine.warningFullText->transform.SetPosition({0.5f, above.y + 0.5f, 0.f});
  v.mine.warningFullText->SetActive(true);
  const float after = MineView::Brightness(v.Frame(), above);
  v.SaveShot("mine_warning.png");
  EXPECT_GT(after, before + 10.f);
}

// Writes assets/maps/mine_tiles.png, the picture Tiled shows for mine.tsj, from the game's art.
// Run it after changing the tile set or the tiles' sprites:
//   test_mine --gtest_also_run_disabled_tests --gtest_filter='*TiledPreview*'
TEST(MineRender, DISABLED_WriteTiledPreviewImage) {
  const std::filesystem::path maps = std::filesystem::path(OREFALL_SOURCE_ASSETS) / "maps";
  auto images = platform::LoadSpriteDirectory(std::filesystem::path(OREFALL_SOURCE_ASSETS) / "sprites");
  ASSERT_TRUE(images);
  // The map points into `images`, which must stay alive and unchanged while it is used.
  std::map<std::string, const platform::SpriteImage*> byName;
  for (const auto& image : *images) byName[image.name] = &image;
  platform::TiledLoadOptions options;
  options.typeOreNames.assign(game::Tags::OreTags.begin(), game::Tags::OreTags.end());
  options.typeOreNames.emplace_back("None");
  auto set = platform::LoadTiledTileset((maps / "mine.tsj").string(), options);
  ASSERT_TRUE(set);
  const int tile = set->tileWidth, columns = set->columns;
  // Rounds up so that a partly filled last row gets its space: 15 tiles in 4 columns need (15 + 3)
  // / 4 = 4 rows.
  const int rows = (set->tileCount() + columns - 1) / columns;
  // Starts fully transparent, which is how unused slots and the rest of a slot around a smaller
  // sprite stay.
  std::vector<uint8_t> px(static_cast<size_t>(columns * tile) * rows * tile * 4, 0);
  for (const auto& t : set->tiles()) {
    auto it = byName.find(t->sprite);
    // A missing sprite ends the run before anything is written, leaving the existing image as it
    // was.
    ASSERT_NE(it, byName.end()) << t->sprite;
    const platform::SpriteImage& image = *it->second;
    const float mul[4] = {t->color.r, t->color.g, t->color.b, t->color.a};
    // A sprite larger than the slot is cropped, so it cannot spill into the next tile.
    for (int y = 0; y < std::min(tile, image.h); ++y)
      for (int x = 0; x < std::min(tile, image.w); ++x) {
        const uint32_t p = image.At(x, y);
        // The id picks the slot, row by row. With 4 columns of 16 pixel tiles, id 5 sits in row 1,
        // column 1, and its first pixel is 16 * 64 + 16 = 1040, at byte 4160.
        const size_t o = ((static_cast<size_t>(t->id / columns) * tile + y) * columns * tile +
                          (t->id % columns) * tile + x) *
                         4;
        // Channel 0 is the top byte, red. Adding 0.5 before the cast rounds to nearest: 101 * 0.5
        // + 0.5 gives 51.
        for (int c = 0; c < 4; ++c)
          px[o + c] = static_cast<uint8_t>(((p >> (24 - 8 * c)) & 255) * mul[c] + 0.5f);
      }
  }
  // The tile set must name this very file, or the picture would be written where the set does not
  // look for it.
  ASSERT_EQ(set->image, "mine_tiles.png");
  ASSERT_TRUE(stbi_write_png((maps / set->image).string().c_str(), columns * tile, rows * tile, 4, px.data(),
                             columns * tile * 4));
}
