#pragma once
// Rich text broken into lines of same-colour, same-face pieces, measured at a pixel size.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/FontLibrary.h"

namespace platform {

/// One piece of a line, drawn as one texture.
struct TextSegment {
  std::string text;
  /// The span colour of the markup; `hasColor` false means the label's colour.
  Color color;
  bool hasColor = false;
  FontFace face = FontFace::Primary;
  int line = 0;
  /// Left edge and top in pixels, relative to the line start and the block top.
  float x = 0, y = 0;
  float width = 0;
};

struct TextLine {
  float width = 0;
};

struct TextLayoutOptions {
  int pixelSize = 32;
  /// Lines break at spaces to stay within this width; 0 or less: no wrapping.
  float wrapWidth = 0;
  bool richText = true;
  /// Multiplies the font's line distance.
  float lineSpacing = 1.f;
};

class TextLayout {
 public:
  /// Lays the text out; empty (no segments) when no font is available.
  static TextLayout Build(std::string_view text, const TextLayoutOptions& options);
  /// As Build, over `out`: its buffers are reused, so a relayout allocates nothing once they
  /// have grown to the text.
  static void BuildInto(TextLayout& out, std::string_view text, const TextLayoutOptions& options);

  std::vector<TextSegment> segments;
  std::vector<TextLine> lines;
  int pixelSize = 0;
  /// Bounds of the block in pixels: widest line, and lines times line distance.
  float width = 0, height = 0;
  float lineHeight = 0;
};

}  // namespace platform
