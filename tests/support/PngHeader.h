#pragma once
// Reads the header of a PNG file, to check screenshots without decoding them.

#include <optional>
#include <string>

namespace testsupport {

struct PngHeader {
  int width = 0;
  int height = 0;
  int bitDepth = 0;
  int colorType = 0;  ///< 6: RGBA, 2: RGB
};

/// The IHDR fields of the file; empty when it is missing or does not start as a PNG does.
std::optional<PngHeader> ReadPngHeader(const std::string& path);

}  // namespace testsupport
