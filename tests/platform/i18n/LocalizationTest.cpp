// The current language: choosing it from the system's locales, switching it, looking texts up
// with placeholders and plurals, and labels that relabel themselves after a switch.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/i18n/Localization.h"
#include "platform/i18n/Tr.h"
#include "platform/ui/Text.h"
#include "support/UiFixture.h"

namespace platform {
namespace {

// Builds a catalogue from entries alone by putting a header in front, the entry with the empty
// msgid that holds the plural rule. The default rule has two forms, the first for exactly 1. If
// parsing fails, the test is marked as failed and gets an empty catalogue.
PoCatalog Catalog(const std::string& body, const char* forms = "nplurals=2; plural=(n != 1);") {
  std::string text = std::string("msgid \"\"\nmsgstr \"Plural-Forms: ") + forms + "\\n\"\n\n" + body;
  std::string why;
  auto cat = PoCatalog::Parse(text, "test.po", &why);
  EXPECT_TRUE(cat) << why;
  return cat ? *cat : PoCatalog();
}

/// German and Turkish loaded, English current; everything undone afterwards.
class LocalizationTest : public ::testing::Test {
 protected:
  LocalizationTest() {
    // Localization::Get() is shared by all tests in the process, so whatever an earlier one loaded
    // must go first.
    l.Clear();
    l.Add("de", Catalog("msgid \"Sell\"\nmsgstr \"Verkaufen\"\n\n"
                        "msgctxt \"sell area\"\nmsgid \"Sell\"\nmsgstr \"Verkauf\"\n\n"
                        "msgid \"{0} of {1}\"\nmsgstr \"{1}: {0}\"\n\n"
                        "msgid \"Broken {0}\"\nmsgstr \"Kaputt {0\"\n\n"
                        "msgid \"{0} pick\"\nmsgid_plural \"{0} picks\"\nmsgstr[0] \"{0} Hacke\"\n"
                        "msgstr[1] \"{0} Hacken\"\n"));
    // Turkish has a single plural form here and translates only "Sell", which leaves the other
    // texts to fall back to English.
    l.Add("tr", Catalog("msgid \"Sell\"\nmsgstr \"Sat\"\n", "nplurals=1; plural=0;"));
  }
  ~LocalizationTest() override { l.Clear(); }
  Localization& l = Localization::Get();
};

TEST_F(LocalizationTest, LooksUpTheCurrentLanguageWithEnglishBehind) {
  EXPECT_EQ(Tr("Sell"), "Sell");
  ASSERT_TRUE(l.SetLanguage("de"));
  EXPECT_EQ(Tr("Sell"), "Verkaufen");
  // The same English word with a context is a separate entry, so it can have its own translation.
  EXPECT_EQ(TrC("sell area", "Sell"), "Verkauf");
  EXPECT_EQ(Tr("Not in the catalogue"), "Not in the catalogue");
  EXPECT_EQ(TrFormat("{0} of {1}", 3, "30"), "30: 3") << "a translation may move the placeholders";
  EXPECT_EQ(TrFormat("Not in the catalogue {0}", "x"), "Not in the catalogue x");
  // The count is given twice: once to choose the form and once to fill {0}.
  EXPECT_EQ(TrPlural("{0} pick", "{0} picks", 1, 1), "1 Hacke");
  EXPECT_EQ(TrPlural("{0} pick", "{0} picks", 4, 4), "4 Hacken");
  ASSERT_TRUE(l.SetLanguage("tr"));
  // The fallback has to use the English rule too. The Turkish rule picks form 0 for every count
  // and would give "4 pick".
  EXPECT_EQ(TrPlural("{0} pick", "{0} picks", 4, 4), "4 picks") << "untranslated: English's form";
  ASSERT_TRUE(l.SetLanguage("en"));
  EXPECT_EQ(TrPlural("{0} pick", "{0} picks", 1, 1), "1 pick");
  EXPECT_EQ(TrPlural("{0} pick", "{0} picks", 0, 0), "0 picks");
}

TEST_F(LocalizationTest, ABrokenTranslationShowsTheEnglishWithOneWarning) {
  ASSERT_TRUE(l.SetLanguage("de"));
  LogCapture log;
  // The German text lacks its closing brace, so it cannot be formatted and the English wording is
  // filled in instead.
  EXPECT_EQ(TrFormat("Broken {0}", 7), "Broken 7");
  EXPECT_EQ(TrFormat("Broken {0}", 8), "Broken 8");
  // Two failed calls leave one line in the log, so a label drawn every frame does not flood it.
  EXPECT_EQ(log.Count("Kaputt {0"), 1);
  // Braces in a text without arguments are text.
  EXPECT_EQ(Tr("{0} of {1}"), "{1}: {0}");
}

// The game's texts set no width of their own; a translation asking for a huge one would fill
// that many characters at every drawing of the text ({0:999999999}: a gigabyte, then bad_alloc).
TEST_F(LocalizationTest, ATranslationAskingForAHugeWidthShowsTheEnglish) {
  struct Case {
    // The English text handed to TrFormat; its French wording comes from the catalogue below.
    const char* translation;
    const char* shown;
  };
  // The first two ask for widths of 1000000 and 100000 and are refused. The third asks for 4,
  // which is accepted and pads 7 with three spaces.
  l.Add("fr", Catalog("msgid \"Wide {0}\"\nmsgstr \"Large {0:1000000}\"\n\n"
                      "msgid \"Padded {0}\"\nmsgstr \"Rempli {0:*>100000}\"\n\n"
                      "msgid \"Narrow {0}\"\nmsgstr \"Etroit {0:>4}\"\n"));
  ASSERT_TRUE(l.SetLanguage("fr"));
  LogCapture log;
  for (const Case& c :
       {Case{"Wide {0}", "Wide 7"}, Case{"Padded {0}", "Padded 7"}, Case{"Narrow {0}", "Etroit    7"}}) {
    SCOPED_TRACE(c.translation);
    const std::string shown = TrFormat(c.translation, 7);
    // A padded failure is shown by its start and size, not a megabyte of it.
    const std::string brief =
        shown.size() < 80 ? shown : shown.substr(0, 20) + "... (" + std::to_string(shown.size()) + " bytes)";
    EXPECT_EQ(brief, c.shown);
  }
  // One warning for each refused translation and none for the narrow one.
  EXPECT_EQ(log.Count("broken placeholders"), 2);
}

TEST_F(LocalizationTest, SwitchesOnlyToLoadedLanguagesAndCyclesThroughThem) {
  // English is listed first although no catalogue was added for it.
  EXPECT_EQ(l.Languages(), (std::vector<std::string>{"en", "de", "tr"}));
  int calls = 0;
  std::string seen;
  uint64_t id = l.changed.Add([&](const std::string& code) {
    ++calls;
    seen = code;
  });
  uint64_t v = l.version();
  // Refused switches must leave language, version and listeners untouched.
  EXPECT_FALSE(l.SetLanguage("fr"));
  EXPECT_FALSE(l.SetLanguage(""));
  EXPECT_EQ(l.language(), "en");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(l.version(), v);
  EXPECT_TRUE(l.SetLanguage("en")) << "the current one: no change";
  EXPECT_EQ(calls, 0);
  std::vector<std::string> order;
  // Four switches among three languages go once round, through English, and on to German again.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(l.SetLanguage(l.NextLanguage()));
    order.push_back(l.language());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"de", "tr", "en", "de"}));
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(seen, "de");
  EXPECT_GT(l.version(), v);
  // The listener refers to local variables, while the Localization object outlives this test, so
  // it has to be removed before they go.
  l.changed.Remove(id);
}

