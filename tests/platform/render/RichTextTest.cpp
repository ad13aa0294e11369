// Colour markup parsing, and laying marked-up text out into lines.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/RichText.h"
#include "platform/render/TextLayout.h"

namespace platform {
namespace {

// One row of the markup table: an input string and the runs ParseRichText must return for it, in
// order. Text with {} beside it expects a run without a colour, which is different from a run
// coloured white or black. An empty list, as in the Empty case, expects no runs at all.
struct MarkupCase {
  const char* name;
  const char* input;
  std::vector<RichTextRun> runs;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MarkupCase. Failures then show the case name instead of a dump of the struct's bytes.
void PrintTo(const MarkupCase& c, std::ostream* os) {
  *os << c.name;
}

const Color kRed = Color::Hex(0xFF0000FF);
const Color kGreen = Color::Hex(0x00FF00FF);

class MarkupTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupTest, SplitsIntoColouredRuns) {
  const MarkupCase& c = GetParam();
  std::vector<RichTextRun> got = ParseRichText(c.input);
  // Stops the test on a count mismatch, since the loop indexes both lists by the same i.
  ASSERT_EQ(got.size(), c.runs.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].text, c.runs[i].text) << i;
    // Fatal too: the channel checks below dereference both colours once the parsed one is set.
    ASSERT_EQ(got[i].color.has_value(), c.runs[i].color.has_value()) << i;
    if (got[i].color) {
      EXPECT_NEAR(got[i].color->r, c.runs[i].color->r, 1e-4f) << i;
      EXPECT_NEAR(got[i].color->g, c.runs[i].color->g, 1e-4f) << i;
      EXPECT_NEAR(got[i].color->b, c.runs[i].color->b, 1e-4f) << i;
      EXPECT_NEAR(got[i].color->a, c.runs[i].color->a, 1e-4f) << i;
    }
  }
}

