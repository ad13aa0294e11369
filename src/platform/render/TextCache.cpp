#include "platform/render/TextCache.h"

#include <algorithm>
#include <cstring>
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
// The text page's side: a phone screen's labels fit in the first; it doubles, up to what the
// renderer takes, when one frame's text does not.
constexpr int kFirstPage = 1024;
constexpr int kLargestPage = 4096;
// Clear texels around each piece: a piece drawn scaled blends with nothing of its neighbours.
constexpr int kBorder = 1;

/// A node to reuse for a new piece: a spare one, else one past its keeping time (the next sweep
/// would free it; `release` lets go of what it held). Empty when there is neither.
template <class Map, class Release>
typename Map::node_type TakeNode(Map& map, std::vector<typename Map::node_type>& spare, long long frame,
                                 Release release) {
  if (spare.capacity() == 0) spare.reserve(kMaxSpare);
  if (spare.empty()) {
    for (auto it = map.begin(); it != map.end(); ++it) {
      if (frame - it->second.lastUsed <= kKeepFrames) continue;
      release(it->second);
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
      release(it->second);
      if (spare.size() < kMaxSpare)
        spare.push_back(map.extract(it));
      else
        map.erase(it);
    }
    it = next;
  }
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer), packer_(0, 0) {}

TextCache::~TextCache() = default;

void TextCache::Clear() {
  entries_.clear();
  layouts_.clear();
  spare_.clear();
  spareLayouts_.clear();
  packer_.Clear();
}

void TextCache::Release(Entry& e) {
  if (e.room.w > 0) packer_.Free(e.room);
  e.room = {};
}

std::optional<RectInt> TextCache::MakeRoom(int w, int h) {
  if (auto r = packer_.Place(w, h)) return r;
  // The page is full: what the last frames did not draw gives its room up at once (it is
  // rasterized again if it comes back), first what neither this frame nor the last one drew.
  for (const long long drawnSince : {frame_ - 1, frame_}) {
    for (auto& [key, e] : entries_)
      if (e.room.w > 0 && e.lastUsed < drawnSince) {
        Release(e);
        e.texture = nullptr;
      }
    if (auto r = packer_.Place(w, h)) return r;
  }
  return std::nullopt;
}

bool TextCache::PlaceInPage(Entry& e, SDL_Surface* surface) {
  if (!page_ && pageSize_ >= 0) {
    if (pageSize_ == 0) {
      SDL_RendererInfo info{};
      largestPage_ = kLargestPage;
      if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 &&
          info.max_texture_height > 0)
        largestPage_ = std::min({largestPage_, info.max_texture_width, info.max_texture_height});
      pageSize_ = std::min(kFirstPage, largestPage_);
    }
    page_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pageSize_,
                                  pageSize_));
    if (!page_) {
      LogWarning("Text: cannot make the {}x{} text page ({}); every piece gets a texture of its own", pageSize_,
                 pageSize_, SDL_GetError());
      pageSize_ = -1;
      return false;
    }
    SDL_SetTextureBlendMode(page_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(page_.get(), SDL_ScaleModeLinear);
    // Left as the renderer makes it: nothing is drawn from the page but pieces, each uploaded with
    // the clear border around it that a scaled piece's edge blends with.
    packer_ = ShelfPacker(pageSize_, pageSize_);
  }
  if (pageSize_ < 0 || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  const int w = surface->w, h = surface->h;
  const int roomW = w + 2 * kBorder, roomH = h + 2 * kBorder;
  std::optional<RectInt> room = MakeRoom(roomW, roomH);
  if (!room) {
    growPage_ = true;
    return false;
  }
  // The piece with its clear border, uploaded as one rectangle.
  upload_.assign(static_cast<size_t>(roomW) * roomH, 0);
  const auto* src = static_cast<const uint8_t*>(surface->pixels);
  for (int y = 0; y < h; ++y)
    std::memcpy(&upload_[static_cast<size_t>(y + kBorder) * roomW + kBorder], src + static_cast<size_t>(y) * surface->pitch,
                static_cast<size_t>(w) * 4);
  SDL_Rect dst{room->x, room->y, roomW, roomH};
  if (SDL_UpdateTexture(page_.get(), &dst, upload_.data(), roomW * 4) != 0) {
    packer_.Free(*room);
    return false;
  }
  e.texture = page_.get();
  e.room = *room;
  e.x = room->x + kBorder;
  e.y = room->y + kBorder;
  e.w = w;
  e.h = h;
  return true;
}

const TextCache::Entry* TextCache::Get(FontFace face, int pixelSize, int outline, std::string_view text) {
  FontLibrary& fonts = FontLibrary::Get();
  if (fonts.generation() != fontGeneration_) {
    Clear();
    fontGeneration_ = fonts.generation();
  }
  KeyView key{static_cast<int>(face), pixelSize, outline, text};
  auto found = entries_.find(key);
  if (found != entries_.end() && (found->second.texture || found->second.w < 0)) {
    found->second.lastUsed = frame_;
    return found->second.texture ? &found->second : nullptr;
  }
  // New, or its room in the page was taken by newer text: rasterized (again).
  Entry e;
  e.lastUsed = frame_;
  e.w = -1;  // nothing can be drawn, unless the rasterizing below works
  if (TTF_Font* font = fonts.Font(face, pixelSize, outline)) {
    const std::string& s = scratch_.assign(text.data(), text.size());
    SurfacePtr surface(TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255}));
    ++rasterizations_;
    if (surface) {
      if (!PlaceInPage(e, surface.get())) {
        e.own.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
        e.texture = e.own.get();
        e.x = e.y = 0;
        e.w = surface->w;
        e.h = surface->h;
        if (e.own) {
          SDL_SetTextureBlendMode(e.own.get(), SDL_BLENDMODE_BLEND);
          SDL_SetTextureScaleMode(e.own.get(), SDL_ScaleModeLinear);
        } else {
          LogWarning("Text: cannot make a texture for '{}': {}", s, SDL_GetError());
          e.w = -1;
        }
      }
    } else {
      LogWarning("Text: cannot rasterize '{}': {}", s, TTF_GetError());
    }
  }
  if (found != entries_.end()) {
    found->second = std::move(e);
    return found->second.texture ? &found->second : nullptr;
  }
  Entries::node_type node = TakeNode(entries_, spare_, frame_, [this](Entry& old) { Release(old); });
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
  if (Layouts::node_type node = TakeNode(layouts_, spareLayouts_, frame_, [](LayoutEntry&) {}); !node.empty()) {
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
  if (growPage_) {
    // A frame's text did not fit: from the next frame on a larger page, or at the largest a page
    // laid out afresh (no gaps between the text that stayed), the text rasterized anew.
    growPage_ = false;
    if (pageSize_ > 0) {
      Clear();
      if (pageSize_ < largestPage_) {
        page_.reset();
        pageSize_ *= 2;
        LogInfo("Text: the text page grows to {}x{}", pageSize_, pageSize_);
      }
    }
  }
  if (frame_ % kSweepEvery != 0) return;
  Sweep(entries_, spare_, frame_, [this](Entry& e) {
    Release(e);
    e = Entry{};  // an own texture goes now
  });
  Sweep(layouts_, spareLayouts_, frame_, [](LayoutEntry&) {});     // the layout keeps its room
}

}  // namespace platform