TEST_F(LocalizationTest, ABrokenCatalogueInTheFolderIsOneLogLineAndTheOthersLoad) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("orefall-lang-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const char* name, const char* text) { std::ofstream(dir / name) << text; };
  write("fr.po", "msgid \"Sell\"\nmsgstr \"Vendre\"\n");
  // The closing quote of the msgstr is missing, which makes the whole catalogue unreadable.
  write("it.po", "msgid \"Sell\"\nmsgstr \"Vendi\n");
  write("notes.txt", "not a catalogue");
  l.Clear();
  LogCapture log;
  l.LoadFolder(dir);
  // A missing folder also costs one log line, and the languages loaded before it stay.
  l.LoadFolder(dir / "missing");
  EXPECT_EQ(l.Languages(), (std::vector<std::string>{"en", "fr"}));
  EXPECT_EQ(log.Count("it.po"), 1);
  EXPECT_EQ(log.Count("missing"), 1);
  EXPECT_FALSE(l.SetLanguage("it"));
  EXPECT_EQ(Tr("Sell"), "Sell");
  std::filesystem::remove_all(dir);
}

struct MatchCase {
  // Becomes part of the test's name, so gtest requires it to be unique and free of spaces and
  // punctuation.
  const char* name;
  std::vector<std::string> preferred;
  const char* expected;
};

// gtest finds this by argument-dependent lookup and prints the case's name in place of its raw
// bytes.
void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class MatchLanguageTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchLanguageTest, ChoosesTheBestShippedLanguage) {
  const std::vector<std::string> shipped{"en", "de", "es", "fr", "it", "pl", "pt_BR", "tr"};
  EXPECT_EQ(MatchLanguage(GetParam().preferred, shipped), GetParam().expected);
}

