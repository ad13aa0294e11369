// A Tiled map text; its tile set references resolve beside the game's own maps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Tilemap.h"
#include "platform/TiledLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::SetLogLevel(spdlog::level::off), true);
  (void)quiet;
  static const std::string path = (platform::Assets::Dir() / "maps" / "fuzz.tmj").string();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::TiledLoadOptions options;
  options.typeOreNames = {"Dirt", "Stone", "Coal", "Iron", "Gold"};
  auto map = platform::ParseTiledMap(text, path, options);
  if (!map) return 0;
  (void)platform::SaveTiledMap(*map);
  return 0;
}
