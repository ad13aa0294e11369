#pragma once
// The fit check of translations: each label of a built scene, laid out in its own box with its
// own settings, once in English and once in a catalogue's wording; what the translation breaks
// that the English does not is a finding.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/i18n/PoCatalog.h"

namespace testsupport {

struct FitFinding {
  /// The label's object path ("Canvas/Shop/Buy Pick/Price").
  std::string object;
  std::string english, translated;
  /// "overflows by 38 px", "2 lines where the English has 1", ...
  std::string problem;
};

/// Checks every Text under `roots`, hidden ones too. A label showing a message is looked up by
/// its msgid; a label set as written is matched against the catalogue's msgids, placeholders
/// standing for any text ("Level {0}" matches "Level 1"). Labels the catalogue does not
/// translate are skipped. Every label is left showing what it showed.
std::vector<FitFinding> CheckTextFit(const std::vector<platform::GameObject*>& roots,
                                     const platform::PoCatalog& catalog);

/// The catalogue's wording of a label's English text, matched as CheckTextFit matches it;
/// nothing when the catalogue has none.
std::optional<std::string> TranslationOf(const std::string& shown, const platform::PoCatalog& catalog);

/// "Canvas/Shop/Buy Pick/Price": the names from the root down.
std::string ObjectPath(const platform::GameObject* g);

/// One line per finding, for a failure message or a report.
std::string Describe(const std::vector<FitFinding>& findings);

}  // namespace testsupport
