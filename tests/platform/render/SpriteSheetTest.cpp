/*
 * Drives the sprite text format from palette lines to finished RGBA pixels, first on small sheets
 * written in the tests, then on the art in the source tree. Parsing tests pass string literals
 * with a made-up file name, so the expected messages can name an exact file and line. Directory
 * tests write real files to a temporary folder and load them back. The shipped-art tests load the
 * sprite folder once, share the result through a static map, and look sprites up by name to check
 * sizes, coverage and borders.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/SpriteSheet.h"

namespace platform {
namespace {

// Only the shipped-art suite reads from here; the other tests bring their own text or files.
const std::filesystem::path kSprites = std::filesystem::path(OREFALL_SOURCE_ASSETS) / "sprites";

// Pixels are packed with red in the top byte and alpha in the lowest, so a palette entry of six
// hex digits must come out with ff at the end.
constexpr uint32_t kRed = 0xff0000ffu;
constexpr uint32_t kGreen = 0x00ff00ffu;
// The one test colour with partial alpha, 0x80, which shows that eight-digit entries keep their
// last byte.
constexpr uint32_t kBlue = 0x0000ff80u;
constexpr uint32_t kYellow = 0xffff00ffu;
constexpr uint32_t kClear = 0u;

// The text mixes a full-line comment, a trailing comment, a blank line and both colour lengths, so
// each test that uses it also relies on those being accepted. A failed parse is recorded and an
// empty palette returned, so the calling test goes on and does not read an empty optional.
Palette TestPalette() {
  std::string error;
  std::optional<Palette> p =
      Palette::Parse("# test colours\nr ff0000\ng 00ff00  # green\n\nb 0000ff80\n", "p.txt", &error);
  EXPECT_TRUE(p) << error;
  return p ? *p : Palette{};
}

// Lets a test look images up without depending on their order. Since emplace keeps the first
// entry, a repeated name would be hidden here; tests about names compare the image list itself.
std::map<std::string, SpriteImage> ByName(const std::vector<SpriteImage>& images) {
  std::map<std::string, SpriteImage> out;
  for (const SpriteImage& i : images) out.emplace(i.name, i);
  return out;
}

// Gives a braced list a type, and its parentheses keep the commas from splitting the arguments of
// EXPECT_EQ.
std::vector<uint32_t> Pixels(std::initializer_list<uint32_t> p) {
  return p;
}

TEST(SpriteSheetTest, PaletteReadsColoursWithAndWithoutAlpha) {
  Palette p = TestPalette();
  EXPECT_EQ(p.Find('r'), kRed);
  EXPECT_EQ(p.Find('b'), kBlue);
  EXPECT_EQ(p.Find('.'), kClear);
  EXPECT_FALSE(p.Find('q'));
  // Three colours are in the text; the fourth is '.', which the palette defines by itself as
  // clear.
  EXPECT_EQ(p.Size(), 4);
}

// One sheet covers each way to make a sprite. The source 'base' is "rg" over "b.", with a border
// given as left, top, right, bottom = 1, 0, 0, 1, uneven on purpose so that a flip or a turn shows
// in the border as well as in the pixels.
TEST(SpriteSheetTest, ParsesDrawnTemplateAndDerivedSprites) {
  const char* sheet =
      "palette\n"
      "y ffff00\n"
      "\n"
      "template base  # not in the output\n"
      "rg\n"
      "# a comment between rows\n"
      "b.\n"
      "border 1 0 0 1\n"
      "\n"
      "template dot\n"
      "y\n"
      "\n"
      "sprite plain\n"
      "  ry\n"
      "  ..\n"
      "sprite mapped = base\n"
      "map rg gr\n"
      "sprite flipped = base\n"
      "flip x\n"
      "sprite turned = base\n"
      "rotate 90\n"
      "sprite stamped = base dot@1,1\n"
      "border 1\n";
  std::string error;
  auto images = ParseSpriteSheet(sheet, "t.sprites", TestPalette(), &error);
  ASSERT_TRUE(images) << error;
  std::vector<std::string> names;
  for (const auto& i : *images) names.push_back(i.name);
  // Output keeps the order of the sheet, and the templates 'base' and 'dot' are missing from it.
  EXPECT_EQ(names, (std::vector<std::string>{"plain", "mapped", "flipped", "turned", "stamped"}));

  auto s = ByName(*images);
  EXPECT_EQ(s["plain"].w, 2);
  EXPECT_EQ(s["plain"].h, 2);
  // Indented rows lose their leading spaces, and 'y' comes from the sheet's own palette section,
  // added to the shared one.
  EXPECT_EQ(s["plain"].rgba, Pixels({kRed, kYellow, kClear, kClear}));
  EXPECT_FALSE(s["plain"].border);
  // Map pairs apply at the same time: "rg gr" swaps the two colours. Applied one after the other,
  // r would become g and then r again, leaving the top row all red.
  EXPECT_EQ(s["mapped"].rgba, Pixels({kGreen, kRed, kBlue, kClear}));
  EXPECT_EQ(s["mapped"].border, (NineSlice{1, 0, 0, 1}));  // inherited
  EXPECT_EQ(s["flipped"].rgba, Pixels({kGreen, kRed, kClear, kBlue}));
  // Flipping on x swaps left and right, so 1, 0, 0, 1 becomes 0, 0, 1, 1; the bottom stays.
  EXPECT_EQ(s["flipped"].border, (NineSlice{0, 0, 1, 1}));
  // The turn is clockwise: the left column, b below r, becomes the top row read as b, r. The
  // border follows, old bottom to left and old left to top, which gives 1, 1, 0, 0.
  EXPECT_EQ(s["turned"].rgba, Pixels({kBlue, kRed, kClear, kGreen}));
  EXPECT_EQ(s["turned"].border, (NineSlice{1, 1, 0, 0}));
  // 'dot' lands at column 1, row 1, the clear corner of 'base', and the other three pixels stay as
  // they were.
  EXPECT_EQ(s["stamped"].rgba, Pixels({kRed, kGreen, kBlue, kYellow}));
  EXPECT_EQ(s["stamped"].border, (NineSlice{1, 1, 1, 1}));  // its own border wins
}

TEST(SpriteSheetTest, TemplatesMayUsePlaceholderCharactersThatMapsReplace) {
  const char* sheet =
      "template shape\n"
      "12\n"
      "sprite ok = shape\n"
      "map 1r 2g\n"
      "sprite half = shape\n"
      "map 1r\n";
  std::string error;
  auto images = ParseSpriteSheet(sheet, "t.sprites", TestPalette(), &error);
  ASSERT_TRUE(images) << "the sprite a placeholder is left in costs only itself";
  ASSERT_EQ(images->size(), 1u);
  EXPECT_EQ(images->front().name, "ok");
  EXPECT_NE(error.find("t.sprites:5: unknown palette char '2' in sprite 'half' (after its sources and maps)"),
            std::string::npos)
      << error;
}

TEST(SpriteSheetTest, BadSheetsFailNamingFileAndLine) {
  // An error inside a sprite costs that sprite; one outside every sprite costs the sheet.
  struct Case {
    std::string text;
    std::string message;
    // True when the error lies outside every sprite, so the parse must return no value at all.
    bool wholeSheet = false;
  };
  // The two huge numbers are chosen for 32-bit sums: 1157031614 twice wraps to -1980904068, and
  // 2147483647 + 2 wraps to -2147483647, both of which would pass a plain "not wider than the
  // sprite" test. The ordinary misfit beside them is a 2-wide source at x 1, which reaches 3 in a
  // 2-wide sprite.
  const Case cases[] = {
      {"sprite a\nrr\nrq\n", "t.sprites:3: unknown palette char 'q' in sprite 'a'"},
      {"sprite a\nrr\nrgb\n", "t.sprites:3: ragged row in sprite 'a': 3 wide, the first row (line 2) is 2"},
      {"sprite a\nr\n\nsprite a\nr\n", "t.sprites:4: duplicate sprite name 'a' (first at line 1)"},
      {"template a\nr\nsprite a = a\n", "t.sprites:3: duplicate sprite name 'a'"},
      {"sprite a = nope\n", "t.sprites:1: unknown source sprite 'nope'"},
      {"sprite a\nr\nsprite b = a\nr\n", "t.sprites:4: sprite 'b' is derived and takes no rows"},
      {"sprite a\nr\nborder 1\n", "t.sprites:1: border 1 1 1 1 does not fit sprite 'a' (1x1)"},
      // Widths near the int limit must fail the fit, not wrap around it.
      {"sprite a\nr\nborder 1157031614\n",
       "t.sprites:1: border 1157031614 1157031614 1157031614 1157031614 does not fit"},
      {"sprite a\nrr\nsprite b = a a@2147483647,0\n",
       "t.sprites:3: source 'a' (2x1 at 2147483647,0) does not fit"},
      {"sprite a\nrr\nsprite b = a a@1,0\n", "t.sprites:3: source 'a' (2x1 at 1,0) does not fit"},
      {"sprite a\nrr\nsprite b = a a@x\n", "t.sprites:3: bad offset in 'a@x'"},
      {"sprite a\nsprite b\nr\n", "t.sprites:1: sprite 'a' has no rows"},
      {"rr\n", "t.sprites:1: expected 'palette', 'sprite' or 'template'", true},
      {"palette\nr 123456\n", "t.sprites:2: colour 'r' is already defined", true},
      {"palette\nq 12345\n", "t.sprites:2: bad colour '12345'", true},
      {"sprite a\nr\npalette\n", "t.sprites:3: the palette section must come before every sprite", true},
      {"sprite a\nr r\n", "t.sprites:2: unexpected 'r' in sprite 'a'"},
      {"sprite a\nr\nsprite b = a\nmap rgb\n", "t.sprites:4: bad map pair 'rgb'"},
      {"sprite a\nr\nsprite b = a\nrotate 45\n", "t.sprites:4: rotate takes 90, 180 or 270"},
      {"sprite a\nr\nborder 1 2\n", "t.sprites:3: border takes one width or four"},
      {"sprite a!\nr\n", "t.sprites:1: bad sprite name 'a!'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LogCapture capture;
    std::string error;
    auto images = ParseSpriteSheet(c.text, "t.sprites", TestPalette(), &error);
    // A sheet whose only sprite is bad still returns a value, just an empty list; no value means
    // the sheet as a whole was refused.
    EXPECT_EQ(images.has_value(), !c.wholeSheet);
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwant: " << c.message;
    // The message must reach the log as well as the error string, and exactly once.
    EXPECT_EQ(capture.Count(c.message), 1) << "told once: " << c.message;
  }
}

// Four entries are lost but only two lines are logged: 'one' and 'two' fail because 'shape' did,
// so they are named in its line and get no errors of their own. Sprites after each bad one must
// still parse, which shows that reading picks up again at the next header.
TEST(SpriteSheetTest, ABadLineCostsOnlyItsSpriteAndWhatIsMadeFromIt) {
  const std::string sheet =
      "sprite good\nrr\n"
      "template shape\nrr\nrrr\n"  // a ragged row
      "sprite one = shape\nmap rg\n"
      "sprite two = shape\nflip x\n"
      "sprite alsoGood\ngg\n"
      "sprite badColour\nrq\n"
      "sprite last\nb\n";
  LogCapture log;
  std::string error;
  auto images = ParseSpriteSheet(sheet, "t.sprites", TestPalette(), &error);
  ASSERT_TRUE(images) << error;
  std::vector<std::string> names;
  for (const auto& i : *images) names.push_back(i.name);
  EXPECT_EQ(names, (std::vector<std::string>{"good", "alsoGood", "last"}));
  ASSERT_EQ(log.Lines().size(), 2u) << "one line for each bad sprite";
  EXPECT_TRUE(log.Contains("t.sprites:5: ragged row in sprite 'shape'"));
  EXPECT_TRUE(log.Contains("one, two")) << "the line names what is left out with it";
  EXPECT_TRUE(log.Contains("t.sprites:13: unknown palette char 'q' in sprite 'badColour'"));
}

// Unlike a sheet, a palette has no partial result: the first case has a good line before the bad
// one and still returns nothing.
TEST(SpriteSheetTest, BadPalettesFailNamingFileAndLine) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"r ff0000\nr 00ff00\n", "p.txt:2: colour 'r' is already defined"},
      {"# c\n\nrr 123456\n", "p.txt:3: a colour line is one character and a hex colour"},
      {"r fff\n", "p.txt:1: bad colour 'fff'"},
      {". 000000\n", "p.txt:1: colour '.' is already defined"},
      {"r\n", "p.txt:1: a colour line"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Palette::Parse(c.text, "p.txt", &error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwant: " << c.message;
  }
}

class SpriteDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name, so tests of this fixture do not share files.
    dir_ = std::filesystem::temp_directory_path() /
           fmt::format("orefall_sprites_{}", ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left; a stray sheet would add sprites to the result.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the loader opens it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
  std::filesystem::path dir_;
};

TEST_F(SpriteDirTest, LoadsEverySheetWithTheSharedPalette) {
  Write("palette.txt", "r ff0000\n");
  Write("a.sprites", "sprite one\nr\n");
  Write("b.sprites", "palette\ng 00ff00\nsprite two\ng\n");
  // Would fail as a sheet, so a clean load shows that files with other endings are passed over.
  Write("notes.txt", "not a sheet\n");
  std::string error;
  auto images = LoadSpriteDirectory(dir_, &error);
  ASSERT_TRUE(images) << error;
  ASSERT_EQ(images->size(), 2u);
  // Checking by index also fixes the order: sheets are read by file name, a before b.
  EXPECT_EQ((*images)[0].name, "one");
  EXPECT_EQ((*images)[1].rgba, Pixels({kGreen}));
}

// The first sheet to use a name keeps it. The later 'same' in b.sprites is dropped, while 'other'
// from that sheet and everything in c.sprites stay.
TEST_F(SpriteDirTest, NamesMustBeUniqueAcrossSheetsAndABrokenSheetCostsOnlyItsOwn) {
  Write("palette.txt", "r ff0000\n");
  Write("a.sprites", "sprite same\nr\n");
  Write("b.sprites", "sprite other\nr\n\nsprite same\nr\n");
  Write("c.sprites", "sprite third\nr\n");
  std::string error;
  auto images = LoadSpriteDirectory(dir_, &error);
  ASSERT_TRUE(images) << "a broken sprite costs only itself";
  std::vector<std::string> names;
  for (const auto& i : *images) names.push_back(i.name);
  EXPECT_EQ(names, (std::vector<std::string>{"same", "other", "third"}));
  EXPECT_NE(error.find("b.sprites:4: duplicate sprite name 'same' (also in a.sprites)"), std::string::npos)
      << error;
}

TEST_F(SpriteDirTest, MissingFilesAreReportedByPath) {
  std::string error;
  // SetUp leaves the folder empty, so the missing palette alone makes the whole load fail.
  EXPECT_FALSE(LoadSpriteDirectory(dir_, &error));
  EXPECT_NE(error.find("palette.txt: cannot open file"), std::string::npos) << error;
  EXPECT_FALSE(LoadSpriteSheet(dir_ / "gone.sprites", TestPalette(), &error));
  EXPECT_NE(error.find("gone.sprites: cannot open file"), std::string::npos) << error;
}

// The shipped art: every sprite the game draws by name exists with the size it is drawn at.
class ShippedArtTest : public ::testing::Test {
 protected:
  // Runs once for the suite, so the art is parsed a single time. The tests only read the map,
  // which TearDownTestSuite deletes.
  static void SetUpTestSuite() {
    std::string error;
    auto images = LoadSpriteDirectory(kSprites, &error);
    ASSERT_TRUE(images) << error;
    sprites_ = new std::map<std::string, SpriteImage>(ByName(*images));
  }
  static void TearDownTestSuite() {
    delete sprites_;
    sprites_ = nullptr;
  }
  // Gives null for an unknown name, so a test can report which sprite is missing; operator[] would
  // quietly add an empty one.
  static const SpriteImage* Get(const std::string& name) {
    auto it = sprites_->find(name);
    return it == sprites_->end() ? nullptr : &it->second;
  }
  // Counts every pixel that is not fully clear, half-transparent ones included.
  static int Opaque(const SpriteImage& s) {
    return static_cast<int>(
        std::count_if(s.rgba.begin(), s.rgba.end(), [](uint32_t p) { return AlphaOf(p) > 0; }));
  }
  static inline std::map<std::string, SpriteImage>* sprites_ = nullptr;
};

// Used as endings for both "tile_" and "ore_" names, so an ore added here needs both pictures.
const char* const kOres[] = {"Dirt",         "Stone",         "Coal",       "Iron",        "Gold",
                             "Diamond",      "RedStone",      "GreenStone", "PinkDiamond", "BlueDiamond",
                             "GreenDiamond", "PurpleDiamond", "BlueStone",  "OrangeStone"};
// Must stay in rising order of worth, with Money75, the first note, at index 7: the size test
// compares neighbours and skips that index.
const char* const kMoney[] = {"Money1",  "Money2",  "Money5",   "Money10",  "Money20",  "Money25",
                              "Money50", "Money75", "Money100", "Money125", "Money150", "Money200"};

TEST_F(ShippedArtTest, EveryOreHasAnOpaqueTileAndABody) {
  std::vector<std::string> tiles = {"tile_None", "tile_Dirt_world2"};
  for (const char* ore : kOres) tiles.push_back(std::string("tile_") + ore);
  for (const std::string& name : tiles) {
    const SpriteImage* s = Get(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->w, 16) << name;
    EXPECT_EQ(s->h, 16) << name;
    // 256 is 16 x 16, so not one pixel may be clear.
    EXPECT_EQ(Opaque(*s), 256) << name << " must cover its cell";
  }
  for (const char* ore : kOres) {
    const SpriteImage* s = Get(std::string("ore_") + ore);
    ASSERT_NE(s, nullptr) << ore;
    EXPECT_EQ(s->w, 8) << ore;
    EXPECT_EQ(s->h, 8) << ore;
    EXPECT_GT(Opaque(*s), 20) << ore;
  }
  ASSERT_NE(Get("ore_Dirt_world2"), nullptr);
  // Catches a second-world tile that is only a copy of the first.
  EXPECT_NE(Get("tile_Dirt")->rgba, Get("tile_Dirt_world2")->rgba);
}

TEST_F(ShippedArtTest, CracksGrowOverTransparentGround) {
  // Starting at 0 makes stage 1 need at least one visible pixel; each later stage must strictly
  // beat the one before.
  int previous = 0;
  for (int stage = 1; stage <= 3; ++stage) {
    const SpriteImage* s = Get(fmt::format("crack_{}", stage));
    ASSERT_NE(s, nullptr) << stage;
    EXPECT_EQ(s->w, 16);
    int opaque = Opaque(*s);
    EXPECT_GT(opaque, previous) << stage;
    // 128 is half of a 16 x 16 tile.
    EXPECT_LT(opaque, 128) << stage << " should leave the tile visible";
    previous = opaque;
  }
}

TEST_F(ShippedArtTest, EveryPickIsItsOwnPicture) {
  std::vector<const SpriteImage*> picks;
  for (int item = 0; item <= 18; ++item) {
    const SpriteImage* s = Get(fmt::format("pick_{}", item));
    ASSERT_NE(s, nullptr) << item;
    EXPECT_EQ(s->w, 16);
    EXPECT_EQ(s->h, 16);
    // Compares each pick with all earlier ones, so every pair is checked once and a failure names
    // both.
    for (const SpriteImage* earlier : picks)
      EXPECT_NE(s->rgba, earlier->rgba) << s->name << " vs " << earlier->name;
    picks.push_back(s);
  }
}

TEST_F(ShippedArtTest, MoneyGrowsWithItsWorthWithinCoinsAndWithinNotes) {
  std::vector<int> area;
  for (const char* tag : kMoney) {
    const SpriteImage* s = Get(tag);
    ASSERT_NE(s, nullptr) << tag;
    EXPECT_EQ(s->w, 16);
    EXPECT_EQ(s->h, 16);
    area.push_back(Opaque(*s));
  }
  for (size_t i = 1; i < area.size(); ++i) {
    if (i == 7) continue;  // the first note follows the last coin
    // Equal areas pass; only shrinking fails.
    EXPECT_GE(area[i], area[i - 1]) << kMoney[i] << " is smaller than " << kMoney[i - 1];
  }
}

// A fill is stretched and cut inside its frame: a darker edge column would become a block at the
// bar's start, an eighth of its width.
TEST_F(ShippedArtTest, ProgressFillsHaveNoEdgeColumnsOfTheirOwn) {
  for (const char* name : {"progress_fill", "progress_fill_gold", "progress_fill_blue"}) {
    const SpriteImage* s = Get(name);
    ASSERT_NE(s, nullptr) << name;
    for (int y = 0; y < s->h; ++y) {
      // Each row is compared with its own middle pixel, so shading from top to bottom is allowed
      // and only changes at the sides fail.
      EXPECT_EQ(s->At(0, y), s->At(s->w / 2, y)) << name << " row " << y << ": the left edge differs";
      EXPECT_EQ(s->At(s->w - 1, y), s->At(s->w / 2, y)) << name << " row " << y << ": the right edge differs";
    }
  }
}

TEST_F(ShippedArtTest, InterfacePiecesExistAndPanelsStretch) {
  const char* const kNineSlices[] = {"panel",         "panel_light", "button_green",   "button_blue",
                                     "button_orange", "button_grey", "progress_frame", "pipe_cell",
                                     "merge_cell",    "collector",   "gate_multiply",  "gate_add",
                                     "gate_swallow"};
  for (const char* name : kNineSlices) {
    const SpriteImage* s = Get(name);
    ASSERT_NE(s, nullptr) << name;
    // Has to stop the test here, because the next lines read through the optional border.
    ASSERT_TRUE(s->border) << name;
    EXPECT_GT(s->border->left + s->border->right, 0) << name;
    // Strictly less, so at least one column is left: borders of 8 and 8 on a 16-wide sprite would
    // fail.
    EXPECT_LT(s->border->left + s->border->right, s->w) << name << " leaves no centre to stretch";
    EXPECT_LT(s->border->top + s->border->bottom, s->h) << name << " leaves no centre to stretch";
  }
  const char* const kNamed[] = {
      "icon_coin",     "icon_ticket",    "icon_gear",      "icon_wheel",      "icon_ad",
      "icon_no_ads",   "icon_cart",      "icon_star",      "arrow_up",        "arrow_down",
      "arrow_left",    "arrow_right",    "icon_close",     "icon_sound_on",   "icon_sound_off",
      "icon_music_on", "icon_music_off", "lock",           "pipe_body",       "pipe_mouth",
      "sell_machine",  "sale_point",     "shaft_wall",     "shaft_wall_left", "shaft_wall_right",
      "rock_bg",       "particle_dot",   "particle_spark", "confetti_0",      "particle_dirt"};
  // Only presence is checked for these, not size or border.
  for (const char* name : kNamed) EXPECT_NE(Get(name), nullptr) << name;
}

}  // namespace
}  // namespace platform
