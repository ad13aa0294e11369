// The text page's packer: pieces never overlap or leave the page, and room given back is used
// again, joined with its free neighbours, so text that keeps changing fits for good.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/render/ShelfPacker.h"

namespace platform {
namespace {

bool Overlap(const RectInt& a, const RectInt& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(ShelfPacker, PiecesStayInsideThePageAndApart) {
  ShelfPacker packer(256, 128);
  std::vector<RectInt> placed;
  // Rows of mixed sizes, as labels of a few font sizes make.
  for (int i = 0; i < 200; ++i) {
    const int w = 10 + (i * 37) % 60, h = 12 + (i * 11) % 3 * 8;
    auto r = packer.Place(w, h);
    if (!r) break;
    EXPECT_EQ(r->w, w);
    EXPECT_EQ(r->h, h);
    EXPECT_TRUE(r->x >= 0 && r->y >= 0 && r->x + r->w <= 256 && r->y + r->h <= 128);
    for (const RectInt& o : placed) ASSERT_FALSE(Overlap(*r, o)) << i;
    placed.push_back(*r);
  }
  EXPECT_GT(placed.size(), 20u) << "a page of 256 x 128 holds many label-sized pieces";
  EXPECT_EQ(packer.placed(), static_cast<int>(placed.size()));
  EXPECT_FALSE(packer.Place(257, 10)) << "wider than the page";
  EXPECT_FALSE(packer.Place(10, 0));
}

TEST(ShelfPacker, RoomGivenBackIsUsedAgain) {
  struct Case {
    const char* name;
    int pageHeight;
    // Pieces placed first, which of them are freed, then a piece that fits only after that.
    std::vector<std::pair<int, int>> first;
    std::vector<int> freed;
    std::pair<int, int> then;
  };
  const Case cases[] = {
      {"the same size where one left", 20, {{64, 20}, {64, 20}, {64, 20}, {64, 20}}, {1}, {64, 20}},
      {"two neighbours freed make room for a piece as wide as both",
       20,
       {{64, 20}, {64, 20}, {64, 20}, {64, 20}},
       {1, 2},
       {128, 20}},
      {"an emptied last row goes back to the free page, for a taller piece",
       48,
       {{256, 12}, {256, 12}, {256, 12}},
       {2},
       {256, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShelfPacker packer(256, c.pageHeight);
    std::vector<RectInt> placed;
    for (auto [w, h] : c.first) {
      auto r = packer.Place(w, h);
      ASSERT_TRUE(r);
      placed.push_back(*r);
    }
    EXPECT_FALSE(packer.Place(c.then.first, c.then.second)) << "full before anything is freed";
    for (int i : c.freed) packer.Free(placed[static_cast<size_t>(i)]);
    auto r = packer.Place(c.then.first, c.then.second);
    ASSERT_TRUE(r);
    for (size_t i = 0; i < placed.size(); ++i) {
      if (std::find(c.freed.begin(), c.freed.end(), static_cast<int>(i)) == c.freed.end()) {
        EXPECT_FALSE(Overlap(*r, placed[i])) << "over piece " << i;
      }
    }
  }
}

TEST(ShelfPacker, TextThatKeepsChangingFitsForGood) {
  struct Case {
    const char* name;
    int (*height)(int frame);
  };
  const Case cases[] = {
      {"a counting label of one font size", [](int frame) { return 14 + frame % 3; }},
      {"labels whose size drifts over a session (languages, screen shapes)",
       [](int frame) { return 10 + (frame / 500) % 40; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShelfPacker packer(256, 128);
    // Two labels that stay, and one that changes every frame: each new piece is placed, then
    // the one before it goes (first, when the page has no room otherwise, as the text cache
    // gives up what the frame does not draw).
    ASSERT_TRUE(packer.Place(120, 30));
    ASSERT_TRUE(packer.Place(200, 18));
    std::optional<RectInt> last;
    for (int frame = 0; frame < 40000; ++frame) {
      const int w = 20 + frame % 40, h = c.height(frame);
      auto r = packer.Place(w, h);
      if (!r && last) {
        packer.Free(*last);
        last.reset();
        r = packer.Place(w, h);
      }
      ASSERT_TRUE(r) << "frame " << frame;
      if (last) packer.Free(*last);
      last = r;
    }
    EXPECT_EQ(packer.placed(), 3);
  }
}

}  // namespace
}  // namespace platform
