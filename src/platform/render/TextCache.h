#pragma once
// Rasterized text pieces of one renderer, kept while they are drawn.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/SdlHandles.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/ShelfPacker.h"
#include "platform/render/TextLayout.h"

namespace platform {

/// Pieces are rasterized in white and tinted when drawn, so colour changes and fades cost no
/// new texture; a label that does not change is rasterized once. The pieces share one texture,
/// the text page, so the text of a frame can go out in a few draw calls; a piece that finds no
/// room there (a page full of text drawn in the same frame) gets a texture of its own.
class TextCache {
 public:
  struct Entry {
    /// The page, or `own` for a piece that did not fit in it.
    SDL_Texture* texture = nullptr;
    TexturePtr own;
    /// The piece's pixels in the texture.
    int x = 0, y = 0, w = 0, h = 0;
    long long lastUsed = 0;
    /// Its room in the page, with the clear border around it (w 0: none).
    RectInt room{};
  };

  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();

  /// The piece of `text` in `face` at `pixelSize`, with an outline of `outline` pixels
  /// (the outline piece is 2 * outline larger each way). Null when nothing can be drawn.
  const Entry* Get(FontFace face, int pixelSize, int outline, std::string_view text);
  /// The unwrapped layout of `text` at `pixelSize`, kept while it is used (world labels).
  const TextLayout& Layout(std::string_view text, int pixelSize);
  /// Frees pieces not drawn for a while; the renderer calls it once per frame.
  void EndFrame();
  void Clear();

  /// Number of pieces rasterized since creation (tests check that static text is not redone).
  long long rasterizations() const { return rasterizations_; }
  size_t size() const { return entries_.size(); }
  /// The text page (null until the first piece) and the pieces in it.
  SDL_Texture* page() const { return page_.get(); }
  int pagedPieces() const { return packer_.placed(); }

 private:
  struct Key {
    int face, size, outline;
    std::string text;
    bool operator==(const Key&) const = default;
  };
  struct KeyView {
    int face, size, outline;
    std::string_view text;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(const KeyView& k) const {
      size_t h = std::hash<std::string_view>{}(k.text);
      return h ^ (static_cast<size_t>(k.face) * 0x9E3779B97F4A7C15ull +
                  static_cast<size_t>(k.size) * 1000003u + static_cast<size_t>(k.outline) * 7919u);
    }
    size_t operator()(const Key& k) const { return (*this)(KeyView{k.face, k.size, k.outline, k.text}); }
  };
  struct Eq {
    using is_transparent = void;
    static KeyView V(const Key& k) { return {k.face, k.size, k.outline, k.text}; }
    static KeyView V(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      KeyView x = V(a), y = V(b);
      return x.face == y.face && x.size == y.size && x.outline == y.outline && x.text == y.text;
    }
  };

  /// Puts the surface's pixels in the page (making room if it can); false when it has none.
  bool PlaceInPage(Entry& e, SDL_Surface* surface);
  /// Gives the entry's room in the page back.
  void Release(Entry& e);
  /// Room for `w` x `h` in the page, taken back from pieces not drawn lately when it is full.
  std::optional<RectInt> MakeRoom(int w, int h);

  SDL_Renderer* renderer_;
  TexturePtr page_;
  ShelfPacker packer_;
  /// The page's side (0 before the first piece, -1 when no page can be made).
  int pageSize_ = 0;
  int largestPage_ = 0;
  std::vector<uint32_t> upload_;
  /// Set when a frame's pieces did not all fit: the page grows before the next frame.
  bool growPage_ = false;
  struct LayoutEntry {
    TextLayout layout;
    long long lastUsed = 0;
  };
  using Entries = std::unordered_map<Key, Entry, Hash, Eq>;
  Entries entries_;
  using Layouts = std::unordered_map<Key, LayoutEntry, Hash, Eq>;
  Layouts layouts_;
  std::vector<Layouts::node_type> spareLayouts_;
  /// Freed pieces kept for their key and node: a label that counts up makes a new piece every
  /// frame, and reusing them costs no allocation.
  std::vector<Entries::node_type> spare_;
  /// The text being rasterized, NUL-terminated for SDL_ttf.
  std::string scratch_;
  long long frame_ = 0;
  long long rasterizations_ = 0;
  int fontGeneration_ = -1;
};

}  // namespace platform
