#pragma once
// The colour markup of text labels: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=red>, nested.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

/// A stretch of text in one colour; no colour means the label's own.
struct RichTextRun {
  std::string text;
  std::optional<Color> color;
  bool operator==(const RichTextRun&) const = default;
};

/// Splits marked-up text into runs. Rules:
/// - `<color=V>` ... `</color>` colours its span; spans nest and an inner one wins. V is
///   #RGB, #RGBA, #RRGGBB, #RRGGBBAA or a name (red, green, blue, white, black, yellow, orange,
///   ...), optionally in double quotes. A span left open runs to the end of the text.
/// - The style tags b, i, u, s and size are dropped (the font has one weight and one size).
/// - A `</color>` with no open span is dropped.
/// - Anything else that looks like a tag (unknown names, a colour that does not parse, a `<`
///   without its `>`) stays in the text literally.
std::vector<RichTextRun> ParseRichText(std::string_view text);
/// As ParseRichText into the first slots of `runs` (reused, never shrunk); returns how many.
size_t ParseRichTextInto(std::string_view text, std::vector<RichTextRun>& runs);

/// The text with every recognised tag removed.
std::string StripRichText(std::string_view text);

/// Parses a colour value of the markup (#hex or a name); nullopt when it is not one.
std::optional<Color> ParseMarkupColor(std::string_view value);

}  // namespace platform
