// The stored tile damage text, as read back at start.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/JsonHelper.h"
#include "mine/TileController.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::SetLogLevel(spdlog::level::off), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto items = game::JsonHelper::FromJson<game::TileController::SaveItem>(text);
  // What was read must write back and read again the same.
  std::string again = game::JsonHelper::ToJson(items);
  auto round = game::JsonHelper::FromJson<game::TileController::SaveItem>(again);
  if (round.size() != items.size()) __builtin_trap();
  return 0;
}
