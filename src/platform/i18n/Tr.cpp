#include "platform/i18n/Tr.h"

#include <fmt/args.h>

#include <set>

#include "platform/core/Log.h"

namespace platform {

namespace {
bool TryFormat(std::string_view pattern, const std::vector<std::string>& args, std::string& out) {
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

std::string Message::Resolve() const {
  const Localization& l = Localization::Get();
  if (plural_.empty()) return FormatMessage(l.Translate(context_, msgid_), msgid_, args_);
  std::string_view english = n_ == 1 ? std::string_view(msgid_) : std::string_view(plural_);
  return FormatMessage(l.TranslatePlural(context_, msgid_, plural_, n_), english, args_);
}

}  // namespace platform
