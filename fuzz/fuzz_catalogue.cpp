// A gettext catalogue, as a translator or a damaged install could hand it over: it parses or is
// refused, and what parses answers lookups and plural forms for any count.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/i18n/PoCatalog.h"
#include "platform/i18n/Tr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::SetLogLevel(spdlog::level::off), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto cat = platform::PoCatalog::Parse(text, "fuzz.po");
  if (!cat) return 0;
  for (uint64_t n : {0ull, 1ull, 2ull, 5ull, 22ull, 1000000ull}) {
    int form = cat->plural().Index(n);
    if (form < 0 || form >= cat->plural().count()) __builtin_trap();
  }
  for (const auto& [context, entries] : cat->entries())
    for (const auto& [msgid, forms] : entries) {
      if (forms.empty()) continue;
      (void)cat->FindPlural(context, msgid, 3);
      // A translator's broken placeholders must not take the game down.
      (void)platform::FormatMessage(forms[0], msgid, {"1", "2"});
    }
  return 0;
}
