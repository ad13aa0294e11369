/*
 * Turns text sheets of character rows into packed RGBA images. Each load builds a Palette, then a
 * SheetParser reads the text line by line into one current Def. The next header or the end of the
 * text finishes that Def: its sources are layered, its flips, turns and character maps are
 * applied, and it is stored for later sprites to build on. Characters become colours only after
 * the whole sheet is read. Two kinds of failure run through the code: Fail gives up the sheet,
 * while Drop leaves out one sprite and reads on. A directory load shares the taken names and one
 * pixel allowance among its sheets.
 */
#include "platform/render/SpriteSheet.h"

#include "platform/core/TextFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <charconv>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Layering skips this character, so a cell holding it lets the canvas show through.
constexpr char kTransparent = '.';
// The game's sprites are at most a few dozen pixels a side and a few hundred thousand pixels in
// all; these bound what a sheet can ask for (derived sprites copy their sources, so a small file
// could otherwise ask for gigabytes).
constexpr int kMaxSpriteSide = 1024;
// 4194304 pixels, which is exactly four sprites of the largest size, 1024 x 1024.
constexpr long long kMaxArtPixels = 1 << 22;

using textfile::IsSpace;
using textfile::ReadWholeFile;
using textfile::Trim;

// Drops a whole-line comment, or a trailing one that starts after whitespace.
std::string_view StripComment(std::string_view line) {
  // The result is a view into the caller's text. "a 1c2030 # skin" becomes "a 1c2030", while
  // "ab#c" is kept whole because no whitespace stands before its '#'.
  line = Trim(line);
  if (!line.empty() && line.front() == '#') return {};
  for (size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '#' && IsSpace(line[i - 1])) return Trim(line.substr(0, i));
  }
  return line;
}

// The words are views into `s`, so they last only as long as the text being parsed. Runs of
// whitespace yield no empty words, and a blank string yields an empty list.
std::vector<std::string_view> SplitWords(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsSpace(s[i])) ++i;
    size_t start = i;
    while (i < s.size() && !IsSpace(s[i])) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// The whole string has to be the number: "12x", "+3" and the empty string give nothing, as does a
// value outside int. "-3" is accepted, so callers check the sign themselves.
std::optional<int> ParseInt(std::string_view s) {
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Six digits get an opaque alpha: "102030" becomes 0x102030ff. Eight digits are taken as they
// stand, alpha last. The length test comes first, so the value fits in 32 bits.
std::optional<uint32_t> ParseHexColour(std::string_view s) {
  if (s.size() != 6 && s.size() != 8) return std::nullopt;
  uint32_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 16);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return s.size() == 6 ? (value << 8) | 0xffu : value;
}

// '@', ',' and '=' are left out, which keeps "NAME@X,Y" and "sprite NAME = SOURCE" unambiguous to
// split.
bool IsValidName(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// Adds the colour of one "C RRGGBB[AA]" line; returns what is wrong with it, if anything.
std::optional<std::string> AddColourLine(const std::vector<std::string_view>& words, Palette& palette) {
  // The message reads words[0], so `words` must not be empty; both callers skip blank lines before
  // splitting.
  if (words.size() != 2 || words[0].size() != 1) {
    return fmt::format("a colour line is one character and a hex colour, got '{}'", words[0]);
  }
  char c = words[0][0];
  if (!Palette::IsColourChar(c)) return fmt::format("'{}' cannot name a colour", c);
  std::optional<uint32_t> rgba = ParseHexColour(words[1]);
  if (!rgba) return fmt::format("bad colour '{}' (want RRGGBB or RRGGBBAA)", words[1]);
  // Add refuses a character that already has a colour, so a sheet's palette section can extend the
  // shared palette but not change it. '.' counts as defined from the start.
  if (!palette.Add(c, *rgba)) return fmt::format("colour '{}' is already defined", c);
  return std::nullopt;
}

// A sprite while it is still made of palette characters.
struct Grid {
  // `cells` holds w * h characters row by row, which is why a row can be added by appending it and
  // raising h. At checks no bounds.
  int w = 0;
  int h = 0;
  std::string cells;

  char At(int x, int y) const { return cells[static_cast<size_t>(y) * w + x]; }
  char& At(int x, int y) { return cells[static_cast<size_t>(y) * w + x]; }
};

// Reads from `g` and writes to a copy, since mirroring in place would overwrite cells that are
// still to be read.
Grid FlipX(const Grid& g) {
  Grid out = g;
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) out.At(x, y) = g.At(g.w - 1 - x, y);
  return out;
}

