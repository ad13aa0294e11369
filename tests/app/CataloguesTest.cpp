// The shipped catalogues as a translator's tool would check them, and as the screen needs them:
// complete, faithful to the template's placeholders and markup, and drawn by the game's own
// font in every letter.

#include <gtest/gtest.h>

#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "app/LanguageChoice.h"
#include "platform/core/TextFile.h"
#include "platform/i18n/Localization.h"
#include "platform/i18n/PoCatalog.h"
#include "platform/render/Assets.h"
#include "platform/render/FontLibrary.h"

namespace {

namespace fs = std::filesystem;
using platform::PoCatalog;

const fs::path kLang = platform::Assets::Dir() / "lang";

// The languages the game ships, with the plural forms each needs.
const std::map<std::string, int> kShipped = {{"de", 2}, {"es", 2}, {"fr", 2}, {"it", 2},
                                             {"pl", 3}, {"pt_BR", 2}, {"tr", 2}};

// A read or parse failure is recorded against the running test but does not stop it: gtest's
// ASSERT macros return void, so they cannot be used in a function that returns a value. The caller
// then gets an empty list, and its comparison with the template or its size check has to cope with
// that.
std::vector<PoCatalog::Entry> Entries(const fs::path& path) {
  auto text = platform::textfile::ReadWholeFile(path);
  EXPECT_TRUE(text) << path;
  std::string why;
  auto entries = PoCatalog::ParseEntries(text ? *text : "", path.string(), &why);
  EXPECT_TRUE(entries) << why;
  return entries ? *entries : std::vector<PoCatalog::Entry>{};
}

/// What a translation must carry over from its msgid: "{0}"-style placeholders, markup tags
/// and line breaks, each with its count.
std::multiset<std::string> Tokens(const std::string& s) {
  // Matches numbered placeholders only: "{0}" counts, "{}" does not. A color tag is taken whole,
  // so its attributes must survive the translation too. "<color=red>{0}</color>\n" gives four
  // tokens.
  static const std::regex token(R"(\{\d+\}|</?color[^>]*>|\n)");
  std::multiset<std::string> out;
  // Counts matter but order does not, since a multiset sorts its contents: a translation may put
  // {1} before {0}, but may not drop or repeat either.
  for (auto it = std::sregex_iterator(s.begin(), s.end(), token); it != std::sregex_iterator(); ++it)
    out.insert(it->str());
  return out;
}

// The same msgid may appear under two contexts and must stay two texts. The separator is the one
// gettext uses between them; without it, "ab" + "c" and "a" + "bc" would be one key.
std::string Key(const PoCatalog::Entry& e) { return e.context + "\x04" + e.msgid; }

TEST(CataloguesTest, EveryLanguageTranslatesEveryTextOfTheTemplateFaithfully) {
  std::set<std::string> templateKeys;
  // The entry with an empty msgid is the PO header, not a text, so every loop over entries here
  // skips it.
  for (const auto& e : Entries(kLang / "orefall.pot"))
    if (!e.msgid.empty()) templateKeys.insert(Key(e));
  // Guards the comparison at the end: an empty or cut-off template would otherwise be matched by
  // equally short catalogues.
  ASSERT_GT(templateKeys.size(), 50u);

  std::set<std::string> found;
  // The iterator does not descend, so the catalogues under "privacy" stay out, and the exact
  // extension leaves out the .pot template. Comparing sets catches both a missing language and a
  // file nobody listed.
  for (const auto& entry : fs::directory_iterator(kLang))
    if (entry.path().extension() == ".po") found.insert(entry.path().stem().string());
  std::set<std::string> shipped;
  for (const auto& [code, forms] : kShipped) shipped.insert(code);
  EXPECT_EQ(found, shipped);

  for (const auto& [code, forms] : kShipped) {
    SCOPED_TRACE(code);
    const fs::path path = kLang / (code + ".po");
    std::string why;
    // Each file is read twice: Load gives the language and plural rule, Entries the raw list with
    // fuzzy marks and every plural form.
    auto cat = PoCatalog::Load(path, &why);
    ASSERT_TRUE(cat) << why;
    EXPECT_EQ(cat->language(), code) << "the header's Language names the file's language";
    EXPECT_EQ(cat->plural().count(), forms);
    std::set<std::string> keys;
    for (const auto& e : Entries(path)) {
      if (e.msgid.empty()) continue;
      keys.insert(Key(e));
      EXPECT_FALSE(e.fuzzy) << "fuzzy: " << e.msgid;
      // With no msgstr at all, the loop below would run zero times and check nothing.
      ASSERT_FALSE(e.msgstr.empty()) << e.msgid;
      for (const std::string& s : e.msgstr) {
        EXPECT_FALSE(s.empty()) << "untranslated: " << e.msgid;
        // Every plural form is held against the singular msgid, so a form that spells out "one"
        // instead of keeping {0} fails.
        EXPECT_EQ(Tokens(s), Tokens(e.msgid)) << "'" << e.msgid << "' -> '" << s << "'";
      }
    }
    EXPECT_EQ(keys, templateKeys) << "the catalogue and the template list the same texts";
  }
}

TEST(CataloguesTest, TheGameFontDrawsEveryLetterOfEveryCatalogue) {
  auto& fonts = platform::FontLibrary::Get();
  ASSERT_TRUE(fonts.HasFace(platform::FontFace::Primary)) << "the game font is not built";
  ASSERT_TRUE(fonts.HasFace(platform::FontFace::Extension)) << "Lilita One's latin-ext half is not built";
  ASSERT_TRUE(fonts.HasFace(platform::FontFace::Companion)) << "Paytone One's latin-ext half is not built";
  // DejaVu is not among them: a letter drawn in it would stand out of the word.
  TTF_Font* faces[] = {fonts.Font(platform::FontFace::Primary, 32), fonts.Font(platform::FontFace::Extension, 32),
                       fonts.Font(platform::FontFace::Companion, 32)};
  for (const auto& [code, forms] : kShipped) {
    // Gathers each character once, in code point order, so a language reports its gaps in a single
    // message instead of one per use.
    std::set<uint32_t> missing;
    for (const auto& e : Entries(kLang / (code + ".po"))) {
      if (e.msgid.empty()) continue;
      for (const std::string& s : e.msgstr) {
        for (size_t i = 0; i < s.size();) {
          auto b = static_cast<unsigned char>(s[i]);
          // Reads the UTF-8 length from the lead byte, keeps that byte's payload bits, then adds
          // six bits per following byte. For "ł", bytes C5 82: C5 >> 5 is 6, so the length is 2;
          // C5 & 1F is 5, and (5 << 6) | 2 gives U+0142.
          int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
          uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
          for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
          i += static_cast<size_t>(len);
          if (cp < 0x20) continue;                   // line breaks
          if (cp == 0xA0 || cp == 0x202F) continue;  // no-break spaces are laid out as spaces
          // One face with the glyph is enough; a font that failed to open is null and counts as
          // having none.
          bool drawn = std::any_of(std::begin(faces), std::end(faces),
                                   [cp](TTF_Font* f) { return f && TTF_GlyphIsProvided32(f, cp); });
          if (!drawn) missing.insert(cp);
          // A separate question from the one above: not whether some face has the glyph, but which
          // face the font library itself picks for it.
          EXPECT_NE(fonts.FaceFor(cp), platform::FontFace::Fallback) << code << ": U+" << std::hex << cp;
        }
      }
    }
    std::string list;
    for (uint32_t cp : missing) list += fmt::format(" U+{:04X}", cp);
    EXPECT_TRUE(missing.empty()) << code << " needs characters none of the game's faces has:" << list;
  }
}

TEST(CataloguesTest, EveryLanguageHasAPrivacyPageKeepingTheEnglishMarkup) {
  // HTML tags (<code>) and entities (&lt;) carry over, each with its count.
  static const std::regex markup(R"(<[^>]*>|&[#0-9A-Za-z]+;)");
  auto tags = [](const std::string& s) {
    std::multiset<std::string> out;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), markup); it != std::sregex_iterator(); ++it)
      out.insert(it->str());
    return out;
  };
  std::set<std::string> templateTexts;
  for (const auto& e : Entries(kLang / "privacy" / "privacy.pot"))
    if (!e.msgid.empty()) templateTexts.insert(e.msgid);
  // Makes sure the language check in the loop below has an entry to run on; if "en" left the
  // template and the catalogues alike, that check would silently vanish.
  ASSERT_TRUE(templateTexts.count("en")) << "the page's language is a text of its own";
  for (const auto& [code, forms] : kShipped) {
    SCOPED_TRACE(code);
    EXPECT_TRUE(fs::is_regular_file(platform::Assets::Dir() / "privacy" / code / "index.html"));
    std::set<std::string> texts;
    for (const auto& e : Entries(kLang / "privacy" / (code + ".po"))) {
      if (e.msgid.empty()) continue;
      texts.insert(e.msgid);
      // The page has no plural texts, so exactly one form is expected; stopping here also keeps
      // the index below valid.
      ASSERT_EQ(e.msgstr.size(), 1u) << e.msgid;
      const std::string& s = e.msgstr[0];
      EXPECT_FALSE(e.fuzzy || s.empty()) << "untranslated: " << e.msgid;
      EXPECT_EQ(tags(s), tags(e.msgid)) << "'" << e.msgid << "' -> '" << s << "'";
      if (e.msgid == "en") {
        // File names use an underscore, HTML language tags a hyphen: "pt_BR" must be translated as
        // "pt-BR".
        std::string html = code;
        std::replace(html.begin(), html.end(), '_', '-');
        EXPECT_EQ(s, html) << "the page's lang attribute names its language";
      }
    }
    EXPECT_EQ(texts, templateTexts) << "the catalogue and the template list the same texts";
  }
}

TEST(CataloguesTest, EveryShippedLanguageHasItsFlag) {
  platform::Assets assets;
  ASSERT_TRUE(assets.LoadSprites(platform::Assets::Dir() / "sprites"));
  const std::vector<std::string> shipped = game::ShippedLanguages(kLang);
  EXPECT_EQ(shipped.size(), kShipped.size() + 1) << "English and every catalogue";
  for (const std::string& code : shipped) {
    // The sprite name takes the code unchanged, so "pt_BR" needs "flag_pt_BR".
    const platform::Sprite* flag = assets.atlas().Find("flag_" + code);
    ASSERT_NE(flag, nullptr) << "flag_" << code;
  }
}

}  // namespace
