/*
 * Turns the text of a .po file into a table from context and msgid to translated forms. Load reads
 * the file and passes it to Parse, which has ParseEntries work through the line grammar and then
 * checks what the entries mean: header, charset, duplicates and number of plural forms. Plural
 * entries are checked against the rule in force when they are met, so the header has to come
 * before them. An error gives up the whole catalogue, not one entry. Find and FindPlural read the
 * finished table and return pointers into it.
 */
#include "platform/i18n/PoCatalog.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/TextFile.h"

namespace platform {

namespace {

/// Where the first byte that is not UTF-8 sits; npos when all is well.
size_t FirstBadUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 110 means two bytes, 1110 three, 11110 four. A
    // continuation byte in the lead position matches none and gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return i;
    // Keeps the lead byte's payload bits; each following byte adds six more. C3 A4 gives 3, then 3
    // * 64 + 0x24 = 0xE4.
    uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c >> 6) != 2) return i;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode's end.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return i;
    i += len;
  }
  return std::string_view::npos;
}

/// Reads the quoted string at the start of `s` (C escapes), appending to `out`; false on a
/// string that is not closed, an unknown escape, or text after the closing quote.
bool ReadQuoted(std::string_view s, std::string& out, std::string& why) {
  // On failure `out` may already hold part of the string; ParseEntries then drops everything it
  // has read.
  s = textfile::Trim(s);
  if (s.size() < 2 || s.front() != '"') {
    why = "expected a quoted string";
    return false;
  }
  size_t i = 1;
  for (;;) {
    if (i >= s.size()) {
      why = "a string without its closing quote";
      return false;
    }
    char c = s[i++];
    if (c == '"') break;
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash as the last character has nothing to escape, so the end is tested again before
    // reading on.
    if (i >= s.size()) {
      why = "a string without its closing quote";
      return false;
    }
    char e = s[i++];
    switch (e) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'v': out += '\v'; break;
      case '"': case '\\': case '\'': case '?': out += e; break;
      default:
        if (e >= '0' && e <= '7') {
          int v = e - '0';
          // Takes at most three octal digits in all: "\101" is 64 + 0 + 1 = 65, an 'A'. Zero is
          // refused, and so is "\400", which would be 256 and not fit a byte.
          for (int k = 0; k < 2 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k) v = v * 8 + (s[i++] - '0');
          if (v == 0 || v > 255) {
            why = "an octal escape out of range";
            return false;
          }
          out += static_cast<char>(v);
        } else {
          why = fmt::format("an unknown escape '\\{}'", e);
          return false;
        }
    }
  }
  // A '#' after the closing quote is accepted and the rest of the line ignored; other text is an
  // error.
  std::string_view rest = textfile::Trim(s.substr(i));
  if (!rest.empty() && rest.front() != '#') {
    why = "text after the closing quote";
    return false;
  }
  return true;
}

/// The value of one header field ("Language: de\n"), trimmed; empty when absent.
std::string HeaderField(std::string_view header, std::string_view key) {
  size_t at = 0;
  while (at < header.size()) {
    size_t end = header.find('\n', at);
    std::string_view line = header.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    // The colon must follow the key directly, so "Language" does not pick up the "Language-Team"
    // line. Letter case counts.
    if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == ':')
      return std::string(textfile::Trim(line.substr(key.size() + 1)));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return {};
}

}  // namespace

