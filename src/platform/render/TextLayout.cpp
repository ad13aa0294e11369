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
  int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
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

float Measure(FontLibrary& fonts, FontFace face, int px, const std::string& s) {
  TTF_Font* f = fonts.Font(face, px);
  int w = 0, h = 0;
  if (!f || s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0.f;
  return static_cast<float>(w);
}

std::vector<Token> Tokenize(const std::vector<RichTextRun>& runs, FontLibrary& fonts) {
  std::vector<Token> tokens;
  for (const RichTextRun& run : runs) {
    Color color = run.color.value_or(Color::White());
    bool hasColor = run.color.has_value();
    std::string_view s = run.text;
    size_t i = 0;
    while (i < s.size()) {
      size_t start = i;
      uint32_t cp = NextCodepoint(s, i);
      if (cp == '\r') continue;
      TokenKind kind = cp == '\n'                  ? TokenKind::Newline
                       : (cp == ' ' || cp == '\t') ? TokenKind::Space
                                                   : TokenKind::Word;
      FontFace face = kind == TokenKind::Word ? fonts.FaceFor(cp) : FontFace::Primary;
      std::string_view piece = cp == 0xFFFD ? std::string_view("\xEF\xBF\xBD")
                               : cp == '\t' ? std::string_view(" ")
                                            : s.substr(start, i - start);
      Token* last = tokens.empty() ? nullptr : &tokens.back();
      if (kind != TokenKind::Newline && last && last->kind == kind && last->face == face &&
          last->hasColor == hasColor && last->color == color) {
        last->text += piece;
      } else {
        tokens.push_back(
            {std::string(kind == TokenKind::Newline ? "" : piece), color, hasColor, face, kind, 0});
      }
    }
  }
  return tokens;
}

}  // namespace

TextLayout TextLayout::Build(std::string_view text, const TextLayoutOptions& o) {
  TextLayout out;
  out.pixelSize = o.pixelSize;
  FontLibrary& fonts = FontLibrary::Get();
  TTF_Font* primary = fonts.Font(FontFace::Primary, o.pixelSize);
  if (!primary) return out;
  float lineSkip = TTF_FontLineSkip(primary) * (o.lineSpacing > 0 ? o.lineSpacing : 1.f);
  int primaryAscent = TTF_FontAscent(primary);
  out.lineHeight = lineSkip;

  std::vector<RichTextRun> runs =
      o.richText ? ParseRichText(text) : std::vector<RichTextRun>{{std::string(text), {}}};
  std::vector<Token> tokens = Tokenize(runs, fonts);
  for (Token& t : tokens)
    if (t.kind != TokenKind::Newline) t.width = Measure(fonts, t.face, o.pixelSize, t.text);

  // Greedy wrapping over words (runs of word tokens with no space between them).
  std::vector<std::vector<const Token*>> lines(1);
  float lineW = 0, pendingSpaceW = 0;
  std::vector<const Token*> pendingSpaces;
  size_t i = 0;
  while (i < tokens.size()) {
    const Token& t = tokens[i];
    if (t.kind == TokenKind::Newline) {
      lines.emplace_back();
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
    size_t end = i;
    float wordW = 0;
    while (end < tokens.size() && tokens[end].kind == TokenKind::Word) wordW += tokens[end++].width;
    if (o.wrapWidth > 0 && !lines.back().empty() && lineW + pendingSpaceW + wordW > o.wrapWidth) {
      lines.emplace_back();
      lineW = 0;
    } else {
      for (const Token* s : pendingSpaces) lines.back().push_back(s);
      lineW += pendingSpaceW;
    }
    pendingSpaces.clear();
    pendingSpaceW = 0;
    for (; i < end; ++i) lines.back().push_back(&tokens[i]);
    lineW += wordW;
  }
  // Spaces at the very end of the text count only when they are all there is on the line.
  if (lines.back().empty())
    for (const Token* s : pendingSpaces) lines.back().push_back(s);

  // Merge neighbours of one colour and face into segments, measured as a whole for kerning.
  for (size_t li = 0; li < lines.size(); ++li) {
    auto& toks = lines[li];
    while (toks.size() > 1 && toks.back()->kind == TokenKind::Space) toks.pop_back();
    float x = 0;
    TextSegment* seg = nullptr;
    for (const Token* t : toks) {
      if (seg && seg->face == t->face && seg->hasColor == t->hasColor && seg->color == t->color) {
        seg->text += t->text;
        continue;
      }
      if (seg) {
        seg->width = Measure(fonts, seg->face, o.pixelSize, seg->text);
        x += seg->width;
      }
      out.segments.push_back({t->text, t->color, t->hasColor, t->face, static_cast<int>(li), x, 0, 0});
      seg = &out.segments.back();
    }
    if (seg) {
      seg->width = Measure(fonts, seg->face, o.pixelSize, seg->text);
      x += seg->width;
    }
    out.lines.push_back({x});
    out.width = std::max(out.width, x);
  }
  for (TextSegment& s : out.segments) {
    float y = s.line * lineSkip;
    if (s.face != FontFace::Primary)
      if (TTF_Font* f = fonts.Font(s.face, o.pixelSize)) y += primaryAscent - TTF_FontAscent(f);
    s.y = y;
  }
  // Drop pieces that draw nothing (all spaces); their width stays in the line.
  std::erase_if(out.segments,
                [](const TextSegment& s) { return s.text.find_first_not_of(' ') == std::string::npos; });
  out.height = lines.size() * lineSkip;
  if (lines.size() == 1 && out.segments.empty()) out.height = 0;
  return out;
}

}  // namespace platform