// The lambda at the end turns each name into a test name suffix, so names must be unique and made
// of letters, digits or underscores. Literal cases show what a rejected tag does: in
// BadHexStaysLiteral the five-digit colour leaves its opening tag in the text, yet the closing tag
// still disappears, as a stray one does.
INSTANTIATE_TEST_SUITE_P(
    RichText, MarkupTest,
    ::testing::Values(
        MarkupCase{"Plain", "Sell 12/30", {{"Sell 12/30", {}}}}, MarkupCase{"Empty", "", {}},
        MarkupCase{"OneSpan", "a<color=#FF0000>b</color>c", {{"a", {}}, {"b", kRed}, {"c", {}}}},
        MarkupCase{"NestedSpansRestoreTheOuterColour",
                   "<color=red>r<color=#00FF00>g</color>r2</color>",
                   {{"r", kRed}, {"g", kGreen}, {"r2", kRed}}},
        MarkupCase{"EightDigitsCarryAlpha", "<color=#11223344>x</color>", {{"x", Color::Hex(0x11223344)}}},
        MarkupCase{"ShortHex", "<color=#0f0>x</color>", {{"x", kGreen}}},
        MarkupCase{"QuotedValueAndAnyCase", "<COLOR=\"#00ff00\">x</Color>", {{"x", kGreen}}},
        MarkupCase{"NamedColour", "<color=orange>x</color>", {{"x", Color::Hex(0xFFA500FF)}}},
        MarkupCase{"SpanLeftOpenRunsToTheEnd", "<color=red>abc", {{"abc", kRed}}},
        MarkupCase{"StrayCloseIsDropped", "a</color>b", {{"ab", {}}}},
        MarkupCase{"StyleTagsAreDropped", "<b>bold</b> <i>it</i> <size=40>big</size>", {{"bold it big", {}}}},
        MarkupCase{"UnknownTagStaysLiteral", "a<foo>b<color=lavender>c", {{"a<foo>b<color=lavender>c", {}}}},
        MarkupCase{"BadHexStaysLiteral", "<color=#12345>x</color>", {{"<color=#12345>x", {}}}},
        MarkupCase{"UnterminatedTagStaysLiteral", "price <color=red", {{"price <color=red", {}}}},
        MarkupCase{"LessThanBeforeATag", "1 < 2 <color=red>!</color>", {{"1 < 2 ", {}}, {"!", kRed}}},
        MarkupCase{
            "SameColourNeighboursMerge", "<color=red>a</color><color=#ff0000>b</color>", {{"ab", kRed}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichText, StripRemovesOnlyRecognisedTags) {
  EXPECT_EQ(StripRichText("<color=red>+5</color> <b>coins</b> <x>"), "+5 coins <x>");
}

TEST(RichText, MarkupColourValues) {
  EXPECT_FALSE(ParseMarkupColor("#GG0000"));
  EXPECT_FALSE(ParseMarkupColor("reddish"));
  EXPECT_FALSE(ParseMarkupColor(""));
  EXPECT_EQ(ParseMarkupColor("#ADFF53")->g, 1.f);
}

// --- Layout -----------------------------------------------------------------------------------

std::string LineText(const TextLayout& l, int line) {
  std::string s;
  // A line can hold several segments, split by colour or font face, so its text is joined back in
  // segment order.
  for (const TextSegment& seg : l.segments)
    if (seg.line == line) s += seg.text;
  return s;
}

TEST(TextLayout, WrapsAtSpacesWithinTheWidth) {
  TextLayoutOptions o;
  o.pixelSize = 32;
  // Measuring one word first ties the wrap width to the loaded font instead of fixed pixel
  // numbers.
  TextLayout one = TextLayout::Build("coin", o);
  ASSERT_GT(one.width, 0) << "no font available";
  o.wrapWidth = one.width * 2.5f;  // two words and a space fit, three do not
  TextLayout l = TextLayout::Build("coin coin coin coin coin", o);
  // Five words at two a line give 2 + 2 + 1.
  ASSERT_EQ(l.lines.size(), 3u);
  EXPECT_EQ(LineText(l, 0), "coin coin");
  EXPECT_EQ(LineText(l, 2), "coin");
  for (const TextLine& line : l.lines) EXPECT_LE(line.width, o.wrapWidth);
  EXPECT_FLOAT_EQ(l.height, 3 * l.lineHeight);
  // A word longer than the width stays whole on its own line.
  o.wrapWidth = one.width * 0.5f;
  // Two lines, not more: the overlong word is neither cut nor preceded by an empty line.
  EXPECT_EQ(TextLayout::Build("coin coin", o).lines.size(), 2u);
}

TEST(TextLayout, KeepsSpanColoursAcrossLinesAndBreaks) {
  TextLayoutOptions o;
  o.pixelSize = 24;
  TextLayout l = TextLayout::Build("Price: <color=#ADFF53>1.5K</color>\nnext", o);
  ASSERT_EQ(l.lines.size(), 2u);
  // The coloured span cuts the first line in two and "next" is the third segment; neither the tags
  // nor the line break yields one of its own.
  ASSERT_EQ(l.segments.size(), 3u);
  EXPECT_EQ(l.segments[0].text, "Price: ");
  EXPECT_FALSE(l.segments[0].hasColor);
  EXPECT_EQ(l.segments[1].text, "1.5K");
  EXPECT_TRUE(l.segments[1].hasColor);
  EXPECT_GT(l.segments[1].x, l.segments[0].x);
  EXPECT_EQ(l.segments[2].line, 1);
  // x counts from the start of the segment's own line, so it is back at 0 here.
  EXPECT_FLOAT_EQ(l.segments[2].x, 0);
  // Without rich text the tags are shown.
  o.richText = false;
  EXPECT_EQ(TextLayout::Build("<color=red>x</color>", o).segments[0].text, "<color=red>x</color>");
}

TEST(TextLayout, CharactersTheMainFontLacksComeFromTheFallback) {
  FontLibrary& fonts = FontLibrary::Get();
  TextLayoutOptions o;
  o.pixelSize = 30;
  // The space after \x96 also ends the hex escape, which would otherwise swallow a following hex
  // digit.
  TextLayout l = TextLayout::Build("Lv \xD0\x96 9", o);  // a Cyrillic letter between Latin ones
  ASSERT_FALSE(l.segments.empty());
  // The three-way split below relies on a main font without this letter, so another loaded font
  // skips the test.
  if (fonts.primaryLoadedFrom().find("LilitaOne") == std::string::npos)
    GTEST_SKIP() << "Lilita One not installed";
  ASSERT_EQ(l.segments.size(), 3u);
  EXPECT_EQ(l.segments[0].face, FontFace::Primary);
  EXPECT_EQ(l.segments[1].face, FontFace::Fallback);
  EXPECT_EQ(l.segments[2].face, FontFace::Primary);
  EXPECT_GT(l.segments[2].x, l.segments[1].x);
}

TEST(TextLayout, MissingMainFontFallsBackWithAWarning) {
  FontLibrary& fonts = FontLibrary::Get();
  // Capturing starts before the path changes, so the warning is caught whether it comes from
  // setting the path or from the layout.
  LogCapture log;
  fonts.SetPrimaryPath("/nonexistent/font.woff2");
  TextLayoutOptions o;
  TextLayout l = TextLayout::Build("still drawn", o);
  EXPECT_FALSE(l.segments.empty());
  EXPECT_TRUE(log.Contains("no /nonexistent/font.woff2"));
  EXPECT_TRUE(log.Contains("run ./scripts/setup")) << "says how to get the font";
  // The library is shared with the other tests in this process. The checks above are EXPECTs, so a
  // failed one still reaches this reset.
  fonts.SetPrimaryPath("");  // back to the font beside the binary
}

}  // namespace
}  // namespace platform