// Goes line by line with a small state: `part` is the keyword read last and decides which may
// follow, `target` is the string a bare quoted line extends. An entry is closed by a blank line or
// comment after its msgstr, by the next entry's first keyword, or by the end of the text.
std::optional<std::vector<PoCatalog::Entry>> PoCatalog::ParseEntries(std::string_view text, std::string_view name,
                                                                     std::string* error) {
  std::vector<Entry> entries;
  int lineNo = 0;
  auto fail = [&](const std::string& why) -> std::optional<std::vector<Entry>> {
    // Reports whatever lineNo holds at the call, so the two failures that do not concern the
    // current line set it first.
    if (error) *error = fmt::format("{}:{}: {}", name, lineNo, why);
    return std::nullopt;
  };
  // A byte order mark left in place would stick to the first line and hide its '#' or keyword.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (size_t bad = FirstBadUtf8(text); bad != std::string_view::npos) {
    lineNo = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(bad), '\n'));
    return fail("a byte that is not UTF-8");
  }

  // Where the next continuation line goes; null between entries.
  enum class Part { None, Context, Id, IdPlural, Str };
  Part part = Part::None;
  std::string* target = nullptr;
  Entry cur;
  // The fuzzy comment stands above its entry, so the flag waits here until begin() hands it over.
  bool open = false, pendingFuzzy = false;
  auto finish = [&]() {
    if (open) entries.push_back(std::move(cur));
    // After the move cur's contents are unspecified, so a fresh entry replaces it. `target`
    // pointed into the old contents and is reset too.
    cur = Entry{};
    open = false;
    part = Part::None;
    target = nullptr;
  };
  auto begin = [&]() {
    finish();
    open = true;
    cur.line = lineNo;
    cur.fuzzy = pendingFuzzy;
    pendingFuzzy = false;
  };

  size_t at = 0;
  // The '<=' lets an empty last line, or an empty text, through once; the size() + 1 set below
  // then ends the loop.
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    std::string_view raw = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? text.size() + 1 : end + 1;
    ++lineNo;
    std::string_view line = textfile::Trim(raw);
    std::string why;
    if (line.empty()) {
      // Only a started msgstr makes the entry complete; a blank line between msgid and msgstr is
      // passed over.
      if (part == Part::Str) finish();
      continue;
    }
    if (line[0] == '#') {
      if (line.size() > 1 && line[1] == '~') continue;  // an obsolete entry
      if (part == Part::Str) finish();
      if (line.size() > 1 && line[1] == ',' && line.find("fuzzy") != std::string_view::npos) pendingFuzzy = true;
      continue;
    }
    if (line[0] == '"') {
      if (!target) return fail("a string that belongs to no keyword");
      if (!ReadQuoted(line, *target, why)) return fail(why);
      continue;
    }
    // The quote is among the stop characters so that msgid"x" splits without a space. A keyword
    // standing alone leaves `rest` empty, and ReadQuoted reports the missing string.
    size_t sp = line.find_first_of(" \t\"");
    std::string_view keyword = line.substr(0, sp);
    std::string_view rest = sp == std::string_view::npos ? std::string_view() : line.substr(sp);
    if (keyword == "msgctxt") {
      if (part == Part::Context || part == Part::Id || part == Part::IdPlural) return fail("msgctxt inside an entry");
      begin();
      part = Part::Context;
      target = &cur.context;
    } else if (keyword == "msgid") {
      if (part == Part::Id || part == Part::IdPlural) return fail("msgid twice in one entry");
      // After msgctxt the entry is already open, and starting another would lose its context.
      // Otherwise begin() also closes a previous entry that no blank line ended.
      if (part != Part::Context) begin();
      part = Part::Id;
      target = &cur.msgid;
    } else if (keyword == "msgid_plural") {
      if (part != Part::Id) return fail("msgid_plural without its msgid");
      part = Part::IdPlural;
      target = &cur.msgidPlural;
    } else if (keyword == "msgstr" || keyword.substr(0, 7) == "msgstr[") {
      if (part != Part::Id && part != Part::IdPlural && part != Part::Str) return fail("msgstr without its msgid");
      bool indexed = keyword != "msgstr";
      // The first msgstr is recognised by the part just read; by msgstr[1] the part is Str, and
      // the stored plural text has to tell.
      bool plural = !cur.msgidPlural.empty() || part == Part::IdPlural;
      if (indexed != plural)
        return fail(plural ? "a plural entry needs msgstr[0], msgstr[1], ..." : "msgstr[N] in an entry without msgid_plural");
      if (!indexed && part == Part::Str) return fail("msgstr twice in one entry");
      if (indexed) {
        std::string_view idx = keyword.substr(7);
        // The index must be exactly the number of forms held, which rules out gaps, repeats and a
        // wrong order: after two forms only "2]" passes, not "3]" or "02]".
        if (idx.size() < 2 || idx.back() != ']' || idx != fmt::format("{}]", cur.msgstr.size()))
          return fail(fmt::format("expected msgstr[{}]", cur.msgstr.size()));
        if (cur.msgstr.size() >= 6) return fail("more plural forms than a language has");
      }
      cur.msgstr.emplace_back();
      part = Part::Str;
      // Taken after emplace_back, which may move the earlier strings and leave an older pointer
      // dangling.
      target = &cur.msgstr.back();
    } else {
      return fail(fmt::format("unknown keyword '{}'", keyword));
    }
    if (!ReadQuoted(rest, *target, why)) return fail(why);
  }
  if (open && part != Part::Str) {
    // Points the message at the line where the unfinished entry began rather than at the end of
    // the file.
    lineNo = cur.line;
    return fail("the last entry has no msgstr");
  }
  finish();
  return entries;
}