// Preferences are tried in order: {"ja", "it", "de"} gives "it", as Japanese is not in the list.
// "en-GB" ahead of "de" counts as a match for English, not as a miss. When nothing matches, or
// nothing is preferred, the answer is English.
INSTANTIATE_TEST_SUITE_P(
    Locales, MatchLanguageTest,
    ::testing::Values(MatchCase{"PlainLanguage", {"de"}, "de"}, MatchCase{"AnyRegionOfIt", {"de-AT"}, "de"},
                      MatchCase{"PosixForm", {"tr_TR.UTF-8"}, "tr"}, MatchCase{"ModifierDropped", {"fr_FR@euro"}, "fr"},
                      MatchCase{"ExactRegion", {"pt-BR"}, "pt_BR"},
                      MatchCase{"OtherPortugueseGetsBrazilian", {"pt_PT"}, "pt_BR"},
                      MatchCase{"CaseDoesNotMatter", {"PL-pl"}, "pl"},
                      MatchCase{"ScriptSubtagSkipped", {"es-Latn-MX"}, "es"},
                      MatchCase{"FirstPreferenceThatShipsWins", {"ja", "it", "de"}, "it"},
                      MatchCase{"EnglishVariant", {"en-GB", "de"}, "en"},
                      MatchCase{"NothingShipsEnglish", {"ja", "ko"}, "en"}, MatchCase{"CLocale", {"C", "de"}, "de"},
                      MatchCase{"NoPreference", {}, "en"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanonicalLanguageTest, AcceptsTheCommonSpellingsOfAShippedCode) {
  const std::vector<std::string> shipped{"en", "de", "pt_BR"};
  EXPECT_EQ(CanonicalLanguage("de", shipped), "de");
  EXPECT_EQ(CanonicalLanguage("DE", shipped), "de");
  EXPECT_EQ(CanonicalLanguage("pt-br", shipped), "pt_BR");
  EXPECT_EQ(CanonicalLanguage("pt_BR", shipped), "pt_BR");
  // Stricter than MatchLanguage: case and the separator may vary, but a region is neither dropped
  // nor added. "de-AT" gives an empty string here, where MatchLanguage settles for "de".
  for (const char* no : {"", "pt", "de-AT", "xx", "de.UTF-8", "-", "en_"}) EXPECT_EQ(CanonicalLanguage(no, shipped), "") << no;
}

class MessageLabelTest : public UiFixture {
 protected:
  MessageLabelTest() {
    l.Clear();
    l.Add("de", Catalog("msgid \"Sell\"\nmsgstr \"Verkaufen\"\n\nmsgid \"Level {0}\"\nmsgstr \"Stufe {0}\"\n"));
  }
  ~MessageLabelTest() override { l.Clear(); }
  Localization& l = Localization::Get();
};

TEST_F(MessageLabelTest, ALabelWithAMessageRelabelsOnASwitchAndAPlainOneDoesNot) {
  Text* sell = AddElement("Sell", {0, 0}, {600, 100})->AddComponent<Text>();
  Text* level = AddElement("Level", {0, 200}, {600, 100})->AddComponent<Text>();
  Text* plain = AddElement("Name", {0, 400}, {600, 100})->AddComponent<Text>();
  sell->SetMessage("Sell");
  // The argument stays with the message, so the label can be formatted again in another language
  // without the caller's help.
  level->SetMessage(Message("Level {0}").Args(3));
  plain->SetText("Sell");
  pointer.Frames(1);
  EXPECT_EQ(sell->text(), "Sell");
  EXPECT_EQ(level->text(), "Level 3");

  ASSERT_TRUE(l.SetLanguage("de"));
  // No frame has run since the switch, so the labels must have their new text as soon as
  // SetLanguage returns.
  EXPECT_EQ(sell->text(), "Verkaufen");
  EXPECT_EQ(level->text(), "Stufe 3");
  EXPECT_EQ(plain->text(), "Sell") << "a text set as written is no message";
  // The layout follows the new wording, not a cached English one.
  const TextLayout& laidOut = sell->CurrentLayout();
  std::string drawn;
  // A layout may split its text into several segments, so they are joined before comparing.
  for (const TextSegment& s : laidOut.segments) drawn += s.text;
  EXPECT_EQ(drawn, "Verkaufen");

  // Plain text replaces the message, so the switch back to English below must leave this label
  // alone.
  level->SetText("Level 4");
  EXPECT_EQ(level->message(), nullptr);
  ASSERT_TRUE(l.SetLanguage("en"));
  EXPECT_EQ(sell->text(), "Sell");
  EXPECT_EQ(level->text(), "Level 4") << "SetText dropped the message";
}

}  // namespace
}  // namespace platform