Grid FlipY(const Grid& g) {
  Grid out = g;
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) out.At(x, y) = g.At(x, g.h - 1 - y);
  return out;
}

// Quarter turn clockwise: the top row becomes the right column.
Grid RotateClockwise(const Grid& g) {
  // Width and height swap. The 3 x 2 grid "abc", "def" becomes the 2 x 3 grid "da", "eb", "fc":
  // out(0,0) reads g(0,1), which is 'd', and out(1,0) reads g(0,0), which is 'a'.
  Grid out{g.h, g.w, std::string(g.cells.size(), kTransparent)};
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) out.At(x, y) = g.At(y, g.h - 1 - x);
  return out;
}

// The border versions of the grid operations move the widths with the edges they belong to;
// ApplyOp calls both so that the two stay in step.
NineSlice FlipX(NineSlice b) {
  return {b.right, b.top, b.left, b.bottom};
}
NineSlice FlipY(NineSlice b) {
  return {b.left, b.bottom, b.right, b.top};
}
// Left takes the old bottom, top the old left, right the old top and bottom the old right: {1, 2,
// 3, 4} becomes {4, 1, 2, 3}.
NineSlice RotateClockwise(NineSlice b) {
  return {b.bottom, b.left, b.top, b.right};
}

// One step of a sprite's change list. Steps are kept in the order written and applied when the
// sprite is finished, because flips and turns give different results in a different order.
struct Op {
  enum class Kind { Map, FlipX, FlipY, Rotate } kind;
  std::array<char, 128> map{};  // Map: replacement per character, 0 = unchanged
  int quarterTurns = 0;         // Rotate
};

// One layer of a derived sprite; x and y place its top-left cell on the canvas, which is the first
// source.
struct Source {
  std::string name;
  int x = 0;
  int y = 0;
};

// A sprite as read from the sheet. `line` is its header's line, for faults found only when it is
// finished. `rowLines` keeps a line number per grid row, since blank and comment lines may stand
// between rows. `emit` is false for a template, which serves as a source but yields no image.
struct Def {
  std::string name;
  int line = 0;
  bool emit = true;
  bool derived = false;
  std::vector<Source> sources;
  std::vector<int> rowLines;
  Grid grid;
  std::optional<NineSlice> border;
  std::vector<Op> ops;
};

// Parser for one sheet, run once: Run moves the images out of the members. The palette is copied,
// so colours a sheet adds stay with that sheet. `takenElsewhere` and `pixels` are borrowed, may be
// null, and must outlive the parser.
class SheetParser {
 public:
  /// `pixels`: how many pixels the art may still take (this sheet's sprites take from it).
  SheetParser(std::string_view fileName, const Palette& palette,
              const std::unordered_map<std::string, std::string>* takenElsewhere, long long* pixels)
      : file_(fileName), palette_(palette), taken_(takenElsewhere), pixels_(pixels) {}

  /// The sprites, or nothing (and the error) when the sheet itself is broken. A bad line inside
  /// a sprite costs that sprite and those made from it, with one warning line for them.
  std::optional<std::vector<SpriteImage>> Run(std::string_view text, std::string* error) {
    // No header follows the last sprite, so it is finished here by hand. Resolve comes last
    // because the sprites it converts must all be in defs_.
    bool ok = ParseLines(text) && FinishCurrent() && Resolve();
    if (!ok) {
      if (error) *error = error_;
      return std::nullopt;
    }
    for (const Dropped& d : dropped_) {
      std::string line = d.message + "; it is left out";
      if (!d.dependents.empty()) {
        line += ", and with it ";
        for (size_t i = 0; i < d.dependents.size(); ++i) line += (i ? ", " : "") + d.dependents[i];
        line += " (made from it)";
      }
      LogWarning("Sprites: {}", line);
      // The first sprite left out also becomes the caller's error, although images are returned. A
      // caller therefore tells a broken sheet by the missing result, not by a filled error, and
      // passes in an empty string.
      if (error && error->empty()) *error = d.message;
    }
    return std::move(images_);
  }

