// Writes the game's icon in every size of the desktop's icon theme, from the game's sprites.
// Usage: orefall_icon SPRITES_DIR OUT_DIR   (writes OUT_DIR/<n>x<n>/apps/orefall.png)

#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppIcon.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: orefall_icon SPRITES_DIR OUT_DIR\n");
    return 2;
  }
  std::string error;
  auto sprites = platform::LoadSpriteDirectory(argv[1], &error);
  if (!sprites) {
    std::fprintf(stderr, "orefall_icon: %s\n", error.c_str());
    return 1;
  }
  for (int size : game::kIconSizes) {
    auto px = game::RenderIcon(*sprites, size, &error);
    if (!px) {
      std::fprintf(stderr, "orefall_icon: %s\n", error.c_str());
      return 1;
    }
    // PNG wants the bytes R, G, B, A.
    std::vector<unsigned char> bytes(px->size() * 4);
    for (size_t i = 0; i < px->size(); ++i)
      for (int c = 0; c < 4; ++c) bytes[i * 4 + c] = static_cast<unsigned char>((*px)[i] >> (24 - 8 * c));
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[2]) / name / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string file = (dir / "orefall.png").string();
    if (ec || !stbi_write_png(file.c_str(), size, size, 4, bytes.data(), size * 4)) {
      std::fprintf(stderr, "orefall_icon: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
