/*
 * Draws a few simple sprites pixel by pixel and adds them to the given atlas. Each shape is
 * painted on a PixelCanvas that starts fully transparent, so only covered pixels are set, and its
 * bytes then go to AddImage. InRounded decides coverage for the panel and its shadow.
 */
#include "platform/render/BuiltinSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// Holds R, G, B, A bytes, row by row; Set takes 0xRRGGBBAA and does not check its coordinates.
struct PixelCanvas {
  int w, h;
  std::vector<uint8_t> px;
  PixelCanvas(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_ * 4, 0) {}
  void Set(int x, int y, uint32_t rgba) {
    uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    p[0] = rgba >> 24;
    p[1] = (rgba >> 16) & 255;
    p[2] = (rgba >> 8) & 255;
    p[3] = rgba & 255;
  }
};

// Inside a rounded rectangle [x0,x1) x [y0,y1) with corner radius r (pixel centres).
bool InRounded(int x, int y, int x0, int y0, int x1, int y1, float r) {
  if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
  float cx = x + 0.5f, cy = y + 0.5f;
  // Finds the nearest point of the rectangle shrunk by r, which needs r to be at most half of each
  // side. In a 16 x 16 box with r = 4, pixel (0, 0) is 24.5 away squared, over 16, so outside; (1,
  // 1) gives 12.5 and is inside.
  float nx = std::clamp(cx, x0 + r, x1 - r), ny = std::clamp(cy, y0 + r, y1 - r);
  float dx = cx - nx, dy = cy - ny;
  return dx * dx + dy * dy <= r * r;
}

}  // namespace

void AddBuiltinSprites(SpriteAtlas& atlas) {
  {
    PixelCanvas c(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) c.Set(x, y, 0xFFFFFFFF);
    atlas.AddImage(BuiltinSprite::kWhite, 4, 4, c.px.data(), {1, 1, 1, 1});
  }
  {
    PixelCanvas c(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        float dx = x + 0.5f - 16.f, dy = y + 0.5f - 16.f;
        // The radius is half a pixel short of the canvas, which leaves the outermost rows and
        // columns transparent.
        if (dx * dx + dy * dy <= 15.5f * 15.5f) c.Set(x, y, 0xFFFFFFFF);
      }
    atlas.AddImage(BuiltinSprite::kCircle, 32, 32, c.px.data());
  }
  {
    // Rows 0..15 the panel, rows 16..17 its shadow.
    constexpr int W = 16, H = 18, PH = 16;
    constexpr uint32_t kOutline = 0x2B1D24FF, kShadow = 0x0000004C;
    constexpr uint32_t kTop = 0xFFFFFFFF, kFill = 0xE6E6E6FF, kBottom = 0xB4B4B4FF;
    PixelCanvas c(W, H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        // The panel is tested first, so the shadow, the same shape two rows lower, shows only
        // below it and around its bottom corners.
        if (InRounded(x, y, 0, 0, W, PH, 4.f)) {
          bool inner = InRounded(x, y, 2, 2, W - 2, PH - 2, 2.5f);
          if (!inner)
            c.Set(x, y, kOutline);
          else if (y < 4)
            c.Set(x, y, kTop);
          else if (y >= PH - 4)
            c.Set(x, y, kBottom);
          else
            c.Set(x, y, kFill);
        } else if (InRounded(x, y, 0, 2, W, H, 4.f)) {
          c.Set(x, y, kShadow);
        }
      }
    // Left, bottom, right, top. This leaves a 4 x 4 centre of plain kFill to stretch.
    atlas.AddImage(BuiltinSprite::kPanel, W, H, c.px.data(), {6, 8, 6, 6});
  }
}

}  // namespace platform
