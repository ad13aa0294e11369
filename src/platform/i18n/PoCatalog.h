#pragma once
// One language's translations, read from a gettext .po file (what Poedit and Weblate edit).

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/i18n/PluralRule.h"

namespace platform {

class PoCatalog {
 public:
  /// One entry as the file holds it (the loader keeps only the translated, non-fuzzy ones).
  struct Entry {
    std::string context, msgid, msgidPlural;
    /// One text, or one per plural form.
    std::vector<std::string> msgstr;
    bool fuzzy = false;
    int line = 0;
  };

  /// Reads a catalogue; nothing, with "name:line: reason" in `error`, when the text is not a
  /// well-formed UTF-8 .po file. Untranslated and fuzzy entries are skipped, as gettext does.
  static std::optional<PoCatalog> Parse(std::string_view text, std::string_view name, std::string* error = nullptr);
  static std::optional<PoCatalog> Load(const std::filesystem::path& path, std::string* error = nullptr);
  /// Every entry of the file, header and untranslated ones included, for checks and tools.
  static std::optional<std::vector<Entry>> ParseEntries(std::string_view text, std::string_view name,
                                                        std::string* error = nullptr);

  /// The translation of `msgid` in `context` (empty: none), or null.
  const std::string* Find(std::string_view context, std::string_view msgid) const;
  /// The form for `n` of a plural text, or null when it is not translated.
  const std::string* FindPlural(std::string_view context, std::string_view msgid, uint64_t n) const;

  /// The header's Language field ("pt_BR"); empty when the file gives none.
  const std::string& language() const { return language_; }
  const PluralRule& plural() const { return plural_; }
  /// Translated entries.
  size_t size() const { return size_; }

  /// context -> msgid -> forms (none for an entry that is untranslated or fuzzy).
  using Entries = std::map<std::string, std::map<std::string, std::vector<std::string>, std::less<>>, std::less<>>;
  const Entries& entries() const { return entries_; }

 private:
  // string_view lookups allocate nothing.
  Entries entries_;
  std::string language_;
  PluralRule plural_;
  size_t size_ = 0;
};

}  // namespace platform