 private:
  enum class Mode { Start, Palette, Sprite };

  // Records the error for the whole sheet and returns false, which each caller passes up until
  // ParseLines stops.
  template <class... Args>
  bool Fail(int line, fmt::format_string<Args...> f, Args&&... args) {
    error_ = fmt::format("{}:{}: {}", file_, line, fmt::format(f, std::forward<Args>(args)...));
    return false;
  }

  /// Leaves out the sprite `name` (the one being read) for what is wrong at `line`, skips its
  /// remaining lines, and goes on with the next one.
  template <class... Args>
  bool Drop(const std::string& name, int line, fmt::format_string<Args...> f, Args&&... args) {
    // Formatted before the sprite goes: the arguments may be parts of it.
    std::string message = fmt::format("{}:{}: {}", file_, line, fmt::format(f, std::forward<Args>(args)...));
    // `name` may refer to the name inside current_, which the reset below destroys, so it is
    // copied first.
    const std::string dropped = name;
    current_.reset();
    skipping_ = true;
    // A name also defined well keeps that sprite; the broken one leaves nothing behind it.
    if (!index_.contains(dropped)) brokenRoot_[dropped] = dropped_.size();
    // brokenRoot_ was given dropped_.size() as the position this entry now takes, so the push has
    // to come after it. The true result tells the caller to read on.
    dropped_.push_back({std::move(message), {}});
    return true;
  }

