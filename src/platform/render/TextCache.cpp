#include "platform/render/TextCache.h"

#include <iterator>
#include <vector>

#include "platform/core/Log.h"

namespace platform {

namespace {
// A piece not drawn for this many frames is freed.
constexpr long long kKeepFrames = 180;
constexpr long long kSweepEvery = 60;
// Freed pieces kept for reuse; enough for a few labels that change every frame.
constexpr size_t kMaxSpare = 1024;

/// A node to reuse for a new piece: a spare one, else one past its keeping time (the next sweep
/// would free it). Empty when there is neither.
template <class Map>
typename Map::node_type TakeNode(Map& map, std::vector<typename Map::node_type>& spare, long long frame) {
  if (spare.capacity() == 0) spare.reserve(kMaxSpare);
  if (spare.empty()) {
    for (auto it = map.begin(); it != map.end(); ++it) {
      if (frame - it->second.lastUsed <= kKeepFrames) continue;
      return map.extract(it);
    }
    return {};
  }
  typename Map::node_type node = std::move(spare.back());
  spare.pop_back();
  return node;
}

/// Moves what has not been used for kKeepFrames into the spares (cleared by `release`), or frees
/// it when the spares are full.
template <class Map, class Release>
void Sweep(Map& map, std::vector<typename Map::node_type>& spare, long long frame, Release release) {
  if (spare.capacity() < kMaxSpare) spare.reserve(kMaxSpare);
  for (auto it = map.begin(); it != map.end();) {
    auto next = std::next(it);
    if (frame - it->second.lastUsed > kKeepFrames) {
      if (spare.size() < kMaxSpare) {
        spare.push_back(map.extract(it));
        release(spare.back().mapped());
      } else {
        map.erase(it);
      }
    }
    it = next;
  }
}

}  // namespace

const TextCache::Entry* TextCache::Get(FontFace face, int pixelSize, int outline, std::string_view text) {
  FontLibrary& fonts = FontLibrary::Get();
  if (fonts.generation() != fontGeneration_) {
    Clear();
    fontGeneration_ = fonts.generation();
  }
  KeyView key{static_cast<int>(face), pixelSize, outline, text};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
  }
  Entry e;
  e.lastUsed = frame_;
  if (TTF_Font* font = fonts.Font(face, pixelSize, outline)) {
    const std::string& s = scratch_.assign(text.data(), text.size());
    SurfacePtr surface(TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255}));
    ++rasterizations_;
    if (surface) {
      e.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
      e.w = surface->w;
      e.h = surface->h;
      if (e.texture) {
        SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
      } else {
        LogWarning("Text: cannot make a texture for '{}': {}", s, SDL_GetError());
      }
    } else {
      LogWarning("Text: cannot rasterize '{}': {}", s, TTF_GetError());
    }
  }
  Entries::node_type node = TakeNode(entries_, spare_, frame_);
  if (node.empty()) {
    auto [it, inserted] =
        entries_.emplace(Key{key.face, key.size, key.outline, std::string(text)}, std::move(e));
    return it->second.texture ? &it->second : nullptr;
  }
  node.key().face = key.face;
  node.key().size = key.size;
  node.key().outline = key.outline;
  node.key().text.assign(text.data(), text.size());
  node.mapped() = std::move(e);
  auto placed = entries_.insert(std::move(node));
  return placed.position->second.texture ? &placed.position->second : nullptr;
}

const TextLayout& TextCache::Layout(std::string_view text, int pixelSize) {
  FontLibrary& fonts = FontLibrary::Get();
  if (fonts.generation() != fontGeneration_) {
    Clear();
    fontGeneration_ = fonts.generation();
  }
  KeyView key{-1, pixelSize, 0, text};
  if (auto it = layouts_.find(key); it != layouts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.layout;
  }
  TextLayoutOptions options;
  options.pixelSize = pixelSize;
  // A freed layout, or one past its keeping time, is laid out again in place (a world label
  // that counts).
  if (Layouts::node_type node = TakeNode(layouts_, spareLayouts_, frame_); !node.empty()) {
    node.key().size = pixelSize;
    node.key().text.assign(text.data(), text.size());
    TextLayout::BuildInto(node.mapped().layout, text, options);
    node.mapped().lastUsed = frame_;
    return layouts_.insert(std::move(node)).position->second.layout;
  }
  auto [it, inserted] = layouts_.emplace(Key{-1, pixelSize, 0, std::string(text)},
                                         LayoutEntry{TextLayout::Build(text, options), frame_});
  return it->second.layout;
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % kSweepEvery != 0) return;
  Sweep(entries_, spare_, frame_, [](Entry& e) { e = Entry{}; });  // the texture goes now
  Sweep(layouts_, spareLayouts_, frame_, [](LayoutEntry&) {});     // the layout keeps its room
}

}  // namespace platform
