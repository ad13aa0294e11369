// Compares two screenshots pixel by pixel: the look must not move when only the way of drawing
// changes. Prints "same" or how many pixels differ, by how much and where; with a third path it
// writes the differing pixels in red over a dimmed copy of the first picture.
// Usage: orefall_shotcmp A.png B.png [DIFF.png]     exit 0 same, 1 different, 2 unreadable

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

struct Picture {
  int w = 0, h = 0;
  std::unique_ptr<unsigned char, decltype(&stbi_image_free)> px{nullptr, stbi_image_free};
};

bool Load(const char* path, Picture& out) {
  int channels = 0;
  out.px.reset(stbi_load(path, &out.w, &out.h, &channels, 4));
  if (!out.px) std::fprintf(stderr, "orefall_shotcmp: cannot read '%s' (%s)\n", path, stbi_failure_reason());
  return out.px != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: orefall_shotcmp A.png B.png [DIFF.png]\n");
    return 2;
  }
  Picture a, b;
  if (!Load(argv[1], a) || !Load(argv[2], b)) return 2;
  if (a.w != b.w || a.h != b.h) {
    std::printf("different sizes: %dx%d and %dx%d\n", a.w, a.h, b.w, b.h);
    return 1;
  }
  long long differing = 0;
  int most = 0, x0 = a.w, y0 = a.h, x1 = -1, y1 = -1;
  std::vector<unsigned char> diff(static_cast<size_t>(a.w) * a.h * 4);
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) {
      const size_t i = (static_cast<size_t>(y) * a.w + x) * 4;
      int d = 0;
      for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(a.px.get()[i + c] - b.px.get()[i + c]));
      unsigned char* o = &diff[i];
      if (d == 0) {
        for (int c = 0; c < 3; ++c) o[c] = static_cast<unsigned char>(a.px.get()[i + c] / 3);
        o[3] = 255;
        continue;
      }
      ++differing;
      most = std::max(most, d);
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
      o[0] = 255;
      o[1] = o[2] = 0;
      o[3] = 255;
    }
  if (differing == 0) {
    std::printf("same (%dx%d)\n", a.w, a.h);
    return 0;
  }
  std::printf("%lld of %d pixels differ, by up to %d, within x %d..%d, y %d..%d\n", differing, a.w * a.h,
              most, x0, x1, y0, y1);
  if (argc == 4 && !stbi_write_png(argv[3], a.w, a.h, 4, diff.data(), a.w * 4))
    std::fprintf(stderr, "orefall_shotcmp: cannot write '%s'\n", argv[3]);
  return 1;
}
