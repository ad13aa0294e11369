/*
 * Turns a string into positioned segments in stages: runs of one colour, tokens of one kind,
 * colour and face, lines wrapped greedily, then neighbours merged into segments. Lines hold
 * pointers into the token array, so tokenizing has to finish before wrapping begins. The working
 * buffers belong to the thread and are reused, so only slots below the current counts may be read.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>

#include "platform/render/RichText.h"

namespace platform {

namespace {

enum class TokenKind { Word, Space, Newline };

struct Token {
  std::string text;
  Color color;
  bool hasColor = false;
  FontFace face = FontFace::Primary;
  TokenKind kind = TokenKind::Word;
  float width = 0;
};

// Decodes one UTF-8 sequence at s[i]; invalid bytes read as U+FFFD and advance by one.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  // The lead byte gives the length; a stray continuation byte gives 0. Example: E2 80 AF has
  // length 3 and starts as 2, becomes 0x80 after the second byte and 0x202F after the third.
  int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  // The length test comes before the loop reads ahead, so a sequence cut off at the end of the
  // text is not read past it.
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k < len; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += len;
  return cp;
}

// A missing font, an empty string or a failed measurement counts as width 0, so layout carries on.
float Measure(FontLibrary& fonts, FontFace face, int px, const std::string& s) {
  TTF_Font* f = fonts.Font(face, px);
  int w = 0, h = 0;
  if (!f || s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0.f;
  return static_cast<float>(w);
}

/// Working room of Build, kept between calls: a label that changes every frame lays out
/// without allocating once these have grown to its size. Slots past the counts are stale.
struct Scratch {
  std::vector<RichTextRun> runs;
  std::vector<Token> tokens;
  size_t tokenCount = 0;
  std::vector<std::vector<const Token*>> lines;
  size_t lineCount = 0;
  std::vector<const Token*> pendingSpaces;

  // Growing `lines` can move the inner vectors, so a line reference taken earlier must be fetched
  // again after this call.
  std::vector<const Token*>& NewLine() {
    if (lineCount == lines.size()) lines.emplace_back();
    std::vector<const Token*>& line = lines[lineCount++];
    line.clear();
    return line;
  }
};

void Tokenize(const std::vector<RichTextRun>& runs, size_t runCount, FontLibrary& fonts, Scratch& sc) {
  sc.tokenCount = 0;
  for (size_t r = 0; r < runCount; ++r) {
    const RichTextRun& run = runs[r];
    Color color = run.color.value_or(Color::White());
    bool hasColor = run.color.has_value();
    std::string_view s = run.text;
    size_t i = 0;
    while (i < s.size()) {
      size_t start = i;
      uint32_t cp = NextCodepoint(s, i);
      // Dropped, so a CR LF pair makes one line break.
      if (cp == '\r') continue;
      // A no-break space (French puts one before ! and ?) is drawn as a space that binds the
      // words beside it into one; few fonts draw its own glyph.
      const bool noBreak = cp == 0xA0 || cp == 0x202F;
      TokenKind kind = cp == '\n'                  ? TokenKind::Newline
                       : (cp == ' ' || cp == '\t') ? TokenKind::Space
                                                   : TokenKind::Word;
      FontFace face = kind == TokenKind::Word && !noBreak ? fonts.FaceFor(cp) : FontFace::Primary;
      // Invalid bytes are replaced by the encoding of U+FFFD, and a tab becomes a single space.
      std::string_view piece = cp == 0xFFFD             ? std::string_view("\xEF\xBF\xBD")
                               : (cp == '\t' || noBreak) ? std::string_view(" ")
                                                        : s.substr(start, i - start);
      Token* last = sc.tokenCount == 0 ? nullptr : &sc.tokens[sc.tokenCount - 1];
      // Newlines never merge, which keeps blank lines: "a\n\nb" gives two newline tokens and so
      // three lines.
      if (kind != TokenKind::Newline && last && last->kind == kind && last->face == face &&
          last->hasColor == hasColor && last->color == color) {
        last->text += piece;
      } else {
        if (sc.tokenCount == sc.tokens.size()) sc.tokens.emplace_back();
        Token& t = sc.tokens[sc.tokenCount++];
        if (kind == TokenKind::Newline)
          t.text.clear();
        else
          t.text.assign(piece.data(), piece.size());
        t.color = color;
        t.hasColor = hasColor;
        t.face = face;
        t.kind = kind;
        t.width = 0;
      }
    }
  }
}

}  // namespace

TextLayout TextLayout::Build(std::string_view text, const TextLayoutOptions& o) {
  TextLayout out;
  BuildInto(out, text, o);
  return out;
}

void TextLayout::BuildInto(TextLayout& out, std::string_view text, const TextLayoutOptions& o) {
  // Old segments are overwritten slot by slot rather than cleared, so their strings keep their
  // buffers; the surplus is cut off at the end.
  size_t segmentCount = 0;
  out.lines.clear();
  out.pixelSize = o.pixelSize;
  out.width = out.height = out.lineHeight = 0;
  FontLibrary& fonts = FontLibrary::Get();
  TTF_Font* primary = fonts.Font(FontFace::Primary, o.pixelSize);
  if (!primary) {
    out.segments.clear();
    return;
  }
  // A spacing of 0 or less falls back to the font's own line distance.
  float lineSkip = TTF_FontLineSkip(primary) * (o.lineSpacing > 0 ? o.lineSpacing : 1.f);
  int primaryAscent = TTF_FontAscent(primary);
  out.lineHeight = lineSkip;

  thread_local Scratch sc;
  size_t runCount = 0;
  if (o.richText) {
    runCount = ParseRichTextInto(text, sc.runs);
  } else {
    if (sc.runs.empty()) sc.runs.emplace_back();
    sc.runs[0].text.assign(text.data(), text.size());
    // The slot may still hold a colour from earlier marked-up text.
    sc.runs[0].color.reset();
    runCount = 1;
  }
  Tokenize(sc.runs, runCount, fonts, sc);
  for (size_t k = 0; k < sc.tokenCount; ++k) {
    Token& t = sc.tokens[k];
    if (t.kind != TokenKind::Newline) t.width = Measure(fonts, t.face, o.pixelSize, t.text);
  }

  // Greedy wrapping over words (runs of word tokens with no space between them).
  sc.lineCount = 0;
  sc.NewLine();
  float lineW = 0, pendingSpaceW = 0;
  std::vector<const Token*>& pendingSpaces = sc.pendingSpaces;
  pendingSpaces.clear();
  size_t i = 0;
  const size_t tokenCount = sc.tokenCount;
  while (i < tokenCount) {
    const Token& t = sc.tokens[i];
    if (t.kind == TokenKind::Newline) {
      sc.NewLine();
      lineW = pendingSpaceW = 0;
      pendingSpaces.clear();
      ++i;
      continue;
    }
    if (t.kind == TokenKind::Space) {
      pendingSpaces.push_back(&t);
      pendingSpaceW += t.width;
      ++i;
      continue;
    }
    // A word may span several tokens where its colour or face changes; it is measured and moved as
    // one, so no line breaks inside it.
    size_t end = i;
    float wordW = 0;
    while (end < tokenCount && sc.tokens[end].kind == TokenKind::Word) wordW += sc.tokens[end++].width;
    std::vector<const Token*>* line = &sc.lines[sc.lineCount - 1];
    // Example: with wrap width 100, a line at 60, a space of 5 and a word of 40 make 105, so the
    // word starts a new line at width 40 and the space is dropped. The empty-line test lets a word
    // wider than the limit stay where it is and overflow, without a blank line before it.
    if (o.wrapWidth > 0 && !line->empty() && lineW + pendingSpaceW + wordW > o.wrapWidth) {
      line = &sc.NewLine();
      lineW = 0;
    } else {
      for (const Token* sp : pendingSpaces) line->push_back(sp);
      lineW += pendingSpaceW;
    }
    pendingSpaces.clear();
    pendingSpaceW = 0;
    for (; i < end; ++i) line->push_back(&sc.tokens[i]);
    lineW += wordW;
  }
  // Spaces at the very end of the text count only when they are all there is on the line.
  if (sc.lines[sc.lineCount - 1].empty())
    for (const Token* sp : pendingSpaces) sc.lines[sc.lineCount - 1].push_back(sp);

  // Merge neighbours of one colour and face into segments, measured as a whole for kerning.
  for (size_t li = 0; li < sc.lineCount; ++li) {
    auto& toks = sc.lines[li];
    while (toks.size() > 1 && toks.back()->kind == TokenKind::Space) toks.pop_back();
    float x = 0;
    TextSegment* seg = nullptr;
    for (const Token* t : toks) {
      if (seg && seg->face == t->face && seg->hasColor == t->hasColor && seg->color == t->color) {
        seg->text += t->text;
        continue;
      }
      // A segment's width is known only once its last token has joined it, so it is measured here,
      // before the next one takes its x, and once more after the loop for the last.
      if (seg) {
        seg->width = Measure(fonts, seg->face, o.pixelSize, seg->text);
        x += seg->width;
      }
      if (segmentCount == out.segments.size()) out.segments.emplace_back();
      seg = &out.segments[segmentCount++];
      seg->text.assign(t->text);
      seg->color = t->color;
      seg->hasColor = t->hasColor;
      seg->face = t->face;
      seg->line = static_cast<int>(li);
      seg->x = x;
      seg->y = 0;
      seg->width = 0;
    }
    if (seg) {
      seg->width = Measure(fonts, seg->face, o.pixelSize, seg->text);
      x += seg->width;
    }
    // Empty lines are recorded too, with width 0, so the index in `lines` matches a segment's
    // `line`.
    out.lines.push_back({x});
    out.width = std::max(out.width, x);
  }
  // Drop pieces that draw nothing (all spaces); their width stays in the line. Kept pieces move
  // forward by swapping, so every slot keeps a buffer.
  size_t kept = 0;
  for (size_t k = 0; k < segmentCount; ++k) {
    TextSegment& seg = out.segments[k];
    if (seg.text.find_first_not_of(' ') == std::string::npos) continue;
    float y = seg.line * lineSkip;
    if (seg.face != FontFace::Primary)
      if (TTF_Font* f = fonts.Font(seg.face, o.pixelSize)) y += primaryAscent - TTF_FontAscent(f);
    seg.y = y;
    if (kept != k) std::swap(out.segments[kept], seg);
    ++kept;
  }
  out.segments.resize(kept);
  out.height = sc.lineCount * lineSkip;
  // A single line with nothing to draw takes no height, though spaces still give it a width; with
  // two or more lines, blank ones count in full.
  if (sc.lineCount == 1 && out.segments.empty()) out.height = 0;
}

}  // namespace platform
