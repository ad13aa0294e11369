// A Tiled tile set file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/tilemap/TiledLoader.h"

// Writes each input to a temporary file, loads it by path as a tile set, and saves the set again
// when loading succeeds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::SetLogLevel(spdlog::level::off), true);
  (void)quiet;
  static const std::string path = "/tmp/orefall-fuzz-" + std::to_string(::getpid()) + ".tsj";
  {
    // The inner scope closes the stream, so the loader finds the whole input on disk; trunc drops
    // the previous, perhaps longer, one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  platform::TiledLoadOptions options;
  options.typeOreNames = {"Dirt", "Stone", "Coal", "Iron", "Gold"};
  auto set = platform::LoadTiledTileset(path, options);
  if (set) (void)platform::SaveTiledTileset(*set);
  return 0;
}
