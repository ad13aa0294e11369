#pragma once
// The lookups game code calls: Tr("Collect"), TrC("shop", "Zone"), TrFormat("Level {0}", n),
// and Message, a text that can be looked up again after the language changes; TrNoop marks a
// text a table keeps for later.
//
// Placeholders are fmt's positional "{0}", "{1}", so a translation can reorder them. Numbers
// and money are formatted by the game before they are passed (its own format in every
// language), so every argument is text here.

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/i18n/Localization.h"

namespace platform {

/// The current language's wording of `msgid` (its English text).
inline std::string Tr(std::string_view msgid) { return std::string(Localization::Get().Translate({}, msgid)); }
/// As Tr, for an English word that needs two translations: `context` tells them apart.
inline std::string TrC(std::string_view context, std::string_view msgid) {
  return std::string(Localization::Get().Translate(context, msgid));
}

/// Fills "{0}".. of `pattern` with `args`; a pattern a translator broke falls back to
/// `fallback` (the English), logged once per pattern.
std::string FormatMessage(std::string_view pattern, std::string_view fallback, const std::vector<std::string>& args);

/// A text to show: what to look up, and the texts to put in its placeholders. Labels keep one
/// and resolve it again when the language changes.
class Message {
 public:
  Message() = default;
  /// Implicit, so a call that takes a Message takes "Collect" too.
  Message(const char* msgid) : msgid_(msgid) {}
  Message(std::string_view msgid) : msgid_(msgid) {}
  Message(std::string msgid) : msgid_(std::move(msgid)) {}
  /// `msgid` in a context that tells apart two uses of one English word.
  static Message InContext(std::string_view context, std::string_view msgid);
  /// A text with a plural: `singular` for one, `plural` for other counts in English; the
  /// catalogue picks the form its language needs for `n`.
  static Message Plural(std::string_view singular, std::string_view plural, uint64_t n);

  /// Appends placeholder values in order ({0} first). A Message is resolved with this one, in
  /// the same language ("dug for {0}" with "{0} min"); anything else is formatted with fmt's "{}".
  template <class... A>
  Message& Args(const A&... args) {
    (AddArg(args), ...);
    return *this;
  }

  /// The text in the current language.
  std::string Resolve() const;
  /// The text in English, the source language (what a log line says).
  std::string Source() const;
  /// The text as `catalog` words it; English for null.
  std::string ResolveIn(const PoCatalog* catalog) const;

  const std::string& context() const { return context_; }
  const std::string& msgid() const { return msgid_; }
  const std::string& plural() const { return plural_; }
  /// The placeholder values as `catalog` words them (English for null).
  std::vector<std::string> ArgsIn(const PoCatalog* catalog) const;
  bool empty() const { return msgid_.empty(); }
  bool operator==(const Message&) const = default;

 private:
  template <class T>
  void AddArg(const T& value) {
    if constexpr (std::is_same_v<T, Message>) {
      args_.push_back(value);
    } else {
      Message written(fmt::format("{}", value));
      written.asWritten_ = true;
      args_.push_back(std::move(written));
    }
  }

  std::string context_, msgid_, plural_;
  uint64_t n_ = 0;
  // A placeholder value formatted by the game: shown as written in every language.
  bool asWritten_ = false;
  std::vector<Message> args_;
};

/// The current language's wording of `pattern` with its placeholders filled.
template <class... A>
std::string TrFormat(std::string_view pattern, const A&... args) {
  return Message(pattern).Args(args...).Resolve();
}
/// As TrFormat, with the plural form for `n` ("{0} pick" / "{0} picks").
template <class... A>
std::string TrPlural(std::string_view singular, std::string_view plural, uint64_t n, const A&... args) {
  return Message::Plural(singular, plural, n).Args(args...).Resolve();
}

/// Marks a text kept as data (a table's row) for the catalogues; it is looked up where it is
/// shown, through a Message.
constexpr const char* TrNoop(const char* msgid) {
  return msgid;
}

}  // namespace platform
