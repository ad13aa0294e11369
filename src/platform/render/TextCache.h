#pragma once
// Rasterized text pieces of one renderer, kept while they are drawn.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/SdlHandles.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/TextLayout.h"

namespace platform {

/// Pieces are rasterized in white and tinted when drawn, so colour changes and fades cost no
/// new texture; a label that does not change is rasterized once.
class TextCache {
 public:
  struct Entry {
    TexturePtr texture;
    int w = 0, h = 0;
    long long lastUsed = 0;
  };

  explicit TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}

  /// The texture of `text` in `face` at `pixelSize`, with an outline of `outline` pixels
  /// (the outline texture is 2 * outline larger each way). Null when nothing can be drawn.
  const Entry* Get(FontFace face, int pixelSize, int outline, std::string_view text);
  /// The unwrapped layout of `text` at `pixelSize`, kept while it is used (world labels).
  const TextLayout& Layout(std::string_view text, int pixelSize);
  /// Frees pieces not drawn for a while; the renderer calls it once per frame.
  void EndFrame();
  void Clear() {
    entries_.clear();
    layouts_.clear();
    spare_.clear();
    spareLayouts_.clear();
  }

  /// Number of pieces rasterized since creation (tests check that static text is not redone).
  long long rasterizations() const { return rasterizations_; }
  size_t size() const { return entries_.size(); }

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

  SDL_Renderer* renderer_;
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