  // Each line is counted, blank ones and comments included, so the numbers in messages match the
  // text. Without a final newline, `end` becomes the text size and pos moves past it, which ends
  // the loop. An empty text is a valid sheet with no sprites.
  bool ParseLines(std::string_view text) {
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      ++lineNo;
      std::string_view line = StripComment(text.substr(pos, end - pos));
      pos = end + 1;
      if (line.empty()) continue;
      if (!ParseLine(line, lineNo)) return false;
    }
    return true;
  }

  bool ParseLine(std::string_view line, int lineNo) {
    std::vector<std::string_view> words = SplitWords(line);
    std::string_view head = words[0];
    // Section headers are recognised before the skip test and the mode switch, so a new header
    // ends both the skipping and the previous sprite.
    if (head == "palette" && words.size() == 1) {
      if (!defs_.empty() || current_)
        return Fail(lineNo, "the palette section must come before every sprite");
      mode_ = Mode::Palette;
      return true;
    }
    // The second word is required, so a lone "sprite" inside a sprite is read as a row of pixels.
    if ((head == "sprite" || head == "template") && words.size() >= 2) {
      // Finishing first puts the previous sprite in index_, so the new one can use it as a source.
      // It also has to come before skipping_ is cleared: finishing may drop the previous sprite
      // and set the flag, which would then swallow the new sprite's lines.
      if (!FinishCurrent()) return false;
      skipping_ = false;
      return BeginSprite(words, head == "sprite", lineNo);
    }
    if (skipping_ && mode_ == Mode::Sprite) return true;  // the rest of a sprite left out
    switch (mode_) {
      case Mode::Start:
        return Fail(lineNo, "expected 'palette', 'sprite' or 'template', got '{}'", head);
      case Mode::Palette:
        return AddColour(words, lineNo);
      case Mode::Sprite:
        // In Sprite mode without skipping, current_ holds a value, and AddRow and AddAttribute
        // rely on that. A single word is a row unless it is an attribute's keyword.
        if (words.size() == 1 && !IsAttribute(head)) return AddRow(line, lineNo);
        return AddAttribute(words, lineNo);
    }
    return true;
  }

  bool AddColour(const std::vector<std::string_view>& words, int lineNo) {
    if (std::optional<std::string> problem = AddColourLine(words, palette_))
      return Fail(lineNo, "{}", *problem);
    return true;
  }

  bool BeginSprite(const std::vector<std::string_view>& words, bool emit, int lineNo) {
    Def def;
    def.name = std::string(words[1]);
    def.line = lineNo;
    def.emit = emit;
    // Set before the checks below, because the lines of a sprite dropped here are skipped only in
    // Sprite mode.
    mode_ = Mode::Sprite;
    if (!IsValidName(def.name)) return Drop(def.name, lineNo, "bad sprite name '{}'", def.name);
    if (auto it = index_.find(def.name); it != index_.end()) {
      return Drop(def.name, lineNo, "duplicate sprite name '{}' (first at line {})", def.name,
                  defs_[it->second].line);
    }
    if (taken_) {
      if (auto it = taken_->find(def.name); it != taken_->end()) {
        return Drop(def.name, lineNo, "duplicate sprite name '{}' (also in {})", def.name, it->second);
      }
    }
    // Two words start a drawn sprite, whose rows follow. More words must read "NAME = SOURCE",
    // with further sources after it.
    if (words.size() > 2) {
      if (words[2] != "=" || words.size() < 4) {
        return Drop(def.name, lineNo, "a derived sprite reads 'sprite NAME = SOURCE [SOURCE@X,Y ...]'");
      }
      def.derived = true;
      for (size_t i = 3; i < words.size(); ++i) {
        std::string problem;
        std::optional<Source> source = ParseSource(words[i], &problem);
        if (!source) return Drop(def.name, lineNo, "{}", problem);
        if (i == 3 && (source->x != 0 || source->y != 0)) {
          return Drop(def.name, lineNo, "the first source is the canvas and takes no offset");
        }
        // Sources are looked up among finished sprites only, so a sprite cannot be made from
        // itself or from a later one, and no cycle can arise.
        if (!index_.contains(source->name)) {
          // Made from a sprite left out: it goes with it, told in that sprite's line.
          if (auto broken = brokenRoot_.find(source->name); broken != brokenRoot_.end()) {
            const size_t root = broken->second;
            // Chains share one entry: if b is made from the broken a, and c from b, then both are
            // listed under a, because b is recorded with a's position.
            dropped_[root].dependents.push_back(def.name);
            if (!index_.contains(def.name)) brokenRoot_[def.name] = root;
            current_.reset();
            skipping_ = true;
            return true;
          }
          return Drop(def.name, lineNo, "unknown source sprite '{}' (define it earlier in this file)",
                      source->name);
        }
        def.sources.push_back(*source);
      }
    }
    current_ = std::move(def);
    return true;
  }

  // "hat@3,4" gives hat at (3, 4), and "hat" alone gives (0, 0). "hat@3" fails for lack of a
  // comma. Negative offsets parse here and are refused in FinishCurrent, where the sizes are
  // known.
  std::optional<Source> ParseSource(std::string_view word, std::string* problem) {
    Source source;
    size_t at = word.find('@');
    source.name = std::string(word.substr(0, at));
    if (at != std::string_view::npos) {
      std::string_view offset = word.substr(at + 1);
      size_t comma = offset.find(',');
      std::optional<int> x = ParseInt(offset.substr(0, comma));
      std::optional<int> y =
          comma == std::string_view::npos ? std::nullopt : ParseInt(offset.substr(comma + 1));
      if (!x || !y) {
        *problem = fmt::format("bad offset in '{}' (want NAME@X,Y)", word);
        return std::nullopt;
      }
      source.x = *x;
      source.y = *y;
    }
    return source;
  }

  static bool IsAttribute(std::string_view word) {
    return word == "border" || word == "map" || word == "flip" || word == "rotate";
  }

  bool AddRow(std::string_view row, int lineNo) {
    Def& def = *current_;
    if (def.derived) return Drop(def.name, lineNo, "sprite '{}' is derived and takes no rows", def.name);
    // The length is tested before the cast to int, and the height before the row is added, so the
    // grid never passes the limit on either side.
    if (row.size() > static_cast<size_t>(kMaxSpriteSide) || def.grid.h >= kMaxSpriteSide)
      return Drop(def.name, lineNo, "sprite '{}' is larger than a sprite may be ({} pixels a side)", def.name,
                  kMaxSpriteSide);
    int width = static_cast<int>(row.size());
    // The first row sets the width and later rows must match it, since At finds a cell by
    // multiplying with that width.
    if (def.grid.h > 0 && width != def.grid.w) {
      return Drop(def.name, lineNo, "ragged row in sprite '{}': {} wide, the first row (line {}) is {}",
                  def.name, width, def.rowLines.front(), def.grid.w);
    }
    def.grid.w = width;
    def.grid.h += 1;
    def.grid.cells.append(row);
    def.rowLines.push_back(lineNo);
    return true;
  }

  bool AddAttribute(const std::vector<std::string_view>& words, int lineNo) {
    Def& def = *current_;
    std::string_view key = words[0];
    if (key == "border") {
      // The border is a single value, so a second border line replaces the first. Flips and turns
      // are applied to it later, wherever it was written: "border 1 2 3 4" with "flip x" before or
      // after it ends as 3 2 1 4.
      std::vector<int> values;
      for (size_t i = 1; i < words.size(); ++i) {
        std::optional<int> v = ParseInt(words[i]);
        if (!v || *v < 0) return Drop(def.name, lineNo, "bad border width '{}'", words[i]);
        values.push_back(*v);
      }
      if (values.size() == 1) {
        def.border = NineSlice{values[0], values[0], values[0], values[0]};
      } else if (values.size() == 4) {
        def.border = NineSlice{values[0], values[1], values[2], values[3]};
      } else {
        return Drop(def.name, lineNo, "border takes one width or four (left top right bottom)");
      }
      return true;
    }
    if (key == "map") {
      if (words.size() < 2) return Drop(def.name, lineNo, "map takes pairs such as 'ab' (a becomes b)");
      Op op{Op::Kind::Map};
      for (size_t i = 1; i < words.size(); ++i) {
        std::string_view pair = words[i];
        if (pair.size() != 2 || static_cast<unsigned char>(pair[0]) >= 128 ||
            static_cast<unsigned char>(pair[1]) >= 128) {
          return Drop(def.name, lineNo, "bad map pair '{}' (want two characters, from and to)", pair);
        }
        // Characters above 127 were refused above, which keeps the index inside the table. When
        // two pairs share a first character, the later pair wins. Whether the new character has a
        // colour is left to Resolve.
        op.map[static_cast<unsigned char>(pair[0])] = pair[1];
      }
      def.ops.push_back(op);
      return true;
    }
    if (key == "flip") {
      if (words.size() != 2 || (words[1] != "x" && words[1] != "y"))
        return Drop(def.name, lineNo, "flip takes x or y");
      def.ops.push_back(Op{words[1] == "x" ? Op::Kind::FlipX : Op::Kind::FlipY});
      return true;
    }
    if (key == "rotate") {
      std::optional<int> degrees = words.size() == 2 ? ParseInt(words[1]) : std::nullopt;
      if (!degrees || (*degrees != 90 && *degrees != 180 && *degrees != 270)) {
        return Drop(def.name, lineNo, "rotate takes 90, 180 or 270 (clockwise)");
      }
      Op op{Op::Kind::Rotate};
      // 90, 180 and 270 degrees become 1, 2 and 3 clockwise quarter turns.
      op.quarterTurns = *degrees / 90;
      def.ops.push_back(op);
      return true;
    }
    return Drop(def.name, lineNo,
                "unexpected '{}' in sprite '{}' (rows hold no spaces; attributes are border, map, "
                "flip, rotate)",
                key, def.name);
  }

  // Completes the sprite being read and stores it; does nothing when there is none. The steps run
  // in a fixed order: layer the sources, charge the pixels, apply the changes, check the border.
  bool FinishCurrent() {
    if (!current_) return true;
    Def def = std::move(*current_);
    current_.reset();
    if (def.derived) {
      // at() finds the sources because BeginSprite checked them and index_ never loses an entry.
      // The references into defs_ hold until the push at the end of this method.
      const Def& base = defs_[index_.at(def.sources.front().name)];
      // The source was finished earlier, so its own layers, maps and turns are already in the
      // copied grid. Its border is inherited only when this sprite gives none; the borders of
      // further layers are not used.
      def.grid = base.grid;
      if (!def.border) def.border = base.border;
      for (size_t i = 1; i < def.sources.size(); ++i) {
        const Source& s = def.sources[i];
        const Grid& layer = defs_[index_.at(s.name)].grid;
        // Sums in 64 bits: an offset near the int limit must fail the check, not wrap past it.
        if (s.x < 0 || s.y < 0 || int64_t{s.x} + layer.w > def.grid.w || int64_t{s.y} + layer.h > def.grid.h) {
          return Drop(def.name, def.line, "source '{}' ({}x{} at {},{}) does not fit on the {}x{} canvas",
                      s.name, layer.w, layer.h, s.x, s.y, def.grid.w, def.grid.h);
        }
        // Layers go on in the order listed, so a later one covers an earlier one wherever its cell
        // is not transparent.
        for (int y = 0; y < layer.h; ++y)
          for (int x = 0; x < layer.w; ++x)
            if (char c = layer.At(x, y); c != kTransparent) def.grid.At(s.x + x, s.y + y) = c;
      }
    } else if (def.grid.h == 0) {
      return Drop(def.name, def.line, "sprite '{}' has no rows", def.name);
    }
    // Templates are charged as well as emitted sprites. A sprite that would pass the limit is
    // dropped without being charged, so a smaller one after it may still fit.
    const long long pixels = static_cast<long long>(def.grid.w) * def.grid.h;
    if (pixels_ && pixels > *pixels_)
      return Drop(def.name, def.line, "sprite '{}' would take the art past its {} pixels in all", def.name,
                  kMaxArtPixels);
    if (pixels_) *pixels_ -= pixels;
    for (const Op& op : def.ops) ApplyOp(op, def);
    if (def.border) {
      const NineSlice& b = *def.border;
      // Tested after the changes, so the border is compared with the final size: an 8 x 4 sprite
      // turned by 90 degrees is 4 x 8 here. Widths that add up to exactly the side are allowed.
      if (int64_t{b.left} + b.right > def.grid.w || int64_t{b.top} + b.bottom > def.grid.h) {
        return Drop(def.name, def.line, "border {} {} {} {} does not fit sprite '{}' ({}x{})", b.left, b.top,
                    b.right, b.bottom, def.name, def.grid.w, def.grid.h);
      }
    }
    // The size before the push is the position the sprite is about to take, so these two lines
    // must stay in this order.
    index_.emplace(def.name, defs_.size());
    defs_.push_back(std::move(def));
    return true;
  }

  static void ApplyOp(const Op& op, Def& def) {
    switch (op.kind) {
      case Op::Kind::Map:
        // Each cell is looked up once, so pairs do not chain: "map ab bc" turns "ab" into "bc",
        // not "cc". Two separate map lines do chain, being two steps.
        for (char& c : def.grid.cells) {
          unsigned char u = static_cast<unsigned char>(c);
          if (u < 128 && op.map[u] != 0) c = op.map[u];
        }
        break;
      case Op::Kind::FlipX:
        def.grid = FlipX(def.grid);
        if (def.border) def.border = FlipX(*def.border);
        break;
      case Op::Kind::FlipY:
        def.grid = FlipY(def.grid);
        if (def.border) def.border = FlipY(*def.border);
        break;
      case Op::Kind::Rotate:
        // A half turn is two quarter turns and 270 degrees is three; grid and border turn together
        // each time.
        for (int i = 0; i < op.quarterTurns; ++i) {
          def.grid = RotateClockwise(def.grid);
          if (def.border) def.border = RotateClockwise(*def.border);
        }
        break;
    }
  }

  // Turns every emitted sprite into pixels; templates may hold characters that are not colours.
  // A sprite with a character that is not a colour is left out; those made from one source with
  // the same fault are told in one line.
  bool Resolve() {
    // Sprites are visited in the order they were defined, which is also the order of the images.
    images_.reserve(defs_.size());
    std::unordered_map<std::string, size_t> byCanvas;
    for (const Def& def : defs_) {
      if (!def.emit) continue;
      SpriteImage image{def.name, def.grid.w, def.grid.h, {}, def.border};
      image.rgba.resize(def.grid.cells.size());
      bool ok = true;
      // Stops at the first character without a colour, so a sprite is reported once however many
      // bad cells it has.
      for (size_t i = 0; i < def.grid.cells.size() && ok; ++i) {
        char c = def.grid.cells[i];
        std::optional<uint32_t> rgba = palette_.Find(c);
        if (rgba) {
          image.rgba[i] = *rgba;
          continue;
        }
        ok = false;
        // Only a sprite drawn in rows and left unchanged still has its cells where they were
        // typed. For it, cell 19 at width 8 is in row 19 / 8 = 2, the third entry of rowLines.
        // Other sprites are reported at their header line.
        const bool drawn = !def.derived && def.ops.empty();
        if (def.derived) {
          const std::string& canvas = def.sources.front().name;
          if (auto it = byCanvas.find(canvas); it != byCanvas.end()) {
            dropped_[it->second].dependents.push_back(def.name);
            break;
          }
          // Holds the position of the entry pushed just below, so later failing sprites with the
          // same canvas join it rather than add lines of their own.
          byCanvas.emplace(canvas, dropped_.size());
        }
        dropped_.push_back({fmt::format("{}:{}: unknown palette char '{}' in sprite '{}'{}", file_,
                                        drawn ? def.rowLines[i / def.grid.w] : def.line, c, def.name,
                                        drawn ? "" : " (after its sources and maps)"),
                            {}});
      }
      if (ok) images_.push_back(std::move(image));
    }
    return true;
  }

  /// A sprite left out: the line saying why, and the names of those made from it.
  struct Dropped {
    std::string message;
    std::vector<std::string> dependents;
  };

  std::string file_;
  Palette palette_;
  const std::unordered_map<std::string, std::string>* taken_;
  long long* pixels_;
  // Grows only by appending, so positions kept in brokenRoot_ and in Resolve's byCanvas remain
  // valid.
  std::vector<Dropped> dropped_;
  /// Names left out, each with the sprite whose line tells it.
  std::unordered_map<std::string, size_t> brokenRoot_;
  /// Reading past the lines of a sprite left out.
  bool skipping_ = false;
  Mode mode_ = Mode::Start;
  std::optional<Def> current_;
  std::vector<Def> defs_;
  // Maps a finished sprite's name to its position in defs_; positions survive the vector's growth
  // where pointers would not.
  std::unordered_map<std::string, size_t> index_;
  std::vector<SpriteImage> images_;
  std::string error_;
};

