// Every shipped catalogue on the real scenes at the 9:16 reference size: each text a player can
// read comes from the template, and each label the catalogue translates fits its box as well as
// the English does, the texts the game shows later in play included.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <set>

#include "app/GameApp.h"
#include "base/SceneIds.h"
#include "boosts/RemoveAdsController.h"
#include "feedback/WorldText.h"
#include "minigame/MiniGameController.h"
#include "minigame/ResourceCollect.h"
#include "platform/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/TextFile.h"
#include "platform/i18n/PoCatalog.h"
#include "platform/render/Assets.h"
#include "platform/render/FontLibrary.h"
#include "platform/ui/Text.h"
#include "rewards/FortuneController.h"
#include "support/Process.h"
#include "support/TextFit.h"

namespace {

namespace fs = std::filesystem;
using platform::Message;

// Boxes no translation fits today. A new misfit still fails, and so does an entry here that
// every language has come to fit.
const std::set<std::string> kKnownTight = {};

// Labels whose text the game changes in play, with what it shows there: each is laid out in
// every language in the same box, as the scene's first texts are.
struct ShownLater {
  // LabelAt takes the first label whose path ends like this, so it must be long enough to tell
  // apart labels that share a name such as "Price/Label".
  const char* object;  // the end of its path
  std::vector<Message> texts;
};
// Both tests below read this list: one looks each message up in the template, the other lays it
// out in its label in every language. A text the game starts to show later in play needs an entry
// here, or only the label's first text is checked. The arguments fix the length that is measured:
// 23 * 3600 + 59 * 60 is a wait of 23 hours and 59 minutes. An argument may itself be a message,
// as the "{0} min" inside "Your pipes dug for {0}".
const std::vector<ShownLater>& ShownLaterTexts() {
  static const std::vector<ShownLater> list = {
      {"Shop/Buy Pick/Price/Label",
       {Message("Max items"), Message("No slots available"), Message("Buy item {0}").Args("1234567")}},
      {"Upgrade Pick/Price/Label", {Message("Max"), Message("Lvl {0} Required").Args(17)}},
      {"Shop/Capacity/Price/Label", {Message("Max")}},
      {"Shop/Speed/Price/Label", {Message("Max")}},
      {"Shop/Zone/Price/Label", {Message("Max")}},
      {"Ad Canvas/Advertisement/Title/Label", {Message("Advertisement\n(rewarded)")}},
      {"Ad Canvas/Advertisement/Close Ad/Label", {Message("Skip"), Message("Close")}},
      {"Mini Game Panel/Card/Description/Label", {Message(game::MiniGameController::kDescriptionUnlocked)}},
      {"MiniGame Canvas/Countdown/Label", {Message("GO")}},
      {"MiniGame Canvas/Finish Panel/Card/Title/Label", {Message("Level up!"), Message("Out of picks!")}},
      {"LevelProgressPanel/Level/Label", {Message("Level {0}").Args(88)}},
      {"LevelProgressPanel/WorldTitle/Label", {Message("World {0}").Args(2)}},
      {"MiniGame Canvas/Top Bar/Level/Label", {game::ResourceCollect::LevelText(12)}},
      {"MiniGame Canvas/Top Bar/Timer/Label", {Message("{0} sec").Args(40)}},
      {"Boost Column/Auto Tap/Caption/Label", {Message("{0}sec.").Args(300)}},
      {"Boost Column/Sell X2/Caption/Label", {Message("{0}sec.").Args(300)}},
      {"Auto Tap Timer/Seconds/Label", {Message("{0}sec.").Args(300)}},
      {"Sell X2 Timer/Seconds/Label", {Message("{0}sec.").Args(300)}},
      {"Free Spin Wait/Time/Label", {game::FortuneController::WaitText(23 * 3600 + 59 * 60)}},
      {"Remove Ads/Content/Line/Label", {game::RemoveAdsController::CountText(5)}},
      {"Away Panel/Content/Time/Label",
       {Message("Your pipes kept digging"),
        Message("Your pipes dug for {0}").Args(Message("{0} min").Args(59)),
        Message("Your pipes dug for {0}").Args(Message("{0} h {1} min").Args(7, 59)),
        Message("Your pipes dug for {0}\n(the most they dig alone)").Args(Message("{0} h").Args(8))}},
      {"Bonus Line/Label",
       {Message("Ore pays +{0} % from now on").Args(20),
        Message("Ore pays +{0} %, the most it can").Args(40)}},
  };
  return list;
}

std::vector<fs::path> Catalogues() {
  std::vector<fs::path> out;
  // The extension must be exactly ".po", which leaves out the template orefall.pot in the same
  // folder.
  for (const auto& e : fs::directory_iterator(platform::Assets::Dir() / "lang"))
    if (e.path().extension() == ".po") out.push_back(e.path());
  // The order of a directory listing is unspecified; sorting keeps reports the same from run to
  // run.
  std::sort(out.begin(), out.end());
  return out;
}

// The same msgid under two contexts is two entries, so both go into the key. Byte 4 is the
// separator gettext itself puts between them, and it keeps context and msgid from running
// together.
std::string Key(std::string_view context, std::string_view msgid) {
  return std::string(context) + "\x04" + std::string(msgid);
}

bool HasLetters(const std::string& s) {
  // The cast is needed because isalpha is undefined for negative values, which the bytes of UTF-8
  // text can be where char is signed.
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

/// What a player reads that is no text of the language: a multiplier ("x2.5") or the version.
bool IsNoWords(const std::string& shown, const std::string& path) {
  // The whole text must match: "x2.5" is let through, "x2 speed" is not.
  static const std::regex multiplier(R"([x+-]?[0-9.]+)");
  return std::regex_match(shown, multiplier) || path.ends_with("Settings Panel/Version/Label");
}

/// The real main scene with the mini game's scene beside it, as the game loads it, at 1080 x 1920.
class LanguageFitTest : public ::testing::Test {
 protected:
  // The font comes first: widths depend on the face, so measuring with another one would say
  // nothing about the game's labels.
  void SetUp() override {
    ASSERT_TRUE(platform::FontLibrary::Get().HasFace(platform::FontFace::Primary))
        << "the game font is not built";
    game::AppOptions o;
    o.headless = true;
    o.seconds = 1;
    o.dataDir = dir.path();
    o.seed = 1;
    o.size = std::make_pair(1080, 1920);
    app = std::make_unique<game::GameApp>(o);
    ASSERT_TRUE(app->Start());
    app->RunHeadless(0.2);
    // Additive keeps the main scene loaded beside the mini game's, so the roots gathered below
    // cover both.
    ASSERT_NE(app->engine().scenes.LoadScene(game::kMiniGameSceneIndex, platform::LoadSceneMode::Additive),
              nullptr);
    app->RunHeadless(0.2);
    // Gathered once, after both scenes have run a little. The pointers are borrowed from the
    // scenes and are good only while the app runs; a root object created later is not among them.
    for (int i = 0; i < app->engine().scenes.sceneCount(); ++i)
      for (platform::GameObject* g : app->engine().scenes.GetSceneAt(i)->GetRootGameObjects())
        roots.push_back(g);
  }
  void TearDown() override {
    // GoogleTest calls this even when an assertion stopped SetUp, and then app may still be null.
    if (app) app->Quit();
  }

  // Searches the roots in the order they were gathered and returns the first match, or null when
  // no path ends this way.
  platform::Text* LabelAt(const std::string& end) const {
    for (platform::GameObject* root : roots)
      for (platform::Text* t : root->GetComponentsInChildren<platform::Text>(true))
        if (testsupport::ObjectPath(t->gameObject()).ends_with(end)) return t;
    return nullptr;
  }

  // Declared before app, so it is destroyed after it: the folder outlives the game that keeps its
  // save there.
  testsupport::TempDir dir;
  std::unique_ptr<game::GameApp> app;
  std::vector<platform::GameObject*> roots;
};

TEST_F(LanguageFitTest, EveryTextAPlayerReadsIsATextOfTheTemplate) {
  auto pot = platform::textfile::ReadWholeFile(platform::Assets::Dir() / "lang" / "orefall.pot");
  ASSERT_TRUE(pot);
  std::string why;
  auto entries = platform::PoCatalog::ParseEntries(*pot, "orefall.pot", &why);
  ASSERT_TRUE(entries) << why;
  std::set<std::string> marked;
  for (const auto& e : *entries) marked.insert(Key(e.context, e.msgid));

  // The ASSERT leaves only this lambda, so one bad label does not hide the others, and m is not
  // dereferenced when null. A label without a message was given a plain string, which no catalogue
  // can translate. Texts without letters, such as bare numbers, need no entry.
  auto check = [&](const std::string& path, const std::string& shown, const Message* m) {
    if (!HasLetters(shown) || IsNoWords(shown, path)) return;
    ASSERT_NE(m, nullptr) << path << " shows '" << shown << "' as written, in every language";
    EXPECT_TRUE(marked.count(Key(m->context(), m->msgid())))
        << path << ": '" << m->msgid() << "' is not in orefall.pot (scripts/check-catalogues --update)";
  };
  int seen = 0;
  for (platform::GameObject* root : roots) {
    for (platform::Text* t : root->GetComponentsInChildren<platform::Text>(true)) {
      check(testsupport::ObjectPath(t->gameObject()), t->text(), t->message());
      ++seen;
    }
    for (game::WorldText* t : root->GetComponentsInChildren<game::WorldText>(true))
      check(testsupport::ObjectPath(t->gameObject()), t->text(), t->message());
  }
  // Without this the test would pass on scenes in which no label was found.
  ASSERT_GT(seen, 0);
  for (const ShownLater& later : ShownLaterTexts())
    for (const Message& m : later.texts) check(later.object, m.Source(), &m);
}

// For each catalogue this measures the scenes' first texts, then puts each later text into its own
// label and measures that label alone. The findings are judged together at the end, so a failure
// lists all the misfits of a language at once.
TEST_F(LanguageFitTest, EveryTranslatedLabelFitsAsTheEnglishDoes) {
  const std::vector<fs::path> catalogues = Catalogues();
  ASSERT_FALSE(catalogues.empty());
  std::set<std::string> stillTight;
  for (const fs::path& path : catalogues) {
    SCOPED_TRACE(path.filename().string());
    std::string why;
    auto cat = platform::PoCatalog::Load(path, &why);
    ASSERT_TRUE(cat) << why;
    std::vector<testsupport::FitFinding> all = testsupport::CheckTextFit(roots, *cat);
    for (const ShownLater& later : ShownLaterTexts()) {
      platform::Text* label = LabelAt(later.object);
      ASSERT_NE(label, nullptr) << later.object;
      // The labels are shared by all the catalogues, so what each one showed is put back after its
      // later texts; otherwise the next language would measure the last of them in place of the
      // scene's first text. The message is copied, not kept as a pointer, because SetMessage
      // changes the label it belongs to.
      const std::string was = label->text();
      const std::optional<Message> wasMessage =
          label->message() ? std::optional(*label->message()) : std::nullopt;
      for (const Message& m : later.texts) {
        EXPECT_NE(cat->Find(m.context(), m.msgid()), nullptr)
            << "nothing in the catalogue says '" << m.msgid() << "'";
        label->SetMessage(m);
        for (testsupport::FitFinding& f : testsupport::CheckTextFit({label->gameObject()}, *cat)) {
          // The full path is what the report shows and what kKnownTight is matched against, so it
          // is set here whatever name the check of a single label gave.
          f.object = testsupport::ObjectPath(label->gameObject());
          all.push_back(std::move(f));
        }
      }
      if (wasMessage)
        label->SetMessage(*wasMessage);
      else
        label->SetText(was);
    }
    std::vector<testsupport::FitFinding> findings;
    for (testsupport::FitFinding& f : all) {
      // A listed label is only noted as still tight; any other misfit fails the language. While
      // the list is empty, every finding fails.
      if (kKnownTight.count(f.object))
        stillTight.insert(f.object);
      else
        findings.push_back(std::move(f));
    }
    EXPECT_TRUE(findings.empty()) << path.stem().string() << ": labels that do not fit\n"
                                  << testsupport::Describe(findings);
  }
  // Runs after the last catalogue, since one language that still misfits is enough to keep an
  // entry.
  for (const std::string& known : kKnownTight)
    EXPECT_TRUE(stillTight.count(known)) << known << " fits in every language now: strike it off the list";
}

}  // namespace
