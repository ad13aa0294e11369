// Stored date texts (free spin, daily claim): parse, and what parses writes back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = platform::DateTime::ParseIso(text);
  if (!parsed) return 0;
  auto again = platform::DateTime::ParseIso(parsed->ToIso());
  if (!again || *again != *parsed) __builtin_trap();
  (void)parsed->Year();
  (void)parsed->Month();
  (void)parsed->Day();
  return 0;
}
