/*
 * Keeps the loaded catalogues by language code and answers text lookups from the current one,
 * falling back to the English wording the caller passed in. LoadFolder and Add fill the map,
 * SetLanguage picks an entry and announces it, and Translate and TranslatePlural read only through
 * current_, which is null for English. That pointer aims into catalogs_, so code that alters the
 * map must refresh or reset it, as Add and Clear do. The free functions at the end match written
 * locale names against catalogue codes and use no state of the class.
 */
#include "platform/i18n/Localization.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {

Localization& Localization::Get() {
  static Localization instance;
  return instance;
}

void Localization::LoadFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // With an error code passed in, a folder that cannot be opened gives an empty loop instead of an
  // exception; ec is looked at right after.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".po") files.push_back(entry.path());
  if (ec) {
    LogWarning("Languages: no catalogues in {} ({}); the game shows English", dir.string(), ec.message());
    return;
  }
  // Directory order is unspecified, so sorting keeps the order of loading and of warnings the same
  // from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::string why;
    auto cat = PoCatalog::Load(path, &why);
    if (!cat) {
      LogWarning("Languages: the catalogue {} is broken ({}); that language shows English", path.string(), why);
      broken_.insert(path.stem().string());
      continue;
    }
    Add(path.stem().string(), std::move(*cat));
  }
}

void Localization::Add(std::string code, PoCatalog catalog) {
  catalogs_.insert_or_assign(std::move(code), std::move(catalog));
  // The map's nodes stay put, but the current one may have been replaced.
  current_ = CatalogFor(language_);
  // Moves even when the catalogue is not the current one. `changed` stays silent, since the
  // language itself is the same.
  ++version_;
}

void Localization::Clear() {
  catalogs_.clear();
  broken_.clear();
  // Must be read before language_ is reset. Listeners are called last, and only if the language
  // was not English already, so they see the finished state.
  bool was = language_ != kSourceLanguage;
  language_ = kSourceLanguage;
  current_ = nullptr;
  ++version_;
  if (was) changed.Invoke(language_);
}

std::vector<std::string> Localization::Languages() const {
  // English is put in by hand, and a loaded "en" catalogue is skipped below so it cannot appear
  // twice: de, en, pt_BR gives en, de, pt_BR.
  std::vector<std::string> out{std::string(kSourceLanguage)};
  for (const auto& [code, cat] : catalogs_)
    if (code != kSourceLanguage) out.push_back(code);
  return out;
}

bool Localization::Has(std::string_view code) const {
  return code == kSourceLanguage || catalogs_.find(code) != catalogs_.end();
}

const PoCatalog* Localization::CatalogFor(std::string_view code) const {
  // Holds even if an "en" catalogue was added: English texts are shown as their msgids.
  if (code == kSourceLanguage) return nullptr;
  auto it = catalogs_.find(code);
  return it == catalogs_.end() ? nullptr : &it->second;
}

bool Localization::SetLanguage(std::string_view code) {
  if (!Has(code)) return false;
  if (code == language_) return true;
  // The language and its catalogue are both set before Changed() runs, so a listener that
  // translates already gets the new texts.
  language_ = code;
  current_ = CatalogFor(code);
  Changed();
  return true;
}

void Localization::Changed() {
  ++version_;
  changed.Invoke(language_);
}

std::string Localization::NextLanguage() const {
  std::vector<std::string> all = Languages();
  auto it = std::find(all.begin(), all.end(), language_);
  // The ++it both steps and tests for the end: with en, de, pt_BR, "de" gives "pt_BR" and "pt_BR"
  // wraps to "en".
  if (it == all.end() || ++it == all.end()) return all.front();
  return *it;
}

std::string_view Localization::Translate(std::string_view context, std::string_view msgid) const {
  // The view returned points into the catalogue or is the caller's own msgid, so it must not be
  // kept across Add or Clear, nor outlive the msgid.
  if (current_)
    if (const std::string* s = current_->Find(context, msgid)) return *s;
  return msgid;
}

std::string_view Localization::TranslatePlural(std::string_view context, std::string_view msgid,
                                               std::string_view plural, uint64_t n) const {
  if (current_)
    if (const std::string* s = current_->FindPlural(context, msgid, n)) return *s;
  return n == 1 ? msgid : plural;
}

namespace {

struct Locale {
  std::string language, region;
};

/// "pt-BR", "pt_br.UTF-8", "de_DE@euro" -> {"pt", "BR"}; the language lower case, the region upper.
Locale SplitLocale(std::string_view s) {
  // The encoding goes first because its name may hold a separator: in "de.UTF-8" the '-' would
  // otherwise end the language at "de.UTF".
  size_t cut = s.find_first_of(".@");
  if (cut != std::string_view::npos) s = s.substr(0, cut);
  Locale l;
  size_t sep = s.find_first_of("-_");
  std::string_view lang = s.substr(0, sep);
  for (char c : lang) l.language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (sep != std::string_view::npos) {
    // A script subtag ("zh-Hant-TW") is skipped; the region is the two-letter or three-digit part.
    std::string_view rest = s.substr(sep + 1);
    while (!rest.empty()) {
      size_t next = rest.find_first_of("-_");
      std::string_view part = rest.substr(0, next);
      // Judged by length alone: "Hant" has four letters and is passed over, then "TW" is taken.
      // "zh-Hant" ends with an empty region.
      if (part.size() == 2 || part.size() == 3) {
        for (char c : part) l.region += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        break;
      }
      if (next == std::string_view::npos) break;
      rest = rest.substr(next + 1);
    }
  }
  return l;
}

}  // namespace

std::string MatchLanguage(const std::vector<std::string>& preferred, const std::vector<std::string>& available,
                          std::string_view fallback) {
  // The order of preference outweighs exactness: for "de-AT", "en-US" with "de" and "en_US"
  // available, "de" wins.
  for (const std::string& want : preferred) {
    Locale w = SplitLocale(want);
    // "C" and "POSIX" name no language; "C.UTF-8" also ends up here, as SplitLocale cuts it to
    // "c".
    if (w.language.empty() || w.language == "c" || w.language == "posix") continue;
    const std::string* sameLanguage = nullptr;
    for (const std::string& code : available) {
      Locale a = SplitLocale(code);
      if (a.language != w.language) continue;
      if (a.region == w.region) return code;
      // The plain language ("de") serves every region; else the first regional one ("pt_BR").
      if (!sameLanguage || (a.region.empty() && !SplitLocale(*sameLanguage).region.empty())) sameLanguage = &code;
    }
    if (sameLanguage) return *sameLanguage;
  }
  return std::string(fallback);
}

// Unlike MatchLanguage, this never settles for another region: "pt" with only "pt_BR" available
// gives an empty string.
std::string CanonicalLanguage(std::string_view code, const std::vector<std::string>& available) {
  // Only the plain forms: two or three letters, then at most a separator and a two-letter region.
  auto letters = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
  };
  size_t sep = code.find_first_of("-_");
  std::string_view lang = code.substr(0, sep);
  if (lang.size() < 2 || lang.size() > 3 || !letters(lang)) return {};
  // SplitLocale is more lenient, so longer forms are refused before it runs: "pt-BR.UTF-8" has
  // eight characters after the separator, not two.
  if (sep != std::string_view::npos && (code.size() - sep - 1 != 2 || !letters(code.substr(sep + 1)))) return {};
  Locale w = SplitLocale(code);
  for (const std::string& a : available) {
    Locale l = SplitLocale(a);
    if (l.language == w.language && l.region == w.region) return a;
  }
  return {};
}

}  // namespace platform
