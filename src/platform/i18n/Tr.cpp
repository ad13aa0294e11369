#include "platform/i18n/Tr.h"

#include <fmt/args.h>

#include <set>

#include "platform/core/Log.h"

namespace platform {

namespace {

// The game's own texts set no width or precision; a translation may set a small one, never
// one that would fill a gigabyte of padding at every drawing of the text.
constexpr std::size_t kMaxSpecDigits = 2;

/// True when a placeholder's format spec holds a number of more than kMaxSpecDigits digits.
bool HasOversizedSpec(std::string_view pattern) {
  bool inSpec = false;
  std::size_t digits = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (!inSpec) {
      if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
        ++i;  // "{{" is a brace of the text
      } else if (c == '{') {
        const std::size_t end = pattern.find_first_of(":}", i + 1);
        if (end != std::string_view::npos && pattern[end] == ':') {
          inSpec = true;
          digits = 0;
          i = end;
        }
      }
      continue;
    }
    if (c == '}') {
      inSpec = false;
    } else if (c >= '0' && c <= '9') {
      if (++digits > kMaxSpecDigits) return true;
    } else {
      digits = 0;
    }
  }
  return false;
}

bool TryFormat(std::string_view pattern, const std::vector<std::string>& args, std::string& out) {
  if (HasOversizedSpec(pattern)) return false;
  fmt::dynamic_format_arg_store<fmt::format_context> store;
  for (const std::string& a : args) store.push_back(std::string_view(a));
  try {
    out = fmt::vformat(pattern, store);
    return true;
  } catch (const fmt::format_error&) {
    return false;
  }
}
}  // namespace

std::string FormatMessage(std::string_view pattern, std::string_view fallback, const std::vector<std::string>& args) {
  // A text without placeholders is shown as written (braces and all), like its English.
  if (args.empty()) return std::string(pattern);
  std::string out;
  if (TryFormat(pattern, args, out)) return out;
  static std::set<std::string, std::less<>> warned;
  if (warned.find(pattern) == warned.end()) {
    warned.emplace(pattern);
    LogWarning("Languages: the translation '{}' has broken placeholders; showing the English", pattern);
  }
  if (pattern != fallback && TryFormat(fallback, args, out)) return out;
  return std::string(fallback);
}

Message Message::InContext(std::string_view context, std::string_view msgid) {
  Message m(msgid);
  m.context_ = context;
  return m;
}

Message Message::Plural(std::string_view singular, std::string_view plural, uint64_t n) {
  Message m(singular);
  m.plural_ = plural;
  m.n_ = n;
  return m;
}

std::string Message::ResolveIn(const PoCatalog* catalog) const {
  if (asWritten_) return msgid_;
  const std::vector<std::string> args = ArgsIn(catalog);
  if (plural_.empty()) {
    const std::string* s = catalog ? catalog->Find(context_, msgid_) : nullptr;
    return FormatMessage(s ? std::string_view(*s) : std::string_view(msgid_), msgid_, args);
  }
  std::string_view english = n_ == 1 ? std::string_view(msgid_) : std::string_view(plural_);
  const std::string* s = catalog ? catalog->FindPlural(context_, msgid_, n_) : nullptr;
  return FormatMessage(s ? std::string_view(*s) : english, english, args);
}

std::vector<std::string> Message::ArgsIn(const PoCatalog* catalog) const {
  std::vector<std::string> out;
  out.reserve(args_.size());
  for (const Message& a : args_) out.push_back(a.ResolveIn(catalog));
  return out;
}

std::string Message::Resolve() const {
  return ResolveIn(Localization::Get().catalog());
}

std::string Message::Source() const {
  return ResolveIn(nullptr);
}

}  // namespace platform
