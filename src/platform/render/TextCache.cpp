#include "platform/render/TextCache.h"

#include "platform/core/Log.h"

namespace platform {

namespace {
// A piece not drawn for this many frames is freed.
constexpr long long kKeepFrames = 180;
constexpr long long kSweepEvery = 60;
// Freed pieces kept for reuse; enough for a few labels that change every frame.
constexpr size_t kMaxSpare = 1024;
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
  if (spare_.capacity() == 0) spare_.reserve(kMaxSpare);
  if (spare_.empty()) {
    // A piece past its keeping time that the next sweep would free serves now.
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (frame_ - it->second.lastUsed <= kKeepFrames) continue;
      spare_.push_back(entries_.extract(it));
      break;
    }
  }
  if (spare_.empty()) {
    auto [it, inserted] =
        entries_.emplace(Key{key.face, key.size, key.outline, std::string(text)}, std::move(e));
    return it->second.texture ? &it->second : nullptr;
  }
  Entries::node_type node = std::move(spare_.back());
  spare_.pop_back();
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
  if (spareLayouts_.capacity() == 0) spareLayouts_.reserve(kMaxSpare);
  if (spareLayouts_.empty()) {
    for (auto it = layouts_.begin(); it != layouts_.end(); ++it) {
      if (frame_ - it->second.lastUsed <= kKeepFrames) continue;
      spareLayouts_.push_back(layouts_.extract(it));
      break;
    }
  }
  if (!spareLayouts_.empty()) {
    Layouts::node_type node = std::move(spareLayouts_.back());
    spareLayouts_.pop_back();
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
  auto stale = [&](const auto& kv) { return frame_ - kv.second.lastUsed > kKeepFrames; };
  if (spare_.capacity() < kMaxSpare) spare_.reserve(kMaxSpare);
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!stale(*it)) {
      ++it;
      continue;
    }
    auto next = std::next(it);
    if (spare_.size() < kMaxSpare) {
      spare_.push_back(entries_.extract(it));
      spare_.back().mapped() = Entry{};  // the texture goes now
    } else {
      entries_.erase(it);
    }
    it = next;
  }
  for (auto it = layouts_.begin(); it != layouts_.end();) {
    auto next = std::next(it);
    if (stale(*it)) {
      if (spareLayouts_.size() < kMaxSpare)
        spareLayouts_.push_back(layouts_.extract(it));
      else
        layouts_.erase(it);
    }
    it = next;
  }
}

}  // namespace platform
