// The fit check on a small interface: each kind of finding it must report, and what it must
// let pass, in boxes whose sizes make the outcome certain.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/i18n/Localization.h"
#include "platform/ui/Text.h"
#include "support/TextFit.h"
#include "support/UiFixture.h"

namespace platform {
namespace {

// Builds labels in boxes of chosen sizes, runs CheckTextFit over the scene's root objects with a
// small catalogue, and looks up the findings by label name. Labels that must pass stand beside
// labels that must be reported, so both missed and needless findings fail the test. At the end it
// confirms that the check left the labels' own texts in place.
class TextFitTest : public UiFixture {
 protected:
  Text* AddLabel(const std::string& name, Vector2 size, const std::string& text, bool wrap = true) {
    Text* t = AddElement(name, {0, 0}, size)->AddComponent<Text>(text);
    t->fontSize = 40;
    t->wrap = wrap;
    return t;
  }
  // A fatal gtest assertion may be used only in functions returning void, so a parse failure is
  // recorded here and an empty catalogue is returned instead.
  PoCatalog Catalog(const std::string& body) {
    std::string why;
    auto c = PoCatalog::Parse(body, "xx.po", &why);
    EXPECT_TRUE(c) << why;
    return c ? *c : PoCatalog();
  }
  std::vector<GameObject*> Roots() { return scene->GetRootGameObjects(); }
  // The slash makes the whole last part of the object path match, not just its ending. The
  // returned pointer refers into the vector passed in, so that vector must outlive it; null means
  // no finding for that name.
  static const testsupport::FitFinding* Of(const std::vector<testsupport::FitFinding>& f, const std::string& name) {
    auto it = std::find_if(f.begin(), f.end(), [&](const auto& x) { return x.object.ends_with("/" + name); });
    return it == f.end() ? nullptr : &*it;
  }
};

TEST_F(TextFitTest, ReportsWhatOnlyTheTranslationBreaks) {
  AddLabel("Fits", {600, 60}, "Sell");
  AddLabel("TooWide", {200, 60}, "Sell", false);
  AddLabel("Wraps", {300, 200}, "Sell all");
  // Same text and width as Wraps, but the box is 50 high for a font size of 40, so a second line
  // has no room.
  AddLabel("TooTall", {300, 50}, "Sell all");
  // The catalogue holds only the pattern "Level {0}", so the check has to recognise 12 as the
  // argument and put it into the translation.
  Text* level = AddLabel("Pattern", {200, 60}, "Level 12", false);
  Text* shrinks = AddLabel("Shrinks", {200, 60}, "Sell", false);
  shrinks->bestFit = true;
  shrinks->minSize = 10;
  AddLabel("EnglishTooWideAlready", {60, 60}, "Collect everything", false);
  AddLabel("Untranslated", {60, 60}, "Nothing to see", false);
  Text* hidden = AddLabel("Hidden", {200, 60}, "Sell", false);
  hidden->gameObject()->SetActive(false);
  Text* message = AddLabel("Message", {200, 60}, "", false);
  message->SetMessage(Message::InContext("button", "Go"));
  pointer.Frames(1);

  PoCatalog cat = Catalog(
      "msgid \"Sell\"\nmsgstr \"Verkaufen jetzt sofort\"\n\n"
      "msgid \"Sell all\"\nmsgstr \"Alles verkaufen und noch mehr davon\"\n\n"
      "msgid \"Level {0}\"\nmsgstr \"Die Stufe Nummer {0}\"\n\n"
      "msgid \"Collect everything\"\nmsgstr \"Nimm alles\"\n\n"
      "msgctxt \"button\"\nmsgid \"Go\"\nmsgstr \"Los geht es jetzt wirklich\"\n");
  auto findings = testsupport::CheckTextFit(Roots(), cat);
  std::string report = testsupport::Describe(findings);

  EXPECT_EQ(Of(findings, "Fits"), nullptr) << report;
  EXPECT_EQ(Of(findings, "Shrinks"), nullptr) << "best fit takes it: " << report;
  EXPECT_EQ(Of(findings, "Untranslated"), nullptr) << report;
  EXPECT_EQ(Of(findings, "EnglishTooWideAlready"), nullptr) << "no wider than the English: " << report;
  // Names missing from the findings fail here; the guarded blocks below then skip them, so one
  // missing finding does not hide the results of the others.
  for (const char* name : {"TooWide", "Wraps", "TooTall", "Pattern", "Hidden", "Message"})
    EXPECT_NE(Of(findings, name), nullptr) << name << "\n" << report;
  if (auto* f = Of(findings, "TooWide")) {
    EXPECT_NE(f->problem.find("too wide"), std::string::npos) << f->problem;
  }
  if (auto* f = Of(findings, "Wraps")) {
    EXPECT_NE(f->problem.find("lines where the English has 1"), std::string::npos) << f->problem;
  }
  if (auto* f = Of(findings, "TooTall")) {
    EXPECT_NE(f->problem.find("too tall"), std::string::npos) << f->problem;
  }
  if (auto* f = Of(findings, "Pattern")) {
    EXPECT_EQ(f->translated, "Die Stufe Nummer 12");
  }
  if (auto* f = Of(findings, "Message")) {
    EXPECT_EQ(f->translated, "Los geht es jetzt wirklich");
  }

  // Every label shows what it showed, and the message label is still a message.
  EXPECT_EQ(level->text(), "Level 12");
  EXPECT_EQ(hidden->text(), "Sell");
  // Comparing the text alone would not notice a message replaced by the plain string "Go".
  ASSERT_NE(message->message(), nullptr);
  EXPECT_EQ(message->text(), "Go");
}

}  // namespace
}  // namespace platform
