#pragma once
// Named RGBA images packed into one texture page.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Sprite.h"

namespace platform {

/// Collects images, then packs them (each with a greyscale twin for disabled looks) into one
/// RGBA page. Every Renderer uploads the page as one SDL texture the first time it draws from it,
/// and again after a re-pack. Sprite pointers stay valid for the atlas' lifetime.
class SpriteAtlas {
 public:
  SpriteAtlas();
  ~SpriteAtlas();
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  /// Adds an image (or replaces the one of that name). `rgba` holds w*h*4 bytes R,G,B,A, rows
  /// top to bottom. False, with a warning, on a bad size, missing pixels or a border that does
  /// not fit. The atlas needs a Pack (drawing packs it when needed).
  bool AddImage(std::string_view name, int w, int h, const uint8_t* rgba, SpriteBorder border = {},
                float pixelsPerUnit = 16.f, Vector2 pivot = {0.5f, 0.5f});
  /// Lays out every image and builds the page. False, with an error, when they do not fit in
  /// the largest page (4096 x 4096).
  bool Pack();
  /// The sprite of that name, or null.
  const Sprite* Find(std::string_view name) const;
  /// As Find, with a warning naming the missing sprite.
  const Sprite* Get(std::string_view name) const;

  bool dirty() const { return dirty_; }
  /// Process-unique id and a counter bumped by every Pack (renderers re-upload when it moves).
  int id() const { return id_; }
  uint64_t version() const { return version_; }
  int pageWidth() const { return pageW_; }
  int pageHeight() const { return pageH_; }
  /// The packed page, pageWidth * pageHeight * 4 bytes R,G,B,A.
  const std::vector<uint8_t>& pagePixels() const { return page_; }
  /// Whether every pixel of a part of the page is fully opaque (false outside the page).
  bool IsOpaque(const RectInt& part) const;
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::unique_ptr<Sprite> sprite;
    std::vector<uint8_t> pixels;
  };
  std::map<std::string, Entry, std::less<>> entries_;
  std::vector<uint8_t> page_;
  /// Pixels that are not fully opaque above and left of each page corner (a summed-area table,
  /// (pageW + 1) x (pageH + 1)), so IsOpaque asks four numbers.
  std::vector<uint32_t> seeThrough_;
  int pageW_ = 0, pageH_ = 0;
  int id_;
  uint64_t version_ = 0;
  bool dirty_ = false;
};

}  // namespace platform
