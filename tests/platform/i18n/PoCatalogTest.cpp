// Reading gettext catalogues: what gettext itself reads the same way, and files that must be
// refused with the line that is wrong.

#include <gtest/gtest.h>

#include <string>

#include "platform/i18n/PoCatalog.h"

namespace platform {
namespace {

// Feeds catalogue text held in string literals to PoCatalog::Parse and checks both outcomes.
// Accepted text is queried through Find and FindPlural, with the language, plural rule and size
// compared as well. Refused text runs through a table of broken catalogues, each paired with the
// line its error message must start with. The header constant supplies three plural forms to the
// tests that need them.
const char* kHeader =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Language: pl\\n\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\\n\"\n"
    "\n";

std::string WithHeader(const std::string& body) { return std::string(kHeader) + body; }

TEST(PoCatalogTest, ReadsEntriesAsGettextDoes) {
  // The literals are unescaped twice, first by the C++ compiler and then by the catalogue parser.
  // A backslash, n pair in the file is therefore written with two backslashes here, and with one
  // in the expected strings below.
  std::string why;
  auto cat = PoCatalog::Parse(WithHeader("# translator's note\n"
                                         "#. a note from the code\n"
                                         "#: src/scenes/ShopBuilder.cpp:12\n"
                                         "msgid \"Collect\"\n"
                                         "msgstr \"Zbierz\"\n"
                                         "\n"
                                         "msgctxt \"shop\"\n"
                                         "msgid \"Zone\"\n"
                                         "msgstr \"Strefa\"\n"
                                         "msgid \"Zone\"\n"  // no blank line between entries
                                         "msgstr \"Obszar\"\n"
                                         "\n"
                                         "msgid \"\"\n"
                                         "\"Two \"\n"
                                         "\"lines\\n\\\"quoted\\\" \\\\ \\t\"\n"
                                         "msgstr \"Dwie \"\n"
                                         "\"linie\\n\\\"cytat\\\" \\\\ \\t\"\n"
                                         "\n"
                                         "msgid \"{0} pick\"\n"
                                         "msgid_plural \"{0} picks\"\n"
                                         "msgstr[0] \"{0} kilof\"\n"
                                         "msgstr[1] \"{0} kilofy\"\n"
                                         "msgstr[2] \"{0} kilofów\"\n"
                                         "\n"
                                         "#, fuzzy\n"
                                         "msgid \"Spin\"\n"
                                         "msgstr \"Kręć\"\n"
                                         "\n"
                                         "msgid \"Close\"\n"
                                         "msgstr \"\"\n"
                                         "\n"
                                         "#~ msgid \"Old\"\n"
                                         "#~ msgstr \"Stare\"\n"),
                              "pl.po", &why);
  ASSERT_TRUE(cat) << why;
  EXPECT_EQ(cat->language(), "pl");
  EXPECT_EQ(cat->plural().count(), 3);
  // Find returns null for an entry the catalogue lacks. Turning that into a visible marker lets
  // the checks compare plain strings and print something readable on failure, without
  // dereferencing null.
  auto find = [&](const char* ctx, const char* id) {
    const std::string* s = cat->Find(ctx, id);
    return s ? *s : std::string("<none>");
  };
  EXPECT_EQ(find("", "Collect"), "Zbierz");
  EXPECT_EQ(find("shop", "Zone"), "Strefa") << "the context tells two uses of one word apart";
  EXPECT_EQ(find("", "Zone"), "Obszar");
  EXPECT_EQ(find("other", "Zone"), "<none>");
  EXPECT_EQ(find("", "Two lines\n\"quoted\" \\ \t"), "Dwie linie\n\"cytat\" \\ \t");
  EXPECT_EQ(find("", "Spin"), "<none>") << "fuzzy entries are not used";
  EXPECT_EQ(find("", "Close"), "<none>") << "untranslated entries show the English";
  EXPECT_EQ(find("", "Old"), "<none>") << "obsolete entries are comments";
  // The five are Collect, Zone in the shop context, Zone without a context, the two-line text and
  // the pick entry, whose three plural forms count once. The header, fuzzy, untranslated and
  // obsolete entries add nothing.
  EXPECT_EQ(cat->size(), 5u);
  // One count for each Polish form: 1 takes form 0; 3 takes form 1, since 3%10 lies in 2..4 and
  // 3%100 is below 10; 5 falls through to form 2.
  for (auto [n, form] : std::vector<std::pair<int, const char*>>{{1, "{0} kilof"}, {3, "{0} kilofy"}, {5, "{0} kilofów"}}) {
    const std::string* s = cat->FindPlural("", "{0} pick", n);
    ASSERT_TRUE(s) << n;
    EXPECT_EQ(*s, form) << n;
  }
}

TEST(PoCatalogTest, AcceptsWindowsLineEndsAByteOrderMarkAndNoHeader) {
  // The first three bytes are the UTF-8 byte order mark. A hex escape in C++ runs on for as long
  // as hex digits follow, and the m of msgid ends the last one.
  auto cat = PoCatalog::Parse("\xEF\xBB\xBFmsgid \"Sell\"\r\nmsgstr \"Verkaufen\"\r\n", "de.po");
  ASSERT_TRUE(cat);
  ASSERT_TRUE(cat->Find("", "Sell"));
  EXPECT_EQ(*cat->Find("", "Sell"), "Verkaufen");
  EXPECT_EQ(cat->plural().count(), 2) << "without a header, English's plural rule";
}

struct BrokenCase {
  const char* name;
  std::string text;
  /// The line the error names.
  int line;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class PoCatalogBrokenTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(PoCatalogBrokenTest, NamesTheFileAndLine) {
  const BrokenCase& c = GetParam();
  std::string why;
  EXPECT_FALSE(PoCatalog::Parse(c.text, "xx.po", &why));
  EXPECT_EQ(why.rfind("xx.po:" + std::to_string(c.line) + ": ", 0), 0u) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Files, PoCatalogBrokenTest,
    ::testing::Values(
        BrokenCase{"UnclosedString", "msgid \"a\nmsgstr \"b\"\n", 1},
        BrokenCase{"UnknownEscape", "msgid \"a\"\nmsgstr \"\\q\"\n", 2},
        BrokenCase{"TextAfterTheQuote", "msgid \"a\" b\nmsgstr \"b\"\n", 1},
        BrokenCase{"MsgstrWithoutMsgid", "msgstr \"b\"\n", 1},
        BrokenCase{"LastEntryWithoutMsgstr", "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\"\n", 4},
        BrokenCase{"StrayString", "\"a\"\n", 1},
        BrokenCase{"UnknownKeyword", "msgid \"a\"\nmsgtxt \"b\"\n", 2},
        BrokenCase{"Duplicate", "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n", 4},
        BrokenCase{"PluralWithoutIndexedForms", "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr \"b\"\n", 3},
        BrokenCase{"FormsOutOfOrder", "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[1] \"b\"\n", 3},
        BrokenCase{"FewerFormsThanTheHeaderSays",
                   WithHeader("msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"\nmsgstr[1] \"c\"\n"), 7},
        BrokenCase{"NotUtf8", "msgid \"a\"\nmsgstr \"\xC3\x28\"\n", 2},
        BrokenCase{"AnotherCharset",
                   "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n", 1},
        BrokenCase{"BadPluralFormula", "msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=(n;\\n\"\n", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
