/*
 * Collects named RGBA images and packs them, each beside a grey copy, into one page. AddImage
 * copies the pixels into an entry and marks the atlas dirty; Pack then lays the whole page out
 * afresh, writes each sprite's rect and greyRect, and builds the table IsOpaque answers from.
 * Until Pack succeeds after the last AddImage, rects may be stale or unset and IsOpaque returns
 * false. Find and Get look sprites up by name, packed or not.
 */
#include "platform/render/SpriteAtlas.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/core/Log.h"

namespace platform {

namespace {

std::atomic<int> nextAtlasId{1};
constexpr int kMaxPage = 4096;
// One pixel of copied edge around each image, so nearest sampling at a fractional edge never
// picks up a neighbour.
constexpr int kPad = 1;

// Copies an image into the page at (x, y) with its edge pixels extruded into the padding.
void Blit(std::vector<uint8_t>& page, int pageW, int x, int y, const uint8_t* src, int w, int h, bool grey) {
  // Runs kPad past each edge, where clamping repeats the nearest edge pixel, corners included. The
  // caller must leave that margin free around (x, y).
  for (int py = -kPad; py < h + kPad; ++py) {
    int sy = std::clamp(py, 0, h - 1);
    for (int px = -kPad; px < w + kPad; ++px) {
      int sx = std::clamp(px, 0, w - 1);
      const uint8_t* s = src + (static_cast<size_t>(sy) * w + sx) * 4;
      uint8_t* d = page.data() + (static_cast<size_t>(y + py) * pageW + (x + px)) * 4;
      if (grey) {
        // Luma, lifted a little so a greyed button still reads as a button.
        int l = (s[0] * 77 + s[1] * 150 + s[2] * 29) >> 8;
        // Squeezes 0..255 into 40..240: black gives 40, white (weights sum to 256, so l is 255)
        // gives 240.
        uint8_t v = static_cast<uint8_t>(std::min(255, 40 + l * 200 / 255));
        d[0] = d[1] = d[2] = v;
      } else {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
      d[3] = s[3];
    }
  }
}

}  // namespace

SpriteAtlas::SpriteAtlas() : id_(nextAtlasId++) {}
SpriteAtlas::~SpriteAtlas() = default;

bool SpriteAtlas::AddImage(std::string_view name, int w, int h, const uint8_t* rgba, SpriteBorder border,
                           float pixelsPerUnit, Vector2 pivot) {
  if (name.empty() || w <= 0 || h <= 0 || w > kMaxPage - 2 * kPad || h > kMaxPage - 2 * kPad || !rgba) {
    LogWarning("SpriteAtlas: image '{}' has no pixels or a bad size {}x{}; not added", name, w, h);
    return false;
  }
  if (border.left < 0 || border.right < 0 || border.top < 0 || border.bottom < 0 ||
      border.left + border.right > w || border.top + border.bottom > h) {
    LogWarning("SpriteAtlas: image '{}' ({}x{}) has a 9-slice border that does not fit; not added", name, w,
               h);
    return false;
  }
  // Negated so that NaN falls back to 16 too, like zero and negatives.
  if (!(pixelsPerUnit > 0.f)) pixelsPerUnit = 16.f;
  // A known name refills its existing Sprite, so pointers handed out earlier stay valid and see
  // the new values.
  auto it = entries_.find(name);
  if (it == entries_.end()) {
    it = entries_.emplace(std::string(name), Entry{std::make_unique<Sprite>(), {}}).first;
    it->second.sprite->name = std::string(name);
  }
  Sprite& s = *it->second.sprite;
  s.width = w;
  s.height = h;
  s.pixelsPerUnit = pixelsPerUnit;
  s.border = border;
  s.pivot = pivot;
  s.atlas = this;
  it->second.pixels.assign(rgba, rgba + static_cast<size_t>(w) * h * 4);
  dirty_ = true;
  return true;
}

bool SpriteAtlas::Pack() {
  // Shelf packing, tallest first; each image takes two slots (colour and grey) side by side.
  std::vector<Entry*> order;
  order.reserve(entries_.size());
  for (auto& [name, e] : entries_) order.push_back(&e);
  std::stable_sort(order.begin(), order.end(),
                   [](const Entry* a, const Entry* b) { return a->sprite->height > b->sprite->height; });

  auto tryPack = [&](int pageW, int pageH, std::vector<std::pair<int, int>>& at) {
    at.clear();
    int x = 0, y = 0, shelf = 0;
    for (Entry* e : order) {
      // A 16 x 16 image takes 2 * 18 = 36 by 18 pixels.
      int w = 2 * (e->sprite->width + 2 * kPad), h = e->sprite->height + 2 * kPad;
      if (w > pageW) return false;
      if (x + w > pageW) {
        y += shelf;
        x = 0;
        shelf = 0;
      }
      if (y + h > pageH) return false;
      at.emplace_back(x, y);
      x += w;
      shelf = std::max(shelf, h);
    }
    return true;
  };

  std::vector<std::pair<int, int>> at;
  int pageW = 64, pageH = 64;
  while (!tryPack(pageW, pageH, at)) {
    if (pageW == kMaxPage && pageH == kMaxPage) {
      LogError("SpriteAtlas: {} images do not fit in a {}x{} page", entries_.size(), kMaxPage, kMaxPage);
      return false;
    }
    // Grows 64 x 64, 128 x 64, 128 x 128 and so on; doubling from 64 lands exactly on kMaxPage,
    // which the check above relies on.
    if (pageW <= pageH)
      pageW *= 2;
    else
      pageH *= 2;
  }

  // Nothing is changed before this point, so a failed pack keeps the previous page, rects and
  // version.
  pageW_ = pageW;
  pageH_ = pageH;
  page_.assign(static_cast<size_t>(pageW) * pageH * 4, 0);
  for (size_t i = 0; i < order.size(); ++i) {
    Sprite& s = *order[i]->sprite;
    int x = at[i].first + kPad, y = at[i].second + kPad;
    // Skips the colour copy's right padding and the grey copy's left: x = 1 and width 16 give 19.
    int greyX = x + s.width + 2 * kPad;
    Blit(page_, pageW, x, y, order[i]->pixels.data(), s.width, s.height, false);
    Blit(page_, pageW, greyX, y, order[i]->pixels.data(), s.width, s.height, true);
    s.rect = {x, y, s.width, s.height};
    s.greyRect = {greyX, y, s.width, s.height};
  }
  const size_t stride = static_cast<size_t>(pageW) + 1;
  // A summed-area table: each cell counts the pixels above and left of it whose alpha is not 255.
  // The extra zero row and column spare rectangles at the page's edge a special case.
  seeThrough_.assign(stride * (static_cast<size_t>(pageH) + 1), 0);
  for (int y = 0; y < pageH; ++y) {
    uint32_t row = 0;
    for (int x = 0; x < pageW; ++x) {
      row += page_[(static_cast<size_t>(y) * pageW + x) * 4 + 3] != 255;
      seeThrough_[(y + 1) * stride + x + 1] = seeThrough_[y * stride + x + 1] + row;
    }
  }
  ++version_;
  dirty_ = false;
  return true;
}

bool SpriteAtlas::IsOpaque(const RectInt& r) const {
  if (dirty_ || r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > pageW_ || r.y + r.h > pageH_)
    return false;
  const size_t stride = static_cast<size_t>(pageW_) + 1;
  auto at = [&](int x, int y) { return seeThrough_[static_cast<size_t>(y) * stride + static_cast<size_t>(x)]; };
  // Four corners give the count inside r without a scan; the top-left block is subtracted twice,
  // so it is added back. For {1, 1, 16, 16} the corners lie at 1 and 17 on both axes.
  return at(r.x + r.w, r.y + r.h) - at(r.x, r.y + r.h) - at(r.x + r.w, r.y) + at(r.x, r.y) == 0;
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : it->second.sprite.get();
}

const Sprite* SpriteAtlas::Get(std::string_view name) const {
  const Sprite* s = Find(name);
  if (!s) LogWarning("SpriteAtlas: no sprite named '{}'", name);
  return s;
}

}  // namespace platform
