// The language a run starts in: --lang, the saved choice, the system's locales at the first
// start; what is saved, and what a bad code or a vanished catalogue does.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/LanguageChoice.h"
#include "base/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/i18n/Localization.h"
#include "platform/i18n/Tr.h"
#include "platform/store/SqliteStore.h"
#include "support/Process.h"

namespace {

using testsupport::TempDir;

// Puts the program's name in front, as a real argv has it. The pointers are taken only after the
// insert, which may move the strings, and they stay good for the call because args is this
// function's own copy. The result holds the options, or an int when the command line yields none.
std::variant<game::AppOptions, int> Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "orefall");
  std::vector<const char*> argv;
  for (auto& a : args) argv.push_back(a.c_str());
  return game::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Neither case nor the choice of '-' or '_' matters, but the options get the catalogue's own
// spelling: "pt-br" becomes "pt_BR".
TEST(LanguageStartTest, LangTakesEveryShippedCodeInItsCommonSpellings) {
  const std::pair<const char*, const char*> cases[] = {
      {"en", "en"}, {"de", "de"}, {"TR", "tr"}, {"pt_BR", "pt_BR"}, {"pt-br", "pt_BR"}, {"pl", "pl"},
  };
  for (auto [given, code] : cases) {
    auto r = Parse({"--headless", "--seconds", "1", "--lang", given});
    ASSERT_TRUE(std::holds_alternative<game::AppOptions>(r)) << given;
    EXPECT_EQ(std::get<game::AppOptions>(r).lang, code) << given;
  }
}

// The flag is matched strictly: "pt" does not stand for pt_BR, nor does "de_AT" fall back to de,
// and an empty code given on purpose is refused too. The run ends before a save is created.
TEST(LanguageStartTest, AnUnknownCodeIsOneLineOnStderrAndExitTwo) {
  for (const char* bad : {"xx", "pt", "de_AT", "", "../de"}) {
    TempDir dir;
    auto r = testsupport::RunProcess(OREFALL_EXE, {"--headless", "--seconds", "1", "--data", dir.path(), "--lang", bad});
    EXPECT_EQ(r.exitCode, 2) << bad;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("--lang"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("pt_BR"), std::string::npos) << "the line names the choices: " << r.err;
    EXPECT_TRUE(r.out.empty()) << "nothing ran";
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path()) / "save.db"));
  }
}

// An empty option means no flag and an empty saved code means nothing saved yet. System locales
// are matched more loosely than the flag: of "ja", "pt-PT", "de" the first is skipped and the
// second already yields pt_BR, so "de" is not reached.
TEST(LanguageStartTest, ChoosesFromTheFlagTheSaveAndTheSystemInThatOrder) {
  const std::vector<std::string> shipped{"en", "de", "pl", "pt_BR", "tr"};
  struct Case {
    const char* name;
    const char* option;
    const char* saved;
    std::vector<std::string> preferred;
    const char* code;
    bool save;
  };
  // Only a first start with locales to go by asks for a save. With none, English is used but not
  // recorded, so a later start that does have locales can still choose.
  const Case cases[] = {
      {"the flag wins and is not saved", "tr", "de", {"pl"}, "tr", false},
      {"the saved choice next", "", "de", {"pl"}, "de", false},
      {"a saved choice that no longer ships shows English and stays saved", "", "xx", {"pl"}, "en", false},
      {"first start: the system's first shipped language, saved", "", "", {"ja", "pt-PT", "de"}, "pt_BR", true},
      {"first start, nothing matches: English, saved", "", "", {"ja"}, "en", true},
      {"first start with no locales (headless): English, not saved", "", "", {}, "en", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::LanguageChoice got = game::ChooseStartLanguage(c.option, c.saved, c.preferred, shipped);
    EXPECT_EQ(got.code, c.code);
    EXPECT_EQ(got.save, c.save);
  }
}

/// A headless start on a save that holds `saved` (nothing when empty), with `--lang`.
struct Start {
  Start(const std::string& saved, const std::string& lang) {
    // Written before the app exists, so that the game finds the choice in its save when it starts.
    if (!saved.empty()) platform::SqliteStore::Open(std::filesystem::path(dir.path()) / "save.db")->SetString(game::keys::Language.name, saved);
    game::AppOptions o;
    o.headless = true;
    o.seconds = 1;
    o.dataDir = dir.path();
    o.seed = 1;
    o.lang = lang;
    // Set up before the app is built, so warnings from its construction count as well as those
    // from Start.
    platform::LogCapture log;
    app = std::make_unique<game::GameApp>(o);
    started = app->Start();
    warnings = log.CountLevel(spdlog::level::warn);
  }
  // The localization is shared by the whole process, so it is cleared for the next case, which
  // would otherwise begin with this one's language. The app goes first, so nothing of the game is
  // left running when the texts are dropped.
  ~Start() {
    app->Quit();
    app.reset();
    platform::Localization::Get().Clear();
  }
  // The fallback tells a key that was never written from one saved as an empty string.
  std::string Saved() { return app->store()->GetString(game::keys::Language.name, "<none>"); }
  TempDir dir;
  std::unique_ptr<game::GameApp> app;
  bool started = false;
  int warnings = 0;
};

// Each case is a whole start on a folder of its own. The language shown and the language saved are
// checked apart, because --lang changes the first and must leave the second alone: with "pl"
// saved, "--lang tr" plays in Turkish and "pl" is still there afterwards.
TEST(LanguageStartTest, TheGameStartsInTheChosenLanguageAndSavesOnlyAFirstChoice) {
  struct Case {
    const char* name;
    const char* saved;
    const char* lang;
    const char* language;
    const char* savedAfter;
    int warnings;
  };
  const Case cases[] = {
      {"fresh headless run: English, nothing saved", "", "", "en", "<none>", 0},
      {"--lang for this run only", "", "de", "de", "<none>", 0},
      {"--lang over a saved choice", "pl", "tr", "tr", "pl", 0},
      {"the saved choice", "pt_BR", "", "pt_BR", "pt_BR", 0},
      {"a saved language the game no longer ships: English, one warning, kept", "xx", "", "en", "xx", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start s(c.saved, c.lang);
    ASSERT_TRUE(s.started);
    EXPECT_EQ(platform::Localization::Get().language(), c.language);
    EXPECT_EQ(s.Saved(), c.savedAfter);
    EXPECT_EQ(s.warnings, c.warnings);
  }
  // The catalogues are the shipped ones: a German run looks German texts up.
  Start german("", "de");
  // One lookup with a context and one without. The second answer differs from its English source,
  // so it can only have come from the German catalogue.
  EXPECT_EQ(platform::TrC("back to the mine", "Mine"), "Mine");
  EXPECT_EQ(platform::Tr("Storage full!"), "Lager voll!");
}

}  // namespace
