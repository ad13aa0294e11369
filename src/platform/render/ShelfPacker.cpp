#include "platform/render/ShelfPacker.h"

#include <algorithm>

namespace platform {

namespace {
// Room kept in each shelf's list of free spans: a shelf rarely holds more pieces than this.
constexpr size_t kSpansPerShelf = 32;
}  // namespace

ShelfPacker::ShelfPacker(int width, int height) : width_(std::max(width, 0)), height_(std::max(height, 0)) {}

void ShelfPacker::Clear() {
  for (Shelf& s : shelves_) spareSpans_.push_back(std::move(s.free));
  shelves_.clear();
  top_ = 0;
  placed_ = 0;
}

std::optional<RectInt> ShelfPacker::TakeFrom(Shelf& shelf, int w, int h) {
  // The narrowest span that holds it, so wide gaps stay for wide pieces.
  auto best = shelf.free.end();
  for (auto it = shelf.free.begin(); it != shelf.free.end(); ++it)
    if (it->w >= w && (best == shelf.free.end() || it->w < best->w)) best = it;
  if (best == shelf.free.end()) return std::nullopt;
  RectInt r{best->x, shelf.y, w, h};
  best->x += w;
  best->w -= w;
  if (best->w == 0) shelf.free.erase(best);
  return r;
}

std::optional<RectInt> ShelfPacker::Place(int w, int h) {
  if (w <= 0 || h <= 0 || w > width_ || h > height_) return std::nullopt;
  // A shelf of about its height first (a little taller wastes little), the lowest such.
  Shelf* fit = nullptr;
  for (Shelf& s : shelves_)
    if (s.h >= h && s.h <= h + h / 4 + 2 && (!fit || s.h < fit->h))
      if (std::any_of(s.free.begin(), s.free.end(), [w](const Span& sp) { return sp.w >= w; })) fit = &s;
  if (fit) {
    ++placed_;
    return TakeFrom(*fit, w, h);
  }
  // Else an empty shelf tall enough, cut to its height (the rest stays an empty shelf).
  Shelf* empty = nullptr;
  for (Shelf& s : shelves_)
    if (s.h >= h && IsEmpty(s) && (!empty || s.h < empty->h)) empty = &s;
  if (empty) {
    const size_t i = static_cast<size_t>(empty - shelves_.data());
    if (empty->h > h) {
      Shelf rest{empty->y + h, empty->h - h, SpareSpans()};
      rest.free.push_back({0, width_});
      shelves_[i].h = h;
      shelves_.insert(shelves_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(rest));
    }
    ++placed_;
    return TakeFrom(shelves_[i], w, h);
  }
  // Else a new shelf on the free part of the page.
  if (top_ + h <= height_) {
    if (shelves_.capacity() == 0) shelves_.reserve(static_cast<size_t>(height_ / 8 + 1));
    Shelf& s = shelves_.emplace_back(Shelf{top_, h, SpareSpans()});
    s.free.push_back({0, width_});
    top_ += h;
    ++placed_;
    return TakeFrom(s, w, h);
  }
  // Else any shelf tall enough, however much it wastes.
  for (Shelf& s : shelves_)
    if (s.h >= h)
      if (auto r = TakeFrom(s, w, h)) {
        ++placed_;
        return r;
      }
  return std::nullopt;
}

std::vector<ShelfPacker::Span> ShelfPacker::SpareSpans() {
  std::vector<Span> spans;
  if (!spareSpans_.empty()) {
    spans = std::move(spareSpans_.back());
    spareSpans_.pop_back();
    spans.clear();
  } else {
    spans.reserve(kSpansPerShelf);
  }
  return spans;
}

bool ShelfPacker::IsEmpty(const Shelf& s) const {
  return s.free.size() == 1 && s.free[0].x == 0 && s.free[0].w == width_;
}

void ShelfPacker::Free(const RectInt& r) {
  auto shelf = std::find_if(shelves_.begin(), shelves_.end(), [&](const Shelf& s) { return s.y == r.y; });
  if (shelf == shelves_.end() || r.w <= 0) return;
  --placed_;
  std::vector<Span>& free = shelf->free;
  auto at = std::lower_bound(free.begin(), free.end(), r.x, [](const Span& s, int x) { return s.x < x; });
  at = free.insert(at, Span{r.x, r.w});
  // Joined with the free spans it touches.
  if (auto next = at + 1; next != free.end() && at->x + at->w == next->x) {
    at->w += next->w;
    free.erase(next);
  }
  if (at != free.begin()) {
    auto prev = at - 1;
    if (prev->x + prev->w == at->x) {
      prev->w += at->w;
      free.erase(at);
    }
  }
  // An emptied shelf joins the empty shelves beside it: room for taller rows later.
  if (IsEmpty(*shelf)) {
    if (auto next = shelf + 1; next != shelves_.end() && IsEmpty(*next)) {
      shelf->h += next->h;
      spareSpans_.push_back(std::move(next->free));
      shelves_.erase(next);
    }
    if (shelf != shelves_.begin()) {
      if (auto prev = shelf - 1; IsEmpty(*prev)) {
        prev->h += shelf->h;
        spareSpans_.push_back(std::move(shelf->free));
        shelves_.erase(shelf);
      }
    }
  }
  // Empty shelves at the end go back to the free part of the page, for rows of any height.
  while (!shelves_.empty() && IsEmpty(shelves_.back())) {
    top_ = shelves_.back().y;
    spareSpans_.push_back(std::move(shelves_.back().free));
    shelves_.pop_back();
  }
}

}  // namespace platform