std::optional<std::vector<SpriteImage>> ParseSheet(std::string_view text, std::string_view fileName,
                                                   const Palette& palette,
                                                   const std::unordered_map<std::string, std::string>* taken,
                                                   long long* pixels, std::string* error) {
  return SheetParser(fileName, palette, taken, pixels).Run(text, error);
}

/// One sheet on its own: a broken sheet is told here (in a directory, the directory tells it).
std::optional<std::vector<SpriteImage>> ParseAlone(std::string_view text, std::string_view fileName,
                                                   const Palette& palette, std::string* error) {
  // A sheet loaded alone gets the full allowance and no names to avoid.
  long long pixels = kMaxArtPixels;
  std::string problem;
  auto images = ParseSheet(text, fileName, palette, nullptr, &pixels, &problem);
  if (!images) LogWarning("Sprites: {}", problem);
  // Assigned on success too: the caller's string ends up empty, or holds the first sprite left
  // out.
  if (error) *error = std::move(problem);
  return images;
}

// T appears only in the return type, so callers have to name it. The message is logged before it
// is moved into `error`.
template <class T>
std::optional<T> FailWith(std::string message, std::string* error) {
  LogWarning("Sprites: {}", message);
  if (error) *error = std::move(message);
  return std::nullopt;
}

}  // namespace

