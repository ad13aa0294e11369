/*
 * Finds labels whose translation fits their box worse than the English does. CheckTextFit takes
 * each label's translation from its message or, for plain text, from TranslationOf, then measures
 * the same label with both wordings and puts the first one back. Because English is the baseline,
 * a box that is already too small is reported only where the translation makes it worse. The
 * findings carry the object path and can be turned into text by Describe.
 */
#include "support/TextFit.h"

#include <fmt/format.h>

#include <cmath>
#include <regex>

#include "platform/i18n/Tr.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace testsupport {

using platform::PoCatalog;
using platform::Text;

// Walks up from the object and puts each ancestor's name in front, so the root ends up first.
std::string ObjectPath(const platform::GameObject* g) {
  std::string path = g->name;
  for (const platform::Transform* t = g->transform.parent(); t; t = t->parent()) path = t->gameObject->name + "/" + path;
  return path;
}

namespace {

/// A msgid with placeholders as a pattern over the shown text: "{0}" captures any text.
struct Pattern {
  std::regex re;
  std::vector<int> slots;  // the placeholder number of each capture
};

// Builds the pattern from the quoted text between placeholders, with a capture for each
// placeholder. "Buy {0} (x{1})" becomes "Buy (.+?) \(x(.+?)\)" with slots 0 and 1. A msgid without
// placeholders gives nothing, since the exact lookup in TranslationOf already covers it.
std::optional<Pattern> PatternOf(const std::string& msgid) {
  static const std::regex placeholder(R"(\{(\d+)\})");
  if (!std::regex_search(msgid, placeholder)) return std::nullopt;
  Pattern p;
  std::string re;
  auto quote = [](const std::string& s) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    // In the replacement, "$&" stands for the matched character, so each special one gets a
    // backslash in front and is matched literally.
    return std::regex_replace(s, special, R"(\$&)");
  };
  auto begin = std::sregex_iterator(msgid.begin(), msgid.end(), placeholder);
  size_t last = 0;
  for (auto it = begin; it != std::sregex_iterator(); ++it) {
    re += quote(msgid.substr(last, static_cast<size_t>(it->position()) - last)) + "(.+?)";
    p.slots.push_back(std::stoi((*it)[1]));
    last = static_cast<size_t>(it->position() + it->length());
  }
  re += quote(msgid.substr(last));
  p.re = std::regex(re);
  return p;
}

}  // namespace

// Exact msgids are tried in all contexts before any pattern; otherwise a broad msgid such as "{0}"
// could claim a label that has an entry of its own. Both passes use the first form of an entry and
// skip entries that have none.
std::optional<std::string> TranslationOf(const std::string& shown, const PoCatalog& catalog) {
  for (const auto& [context, entries] : catalog.entries()) {
    auto exact = entries.find(shown);
    if (exact != entries.end() && !exact->second.empty()) return exact->second[0];
  }
  for (const auto& [context, entries] : catalog.entries()) {
    for (const auto& [msgid, forms] : entries) {
      if (forms.empty()) continue;
      auto pattern = PatternOf(msgid);
      std::smatch m;
      if (!pattern || !std::regex_match(shown, m, pattern->re)) continue;
      std::vector<std::string> args;
      for (size_t i = 0; i < pattern->slots.size(); ++i) {
        size_t slot = static_cast<size_t>(pattern->slots[i]);
        if (args.size() <= slot) args.resize(slot + 1);
        // Captures come in the order of the text, arguments in the order of their numbers. For
        // "{1} of {0}" and "3 of 10", slots are 1 and 0, so args becomes "10", "3".
        args[slot] = m[i + 1].str();
      }
      return platform::FormatMessage(forms[0], msgid, args);
    }
  }
  return std::nullopt;
}

namespace {

struct Fit {
  size_t lines = 0;
  float overflowX = 0, overflowY = 0;
  int pixelSize = 0;
};

// The layout is in pixels and the box in canvas units, so the box is converted first. With 2 units
// per pixel, a box 200 units wide holds 100 px, and a line of 138 px overflows by 38. Text that
// fits gives 0, never a negative number.
Fit Measure(Text& text) {
  const platform::TextLayout& l = text.CurrentLayout();
  platform::Rect r = text.rectTransform()->rect();
  float k = 1.f / text.unitsPerPixel();
  Fit f;
  f.lines = l.lines.size();
  f.overflowX = std::max(0.f, l.width - r.width * k);
  f.overflowY = std::max(0.f, l.height - r.height * k);
  f.pixelSize = l.pixelSize;
  return f;
}

}  // namespace

std::vector<FitFinding> CheckTextFit(const std::vector<platform::GameObject*>& roots, const PoCatalog& catalog) {
  std::vector<FitFinding> out;
  for (platform::GameObject* root : roots) {
    for (Text* text : root->GetComponentsInChildren<Text>(true)) {
      // Measure reads the label's box, so a label without a RectTransform can't be checked.
      if (!text->rectTransform()) continue;
      std::string english = text->text();
      std::optional<std::string> translated;
      std::optional<platform::Message> message;
      if (const platform::Message* m = text->message()) {
        // A copy is kept because the label must get its message back after SetText has shown the
        // translation.
        message = *m;
        translated = m->ResolveIn(&catalog);
      } else if (!english.empty()) {
        translated = TranslationOf(english, catalog);
      }
      if (!translated || *translated == english) continue;
      // The English has to be measured before SetText changes the label.
      Fit en = Measure(*text);
      text->SetText(*translated);
      Fit tr = Measure(*text);
      // Restoring through the same kind of setter keeps a label with a message tied to that
      // message, not just to its English text.
      if (message)
        text->SetMessage(*message);
      else
        text->SetText(english);
      std::vector<std::string> problems;
      // Up to one extra pixel is tolerated. An overflow of 5 px in English and 5.8 translated
      // passes; 0 and 38 gives "38 px too wide".
      if (tr.overflowX > en.overflowX + 1.f) problems.push_back(fmt::format("{:.0f} px too wide", tr.overflowX - en.overflowX));
      if (tr.overflowY > en.overflowY + 1.f) problems.push_back(fmt::format("{:.0f} px too tall", tr.overflowY - en.overflowY));
      if (tr.lines > en.lines) problems.push_back(fmt::format("{} lines where the English has {}", tr.lines, en.lines));
      if (problems.empty()) continue;
      std::string problem = problems[0];
      for (size_t i = 1; i < problems.size(); ++i) problem += ", " + problems[i];
      // A smaller font is mentioned only beside another problem; shrinking that makes the text fit
      // is no finding.
      if (tr.pixelSize < en.pixelSize) problem += fmt::format(" (shrunk to {} px from {})", tr.pixelSize, en.pixelSize);
      out.push_back({ObjectPath(text->gameObject()), english, *translated, problem});
    }
  }
  return out;
}

std::string Describe(const std::vector<FitFinding>& findings) {
  std::string s;
  for (const FitFinding& f : findings)
    s += fmt::format("  {}: '{}' -> '{}': {}\n", f.object, f.english, f.translated, f.problem);
  return s;
}

}  // namespace testsupport
