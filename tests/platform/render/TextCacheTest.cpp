// Text pieces share one texture, the text page: a page full of old text makes room, and a
// frame with more text than the page holds still draws every piece, with a larger page after.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/render/TextCache.h"

namespace platform {
namespace {

class TextPageTest : public ::testing::Test {
 protected:
  std::unique_ptr<Renderer> renderer = Renderer::CreateSoftware(64, 64);
  TextCache text{renderer->sdl()};
};

TEST_F(TextPageTest, PiecesShareThePageAndKeepTheirPlace) {
  const TextCache::Entry* first = text.Get(FontFace::Primary, 24, 0, "Coins");
  ASSERT_TRUE(first);
  ASSERT_TRUE(text.page());
  EXPECT_EQ(first->texture, text.page());
  const int x = first->x, y = first->y;
  const TextCache::Entry* outline = text.Get(FontFace::Primary, 24, 2, "Coins");
  ASSERT_TRUE(outline);
  EXPECT_EQ(outline->texture, text.page());
  EXPECT_EQ(outline->w, first->w + 4) << "an outline of 2 grows the piece 4 pixels each way";
  for (int frame = 0; frame < 300; ++frame) {
    text.Get(FontFace::Primary, 24, 0, "Coins");
    text.EndFrame();
  }
  const TextCache::Entry* again = text.Get(FontFace::Primary, 24, 0, "Coins");
  EXPECT_EQ(again->x, x);
  EXPECT_EQ(again->y, y);
  EXPECT_EQ(text.pagedPieces(), 1) << "the outline, not drawn for 300 frames, gave its room back";
}

TEST_F(TextPageTest, ACountingLabelNeverRunsOutOfPage) {
  // A balance that counts up every frame makes a new piece every frame, for minutes.
  for (int frame = 0; frame < 20000; ++frame) {
    const TextCache::Entry* e = text.Get(FontFace::Primary, 40, 2, std::to_string(100000 + frame * 7));
    ASSERT_TRUE(e);
    ASSERT_EQ(e->texture, text.page()) << "frame " << frame;
    text.EndFrame();
  }
}

TEST_F(TextPageTest, AFrameOfMoreTextThanThePageHoldsDrawsAllAndGrowsThePage) {
  // Big pieces, all in one frame: more than a first page's area.
  std::set<const TextCache::Entry*> own;
  const int pieces = 12;
  for (int i = 0; i < pieces; ++i) {
    const TextCache::Entry* e = text.Get(FontFace::Primary, 200, 0, "Wide " + std::to_string(i));
    ASSERT_TRUE(e) << i;
    ASSERT_TRUE(e->texture);
    if (e->texture != text.page()) own.insert(e);
  }
  EXPECT_FALSE(own.empty()) << "the first page cannot hold them all";
  SDL_Texture* firstPage = text.page();
  int w = 0, h = 0;
  SDL_QueryTexture(firstPage, nullptr, nullptr, &w, &h);
  text.EndFrame();
  for (int i = 0; i < pieces; ++i) {
    const TextCache::Entry* e = text.Get(FontFace::Primary, 200, 0, "Wide " + std::to_string(i));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->texture, text.page()) << "piece " << i << " on the larger page";
  }
  int w2 = 0, h2 = 0;
  SDL_QueryTexture(text.page(), nullptr, nullptr, &w2, &h2);
  EXPECT_EQ(w2, 2 * w);
  EXPECT_EQ(h2, 2 * h);
}

}  // namespace
}  // namespace platform
