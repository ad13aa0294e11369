#pragma once
// A text label in an element's rectangle, with colour markup, outline and optional best fit.

#include <string>
#include <string_view>

#include "platform/i18n/Tr.h"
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

  /// What the label shows (in the current language when it shows a message).
  const std::string& text() const;
  /// Shows `value` as written; drops a message set before.
  void SetText(std::string_view value);
  /// Shows `message` in the current language, and again in the new one after every change of
  /// language, without the owner doing anything.
  void SetMessage(Message message);
  /// The message the label shows; null after SetText.
  const Message* message() const { return hasMessage_ ? &message_ : nullptr; }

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

  /// Resolves the message again when the language changed since it last was.
  void RefreshMessage() const;
  void Assign(std::string_view value) const;

  // Mutable: reading the text of a message label resolves it in the language of the moment.
  mutable std::string text_;
  mutable uint64_t textVersion_ = 1;
  Message message_;
  bool hasMessage_ = false;
  mutable uint64_t messageLanguage_ = 0;
  LayoutKey key_;
  bool haveLayout_ = false;
  TextLayout layout_;
  float unitsPerPixel_ = 1.f;
};

}  // namespace platform