Palette::Palette() {
  // Going through Add marks '.' as defined, so a later line cannot give it another colour.
  Add(kTransparent, 0);
}

bool Palette::IsColourChar(char c) {
  // Printable ASCII from '!' to '~' without '#'. Bytes above 127 fail one of the two bounds
  // whether char is signed or not.
  return c > ' ' && c < 127 && c != '#';
}

std::optional<uint32_t> Palette::Find(char c) const {
  // The unsigned cast keeps a negative char from becoming an index before the array.
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 128 || !defined_[u]) return std::nullopt;
  return colours_[u];
}

bool Palette::Add(char c, uint32_t rgba) {
  unsigned char u = static_cast<unsigned char>(c);
  // IsColourChar comes first because it also proves that `u` is inside the table. defined_ is kept
  // apart from the colours since 0 is a valid colour.
  if (!IsColourChar(c) || defined_[u]) return false;
  defined_[u] = true;
  colours_[u] = rgba;
  return true;
}

int Palette::Size() const {
  return static_cast<int>(std::count(defined_.begin(), defined_.end(), true));
}

std::optional<Palette> Palette::Parse(std::string_view text, std::string_view fileName, std::string* error) {
  Palette palette;
  bool first = true;
  int lineNo = 0;
  for (size_t pos = 0; pos <= text.size();) {
    // find gives npos on the last line, which min turns into the text size.
    size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = StripComment(text.substr(pos, end - pos));
    pos = end + 1;
    ++lineNo;
    if (line.empty()) continue;
    // Only the first line that is not blank may be the header; a later "palette" fails as a colour
    // line. On success `error` is left as it was.
    bool header = first && line == "palette";
    first = false;
    if (header) continue;
    if (std::optional<std::string> problem = AddColourLine(SplitWords(line), palette)) {
      return FailWith<Palette>(fmt::format("{}:{}: {}", fileName, lineNo, *problem), error);
    }
  }
  return palette;
}

