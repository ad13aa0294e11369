// A Tiled map text; its tile set references resolve beside the game's own maps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/render/Assets.h"
#include "platform/tilemap/TiledLoader.h"
#include "platform/tilemap/Tilemap.h"

// Parses the bytes as map text and, when a map results, passes it to SaveTiledMap, so one input
// exercises both directions. The saved result is discarded, not compared.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::SetLogLevel(spdlog::level::off), true);
  (void)quiet;
  // Static, so the path is built on the first input and reused.
  static const std::string path = (platform::Assets::Dir() / "maps" / "fuzz.tmj").string();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::TiledLoadOptions options;
  options.typeOreNames = {"Dirt", "Stone", "Coal", "Iron", "Gold"};
  auto map = platform::ParseTiledMap(text, path, options);
  if (!map) return 0;
  (void)platform::SaveTiledMap(*map);
  return 0;
}
