/*
 * Reads the first 26 bytes of a file and returns the image's size and pixel format if they form a
 * PNG signature followed by an IHDR chunk.
 */
#include "support/PngHeader.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace testsupport {

namespace {
uint32_t BigEndian(const unsigned char* p) {
  // Widening before the shift matters: p[0] << 24 as int would not fit from 128 up. Bytes 0, 0, 5,
  // 0 give 1280.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
}  // namespace

std::optional<PngHeader> ReadPngHeader(const std::string& path) {
  // Signature (8), then the first chunk: length (4), "IHDR" (4), width, height, depth, colour type.
  unsigned char b[26];
  std::ifstream f(path, std::ios::binary);
  if (!f.read(reinterpret_cast<char*>(b), sizeof b)) return std::nullopt;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::memcmp(b, kSignature, 8) != 0 || BigEndian(b + 8) != 13 || std::memcmp(b + 12, "IHDR", 4) != 0)
    return std::nullopt;
  PngHeader h;
  h.width = static_cast<int>(BigEndian(b + 16));
  h.height = static_cast<int>(BigEndian(b + 20));
  h.bitDepth = b[24];
  h.colorType = b[25];
  return h;
}

}  // namespace testsupport