std::optional<Palette> Palette::Load(const std::filesystem::path& path, std::string* error) {
  std::string unread;
  std::optional<std::string> text = ReadWholeFile(path, &unread);
  if (!text) return FailWith<Palette>(fmt::format("{}: {}", path.string(), unread), error);
  return Parse(*text, path.filename().string(), error);
}

std::optional<std::vector<SpriteImage>> ParseSpriteSheet(std::string_view text, std::string_view fileName,
                                                         const Palette& palette, std::string* error) {
  return ParseAlone(text, fileName, palette, error);
}

std::optional<std::vector<SpriteImage>> LoadSpriteSheet(const std::filesystem::path& path,
                                                        const Palette& palette, std::string* error) {
  std::string unread;
  std::optional<std::string> text = ReadWholeFile(path, &unread);
  if (!text) return FailWith<std::vector<SpriteImage>>(fmt::format("{}: {}", path.string(), unread), error);
  return ParseAlone(*text, path.filename().string(), palette, error);
}

std::optional<std::vector<SpriteImage>> LoadSpriteDirectory(const std::filesystem::path& dir,
                                                            std::string* error) {
  // Cleared up front because the code below fills `error` only while it is empty, so that it keeps
  // the first problem.
  if (error) error->clear();
  std::optional<Palette> palette = Palette::Load(dir / "palette.txt", error);
  if (!palette) return std::nullopt;
  std::error_code ec;
  std::vector<std::filesystem::path> sheets;
  // With `ec`, a directory that cannot be opened is reported there instead of by an exception, and
  // the loop body does not run.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() == ".sprites") sheets.push_back(entry.path());
  }
  if (ec) return FailWith<std::vector<SpriteImage>>(fmt::format("{}: {}", dir.string(), ec.message()), error);
  // Directory order is unspecified. Sorting fixes which sheet keeps a name used twice and which
  // sheets draw on the pixel allowance first.
  std::sort(sheets.begin(), sheets.end());
  std::vector<SpriteImage> all;
  std::unordered_map<std::string, std::string> taken;
  long long pixels = kMaxArtPixels;
  for (const auto& path : sheets) {
    std::string unread;
    std::optional<std::string> text = ReadWholeFile(path, &unread);
    std::string file = path.filename().string();
    // A broken sheet costs only its own sprites: the rest of the art still loads.
    if (!text) {
      LogError("Sprites: {}: {}; its sprites are missing", path.string(), unread);
      if (error && error->empty()) *error = fmt::format("{}: {}", path.string(), unread);
      continue;
    }
    std::string sheetError;
    std::optional<std::vector<SpriteImage>> images =
        ParseSheet(*text, file, *palette, &taken, &pixels, &sheetError);
    if (!images) {
      LogError("Sprites: {}; the sprites of {} are missing", sheetError, file);
      if (error && error->empty()) *error = sheetError;
      continue;
    }
    // A sprite left out was told in its own line; the first is the directory's error too.
    if (error && error->empty()) *error = sheetError;
    for (SpriteImage& image : *images) {
      // The name is recorded before the image is moved from. Only emitted sprites reach this list,
      // so two sheets may each have a template of the same name.
      taken.emplace(image.name, file);
      all.push_back(std::move(image));
    }
  }
  return all;
}

}  // namespace platform