std::optional<PoCatalog> PoCatalog::Parse(std::string_view text, std::string_view name, std::string* error) {
  auto entries = ParseEntries(text, name, error);
  if (!entries) return std::nullopt;
  auto fail = [&](int line, const std::string& why) -> std::optional<PoCatalog> {
    if (error) *error = fmt::format("{}:{}: {}", name, line, why);
    return std::nullopt;
  };
  PoCatalog cat;
  bool haveHeader = false;
  for (Entry& e : *entries) {
    // An entry with neither msgid nor context is the header. An empty msgid with a context is an
    // error further down.
    if (e.msgid.empty() && e.context.empty()) {
      if (haveHeader) return fail(e.line, "a second header entry");
      haveHeader = true;
      // One arm is a temporary, so the result is a copy of the header text, which the reference
      // keeps alive for this block.
      const std::string& header = e.msgstr.empty() ? std::string() : e.msgstr[0];
      std::string type = HeaderField(header, "Content-Type");
      size_t cs = type.find("charset=");
      if (cs != std::string::npos) {
        std::string charset = type.substr(cs + 8);
        for (char& c : charset) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // "CHARSET" is the placeholder in gettext's templates and is let through. A header that
        // names no charset passes too, as ParseEntries has already checked the bytes.
        if (charset != "utf-8" && charset != "charset") return fail(e.line, "the charset is " + charset + ", not UTF-8");
      }
      cat.language_ = HeaderField(header, "Language");
      std::string forms = HeaderField(header, "Plural-Forms");
      // Without this field the catalogue keeps the default rule, English's two forms.
      if (!forms.empty()) {
        std::string why;
        auto rule = PluralRule::Parse(forms, &why);
        if (!rule) return fail(e.line, why);
        cat.plural_ = *rule;
      }
      continue;
    }
    if (e.msgid.empty()) return fail(e.line, "an empty msgid");
    auto& inContext = cat.entries_[e.context];
    if (inContext.find(e.msgid) != inContext.end()) return fail(e.line, "a duplicate of an earlier entry");
    // This holds for untranslated entries too: if the header says 3, an entry with only msgstr[0]
    // and msgstr[1] stops the load, even when both are empty.
    if (!e.msgidPlural.empty() && static_cast<int>(e.msgstr.size()) != cat.plural_.count())
      return fail(e.line, fmt::format("{} plural forms where the header says {}", e.msgstr.size(), cat.plural_.count()));
    bool translated = !e.msgstr.empty();
    // One empty form makes the whole entry untranslated, so a text does not switch to English for
    // some counts only.
    for (const std::string& s : e.msgstr) translated = translated && !s.empty();
    // Kept as a marker (no forms) so a duplicate is still found; lookups treat it as missing.
    if (!translated || e.fuzzy) e.msgstr.clear();
    if (!e.msgstr.empty()) ++cat.size_;
    // The strings are moved out here, so the checks and the count above must come first.
    inContext.emplace(std::move(e.msgid), std::move(e.msgstr));
  }
  return cat;
}

std::optional<PoCatalog> PoCatalog::Load(const std::filesystem::path& path, std::string* error) {
  auto text = textfile::ReadWholeFile(path);
  if (!text) {
    if (error) *error = path.string() + ": cannot be read";
    return std::nullopt;
  }
  return Parse(*text, path.string(), error);
}

// For a plural entry this gives its first form. An entry without forms is a marker left by Parse
// and counts as not found.
const std::string* PoCatalog::Find(std::string_view context, std::string_view msgid) const {
  auto c = entries_.find(context);
  if (c == entries_.end()) return nullptr;
  auto e = c->second.find(msgid);
  if (e == c->second.end() || e->second.empty()) return nullptr;
  return &e->second[0];
}

const std::string* PoCatalog::FindPlural(std::string_view context, std::string_view msgid, uint64_t n) const {
  auto c = entries_.find(context);
  if (c == entries_.end()) return nullptr;
  auto e = c->second.find(msgid);
  if (e == c->second.end() || e->second.empty()) return nullptr;
  size_t i = static_cast<size_t>(plural_.Index(n));
  // An entry without msgid_plural holds a single string, so a larger index falls back to it: index
  // 2 with one form gives that form.
  return i < e->second.size() ? &e->second[i] : &e->second.back();
}

}  // namespace platform
