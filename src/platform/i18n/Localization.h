#pragma once
// The game's languages: the loaded catalogues, the current language, and the lookups every
// player-facing text goes through. English is the source language: a text's msgid is its
// English wording, so a missing translation shows the English.

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/i18n/PoCatalog.h"

namespace platform {

/// Process-wide, like the fonts: texts are looked up before and between scenes.
class Localization {
 public:
  static constexpr std::string_view kSourceLanguage = "en";

  static Localization& Get();

  /// Reads every `<code>.po` in `dir` (the code is the file name: de, pt_BR). A catalogue that
  /// does not parse is logged in one line and left out; its language then shows English.
  void LoadFolder(const std::filesystem::path& dir);
  /// Adds or replaces one language's catalogue (tests, tools).
  void Add(std::string code, PoCatalog catalog);
  /// Back to English alone.
  void Clear();

  /// English first, then the loaded languages in code order.
  std::vector<std::string> Languages() const;
  bool Has(std::string_view code) const;
  /// Switches the language; false, leaving it unchanged, when no catalogue for it is loaded.
  /// A real change bumps version() and calls `changed`.
  bool SetLanguage(std::string_view code);
  const std::string& language() const { return language_; }
  /// The language after the current one in Languages(), wrapping around (the settings' switch).
  std::string NextLanguage() const;
  /// Bumped at every change of language or catalogues; labels compare it to relabel.
  uint64_t version() const { return version_; }
  /// Called after each change of language, with the new code.
  Event<const std::string&> changed;

  /// The current language's text for `msgid` (in `context`, empty for none); the msgid itself
  /// when there is no translation.
  std::string_view Translate(std::string_view context, std::string_view msgid) const;
  /// The form for `n`: the translation's, else English's (`msgid` for 1, `plural` otherwise).
  std::string_view TranslatePlural(std::string_view context, std::string_view msgid, std::string_view plural,
                                   uint64_t n) const;
  /// The current language's catalogue; null for English.
  const PoCatalog* catalog() const { return current_; }
  /// One language's catalogue; null when it is not loaded (or English).
  const PoCatalog* CatalogFor(std::string_view code) const;
  /// Languages whose catalogue was there but did not load (already logged).
  const std::set<std::string, std::less<>>& broken() const { return broken_; }

  Localization(const Localization&) = delete;
  Localization& operator=(const Localization&) = delete;

 private:
  Localization() = default;
  void Changed();

  std::map<std::string, PoCatalog, std::less<>> catalogs_;
  std::set<std::string, std::less<>> broken_;
  std::string language_{kSourceLanguage};
  const PoCatalog* current_ = nullptr;
  uint64_t version_ = 1;
};

/// The language among `available` that best serves a list of preferred locales, most
/// preferred first ("de-AT", "pt_PT", "en-US.UTF-8"): an exact match of language and region
/// first, then the same language in any region. `fallback` when none matches.
std::string MatchLanguage(const std::vector<std::string>& preferred, const std::vector<std::string>& available,
                          std::string_view fallback = Localization::kSourceLanguage);
/// The catalogue code a written code stands for among `available` ("pt-br", "PT_BR" -> "pt_BR";
/// "de" -> "de"); empty when it names none of them.
std::string CanonicalLanguage(std::string_view code, const std::vector<std::string>& available);

}  // namespace platform
