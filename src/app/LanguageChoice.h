#pragma once
// Which language a run of the game starts in.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// English and the code of every catalogue in `langDir` ("de" for de.po), English first.
std::vector<std::string> ShippedLanguages(const std::filesystem::path& langDir);

struct LanguageChoice {
  std::string code;
  /// Write it to the save: chosen now, at the first start, from the system's locales.
  bool save = false;
};

/// `--lang` when given (for this run only); else the saved language when it still ships; else
/// the best match of the system's preferred locales (none in headless runs, which must not
/// depend on the machine), saved. English when nothing matches.
LanguageChoice ChooseStartLanguage(std::string_view option, std::string_view saved,
                                   const std::vector<std::string>& preferred,
                                   const std::vector<std::string>& available);

}  // namespace game
