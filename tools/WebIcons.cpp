// Writes the browser build's icons into a folder (scripts/web icons writes web/icons/).
// Usage: orefall_web_icons SPRITES_DIR OUT_DIR

#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/WebIcons.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: orefall_web_icons SPRITES_DIR OUT_DIR\n");
    return 2;
  }
  std::string error;
  auto sprites = platform::LoadSpriteDirectory(argv[1], &error);
  if (!sprites) {
    std::fprintf(stderr, "orefall_web_icons: %s\n", error.c_str());
    return 1;
  }
  // Icons are written one at a time and the first failure ends the run, so files finished before
  // it stay in the folder.
  for (const game::WebIcon& icon : game::kWebIcons) {
    auto px = game::RenderWebIcon(*sprites, icon, &error);
    if (!px) {
      std::fprintf(stderr, "orefall_web_icons: %s\n", error.c_str());
      return 1;
    }
    std::vector<unsigned char> bytes(px->size() * 4);
    // Splits each 32-bit pixel from the top byte down with shifts 24, 16, 8 and 0, so 0x11223344
    // becomes 11 22 33 44 whatever the machine's byte order.
    for (size_t i = 0; i < px->size(); ++i)
      for (int c = 0; c < 4; ++c) bytes[i * 4 + c] = static_cast<unsigned char>((*px)[i] >> (24 - 8 * c));
    const std::string file = (std::filesystem::path(argv[2]) / icon.file).string();
    // The last argument is the row length in bytes, with no padding. The output folder must
    // already exist, since stb only opens the file.
    if (!stbi_write_png(file.c_str(), icon.size, icon.size, 4, bytes.data(), icon.size * 4)) {
      std::fprintf(stderr, "orefall_web_icons: cannot write %s\n", file.c_str());
      return 1;
    }
    std::printf("%s\n", file.c_str());
  }
  return 0;
}
