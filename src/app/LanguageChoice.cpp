/*
 * Lists the languages a run can use and picks one by priority, also telling the caller whether the
 * pick should be written to the save.
 */
#include "app/LanguageChoice.h"

#include <algorithm>
#include <system_error>

#include "platform/i18n/Localization.h"

namespace game {

std::vector<std::string> ShippedLanguages(const std::filesystem::path& langDir) {
  std::vector<std::string> out;
  std::error_code ec;
  // With the error code, a folder that cannot be opened yields no entries instead of throwing,
  // leaving just the source language.
  for (const auto& e : std::filesystem::directory_iterator(langDir, ec))
    if (e.path().extension() == ".po") out.push_back(e.path().stem().string());
  // Directory order is unspecified, so sorting keeps the list the same everywhere; the source
  // language goes in afterwards to stay first.
  std::sort(out.begin(), out.end());
  out.insert(out.begin(), std::string(platform::Localization::kSourceLanguage));
  return out;
}

LanguageChoice ChooseStartLanguage(std::string_view option, std::string_view saved,
                                   const std::vector<std::string>& preferred,
                                   const std::vector<std::string>& available) {
  if (!option.empty()) {
    std::string code = platform::CanonicalLanguage(option, available);
    // An option that matches no available language falls through to the saved one.
    if (!code.empty()) return {code, false};
  }
  if (!saved.empty()) {
    // A saved language that no longer ships shows English but stays saved: the player chose it.
    std::string code = platform::CanonicalLanguage(saved, available);
    return {code.empty() ? std::string(platform::Localization::kSourceLanguage) : code, false};
  }
  if (preferred.empty()) return {std::string(platform::Localization::kSourceLanguage), false};
  return {platform::MatchLanguage(preferred, available), true};
}

}  // namespace game
