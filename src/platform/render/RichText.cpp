/*
 * Turns colour markup into runs of text, or strips it, in one left-to-right pass. Scan cuts the
 * input into literal stretches and the tags Classify recognises, and hands both to callbacks in
 * text order. ParseRichTextInto keeps a stack of open colours in its callbacks and gives each
 * stretch the top one, while StripRichText just joins the stretches. Whatever is not a recognised
 * tag passes through unchanged.
 */
#include "platform/render/RichText.h"

#include <array>
#include <cctype>
#include <utility>

namespace platform {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter: tolower is undefined for negative values, which a non-ASCII byte can be
  // where char is signed.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The colour names the markup knows, as 0xRRGGBBAA.
constexpr std::array<std::pair<std::string_view, uint32_t>, 22> kNamed{{
    {"aqua", 0x00FFFFFF},    {"black", 0x000000FF},    {"blue", 0x0000FFFF},      {"brown", 0xA52A2AFF},
    {"cyan", 0x00FFFFFF},    {"darkblue", 0x0000A0FF}, {"fuchsia", 0xFF00FFFF},   {"green", 0x008000FF},
    {"grey", 0x808080FF},    {"gray", 0x808080FF},     {"lightblue", 0xADD8E6FF}, {"lime", 0x00FF00FF},
    {"magenta", 0xFF00FFFF}, {"maroon", 0x800000FF},   {"navy", 0x000080FF},      {"olive", 0x808000FF},
    {"orange", 0xFFA500FF},  {"purple", 0x800080FF},   {"red", 0xFF0000FF},       {"silver", 0xC0C0C0FF},
    {"white", 0xFFFFFFFF},   {"yellow", 0xFFFF00FF},
}};

enum class TagKind { Literal, OpenColor, CloseColor, Dropped };

struct Tag {
  TagKind kind = TagKind::Literal;
  Color color;
};

// Takes the text between the angle brackets. Without a match it returns a default Tag, whose kind
// is Literal, so Scan leaves the candidate in the text with its brackets; a colour that does not
// parse ends the same way.
Tag Classify(std::string_view body) {
  if (StartsWithNoCase(body, "color=")) {
    if (auto c = ParseMarkupColor(body.substr(6))) return {TagKind::OpenColor, *c};
    return {};
  }
  if (EqualsNoCase(body, "/color")) return {TagKind::CloseColor, {}};
  for (std::string_view style : {"b", "i", "u", "s", "/b", "/i", "/u", "/s", "/size"})
    if (EqualsNoCase(body, style)) return {TagKind::Dropped, {}};
  // The value must be present but is not checked: size=abc is dropped, a bare size= stays as text.
  if (StartsWithNoCase(body, "size=") && body.size() > 5) return {TagKind::Dropped, {}};
  return {};
}

// i is the search position and literalFrom the start of the text not yet handed on. A rejected
// candidate moves only i, so it later comes out in one stretch with the text around it; a
// recognised tag moves both.
template <class OnText, class OnTag>
void Scan(std::string_view text, OnText&& onText, OnTag&& onTag) {
  size_t i = 0, literalFrom = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    size_t close = text.find('>', i + 1);
    if (close == std::string_view::npos) break;  // unterminated: the rest is literal
    // A '<' inside the candidate means this one is literal; the inner one may be a tag.
    size_t inner = text.find('<', i + 1);
    if (inner != std::string_view::npos && inner < close) {
      i = inner;
      continue;
    }
    Tag tag = Classify(text.substr(i + 1, close - i - 1));
    if (tag.kind == TagKind::Literal) {
      i = close + 1;
      continue;
    }
    if (i > literalFrom) onText(text.substr(literalFrom, i - literalFrom));
    onTag(tag);
    i = close + 1;
    literalFrom = i;
  }
  if (literalFrom < text.size()) onText(text.substr(literalFrom));
}

}  // namespace

// Quotes are removed only as a pair, so a lone one makes the value fail. An empty value, quoted or
// not, is refused before its first character is read.
std::optional<Color> ParseMarkupColor(std::string_view v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  if (v.empty()) return std::nullopt;
  if (v[0] == '#') {
    std::string_view h = v.substr(1);
    if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8) return std::nullopt;
    // Alpha stays 255 unless the value has a fourth channel. The short form doubles each digit:
    // #F80 gives 15 * 16 + 15 = 255, then 136, then 0.
    std::array<int, 4> ch{255, 255, 255, 255};
    bool shortForm = h.size() <= 4;
    size_t n = shortForm ? h.size() : h.size() / 2;
    for (size_t k = 0; k < n; ++k) {
      int hi = HexDigit(h[shortForm ? k : 2 * k]);
      int lo = shortForm ? hi : HexDigit(h[2 * k + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      ch[k] = hi * 16 + lo;
    }
    return Color(ch[0] / 255.f, ch[1] / 255.f, ch[2] / 255.f, ch[3] / 255.f);
  }
  for (auto& [name, rgba] : kNamed)
    if (EqualsNoCase(v, name)) return Color::Hex(rgba);
  return std::nullopt;
}

// Slots below the returned count are overwritten; those above it may still hold runs of an earlier
// call, so callers must stop at the count.
size_t ParseRichTextInto(std::string_view text, std::vector<RichTextRun>& runs) {
  size_t count = 0;
  // Nesting is shallow; the stack keeps its room between calls.
  thread_local std::vector<Color> stack;
  stack.clear();
  auto onText = [&](std::string_view s) {
    std::optional<Color> c;
    if (!stack.empty()) c = stack.back();
    // Neighbouring stretches of equal colour join, so a dropped style tag in the middle of a word
    // does not split its run. The count check keeps leftovers of an earlier call out of the
    // comparison.
    if (count > 0 && runs[count - 1].color == c) {
      runs[count - 1].text += s;
      return;
    }
    if (count == runs.size()) runs.emplace_back();
    RichTextRun& run = runs[count++];
    run.text.assign(s.data(), s.size());
    run.color = c;
  };
  auto onTag = [&](const Tag& t) {
    if (t.kind == TagKind::OpenColor)
      stack.push_back(t.color);
    else if (t.kind == TagKind::CloseColor && !stack.empty())
      stack.pop_back();
  };
  Scan(text, onText, onTag);
  return count;
}

std::vector<RichTextRun> ParseRichText(std::string_view text) {
  std::vector<RichTextRun> runs;
  runs.resize(ParseRichTextInto(text, runs));
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  Scan(
      text, [&](std::string_view s) { out += s; }, [](const Tag&) {});
  return out;
}

}  // namespace platform
