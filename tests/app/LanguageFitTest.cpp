// Every shipped catalogue on the real scenes at the 9:16 reference size: each label the
// catalogue translates fits its box as well as the English does.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "app/GameApp.h"
#include "flow/SceneIds.h"
#include "platform/Engine.h"
#include "platform/core/Scene.h"
#include "platform/i18n/PoCatalog.h"
#include "platform/render/Assets.h"
#include "platform/render/FontLibrary.h"
#include "platform/ui/Text.h"
#include "support/Process.h"
#include "support/TextFit.h"

namespace {

namespace fs = std::filesystem;

// Boxes no translation fits today; each grows or shrinks its text when the builders' texts move
// into the catalogues. A new misfit still fails, and so does an entry here that every language
// has come to fit.
const std::set<std::string> kKnownTight = {
    // "FREE" on a 114-unit badge: GRATIS, GRATUIT, BEDAVA, ZA DARMO are all longer.
    "Canvas/Mini Game/Free Game/Label",
};

// Labels whose text the game changes in play, with the English it shows there: each is laid out
// with its translation in the same box, as the scene's first texts are.
struct ShownLater {
  const char* object;  // the end of its path
  std::vector<const char*> english;
};
const ShownLater kShownLater[] = {
    {"Shop/Buy Pick/Price/Label", {"Max items", "No slots available", "Buy item 1234567"}},
    {"Upgrade Pick/Price/Label", {"Max", "Lvl 17 Required"}},
    {"Shop/Capacity/Price/Label", {"Max"}},
    {"Ad Canvas/Advertisement/Title/Label", {"Advertisement\n(rewarded)"}},
    {"Ad Canvas/Advertisement/Close Ad/Label", {"Skip", "Close"}},
    {"Mini Game Panel/Card/Description/Label", {"You unlocked Breakout game!"}},
    {"MiniGame Canvas/Countdown/Label", {"GO"}},
    {"LevelProgressPanel/Level/Label", {"Level 88"}},
    {"LevelProgressPanel/WorldTitle/Label", {"World 2"}},
    {"MiniGame Canvas/Top Bar/Level/Label", {"Level 12"}},
    {"MiniGame Canvas/Top Bar/Timer/Label", {"40 sec"}},
    {"Boost Column/Sell X2/Caption/Label", {"300sec."}},
    {"Free Spin Wait/Time/Label", {"23h 59m"}},
};

platform::Text* LabelAt(const std::vector<platform::GameObject*>& roots, const std::string& end) {
  for (platform::GameObject* root : roots)
    for (platform::Text* t : root->GetComponentsInChildren<platform::Text>(true))
      if (testsupport::ObjectPath(t->gameObject()).ends_with(end)) return t;
  return nullptr;
}

std::vector<fs::path> Catalogues() {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(platform::Assets::Dir() / "lang"))
    if (e.path().extension() == ".po") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(LanguageFitTest, EveryTranslatedLabelFitsAsTheEnglishDoes) {
  ASSERT_TRUE(platform::FontLibrary::Get().HasFace(platform::FontFace::Primary)) << "the game font is not built";
  testsupport::TempDir dir;
  game::AppOptions o;
  o.headless = true;
  o.seconds = 1;
  o.dataDir = dir.path();
  o.seed = 1;
  o.size = std::make_pair(1080, 1920);
  game::GameApp app(o);
  ASSERT_TRUE(app.Start());
  app.RunHeadless(0.2);
  // The mini game's scene beside the main one, as the game loads it.
  ASSERT_NE(app.engine().scenes.LoadScene(game::kMiniGameSceneIndex, platform::LoadSceneMode::Additive), nullptr);
  app.RunHeadless(0.2);
  std::vector<platform::GameObject*> roots;
  for (int i = 0; i < app.engine().scenes.sceneCount(); ++i)
    for (platform::GameObject* g : app.engine().scenes.GetSceneAt(i)->GetRootGameObjects()) roots.push_back(g);

  const std::vector<fs::path> catalogues = Catalogues();
  ASSERT_FALSE(catalogues.empty());
  std::set<std::string> stillTight;
  for (const fs::path& path : catalogues) {
    SCOPED_TRACE(path.filename().string());
    std::string why;
    auto cat = platform::PoCatalog::Load(path, &why);
    ASSERT_TRUE(cat) << why;
    std::vector<testsupport::FitFinding> all = testsupport::CheckTextFit(roots, *cat);
    for (const ShownLater& later : kShownLater) {
      platform::Text* label = LabelAt(roots, later.object);
      ASSERT_NE(label, nullptr) << later.object;
      const std::string was = label->text();
      for (const char* english : later.english) {
        EXPECT_TRUE(testsupport::TranslationOf(english, *cat)) << "nothing in the catalogue says '" << english << "'";
        label->SetText(english);
        for (testsupport::FitFinding& f : testsupport::CheckTextFit({label->gameObject()}, *cat)) {
          f.object = testsupport::ObjectPath(label->gameObject());
          all.push_back(std::move(f));
        }
      }
      label->SetText(was);
    }
    std::vector<testsupport::FitFinding> findings;
    for (testsupport::FitFinding& f : all) {
      if (kKnownTight.count(f.object))
        stillTight.insert(f.object);
      else
        findings.push_back(std::move(f));
    }
    EXPECT_TRUE(findings.empty()) << path.stem().string() << ": labels that do not fit\n"
                                  << testsupport::Describe(findings);
  }
  for (const std::string& known : kKnownTight)
    EXPECT_TRUE(stillTight.count(known)) << known << " fits in every language now: strike it off the list";
  app.Quit();
}

}  // namespace
