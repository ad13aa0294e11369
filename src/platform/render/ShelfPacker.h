#pragma once
// Places rectangles in a page, row by row, and takes them back: pieces that come and go (text
// that changes) reuse the room they leave.

#include <optional>
#include <vector>

#include "platform/core/Rect.h"

namespace platform {

class ShelfPacker {
 public:
  ShelfPacker(int width, int height);

  /// Room for a w x h rectangle, or nothing when the page has none left.
  std::optional<RectInt> Place(int w, int h);
  /// Gives back a rectangle Place returned.
  void Free(const RectInt& r);
  /// Empties the page.
  void Clear();

  int width() const { return width_; }
  int height() const { return height_; }
  /// Rectangles placed and not given back.
  int placed() const { return placed_; }

 private:
  struct Span {
    int x, w;
  };
  /// A row of the page as tall as the first rectangle that opened it, with its free spans in
  /// order of x.
  struct Shelf {
    int y, h;
    std::vector<Span> free;
  };
  static std::optional<RectInt> TakeFrom(Shelf& shelf, int w, int h);
  bool IsEmpty(const Shelf& s) const;
  /// An empty span list with room, from a shelf that went if there is one.
  std::vector<Span> SpareSpans();

  int width_, height_;
  /// Shelves in order of y; below the last one the page is free.
  std::vector<Shelf> shelves_;
  /// Span lists of shelves that went, kept with their room: a page in use allocates nothing.
  std::vector<std::vector<Span>> spareSpans_;
  int top_ = 0;
  int placed_ = 0;
};

}  // namespace platform
