#pragma once
// A text label in an element's rectangle, with colour markup, outline and optional best fit.

#include <string>
#include <string_view>

#include "platform/render/TextAnchor.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Graphic.h"

namespace platform {

/// Drawn with the font of FontLibrary at the on-screen pixel size. The layout is redone only
/// when the text, the size or the rectangle change; the rasterized pieces are cached by the
/// renderer, so a static label costs no text work per frame.
class Text : public Graphic {
 public:
  Text() = default;
  explicit Text(std::string_view initial) : text_(initial) {}

  /// Height of a line of text in canvas units.
  float fontSize = 48.f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Outline around the letters (numbers read on any background); 0 for none. Canvas units.
  float outlineWidth = 0.f;
  Color outlineColor{0.10f, 0.07f, 0.09f, 1.f};
  /// Shrinks the size from fontSize down to minSize until the text fits the rectangle.
  bool bestFit = false;
  float minSize = 12.f;
  /// Breaks lines at spaces to stay inside the rectangle's width.
  bool wrap = true;
  /// Reads <color=...> markup (else shows it).
  bool richText = true;
  float lineSpacing = 1.f;

  const std::string& text() const { return text_; }
  void SetText(std::string_view value);

  void DrawUi(RenderContext& context, const UiDrawState& state) override;

  /// The layout at the current on-screen size (rebuilt when needed); pixel units.
  const TextLayout& CurrentLayout();
  /// Size the text needs without wrapping, in canvas units.
  Vector2 PreferredSize();
  /// Canvas units per layout pixel of the current layout.
  float unitsPerPixel() const { return unitsPerPixel_; }

 private:
  struct LayoutKey {
    uint64_t textVersion = 0;
    int maxPixels = 0, minPixels = 0;
    int boxW = 0, boxH = 0;
    bool wrap = false, bestFit = false, richText = false;
    float lineSpacing = 0;
    int fontGeneration = -1;
    bool operator==(const LayoutKey&) const = default;
  };
  /// Pixels per canvas unit of the element on screen (its lossy scale, without press scaling).
  float ScreenScale() const;

  std::string text_;
  uint64_t textVersion_ = 1;
  LayoutKey key_;
  bool haveLayout_ = false;
  TextLayout layout_;
  float unitsPerPixel_ = 1.f;
};

}  // namespace platform
