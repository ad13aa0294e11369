#pragma once
// A sprite (or a solid colour) over an element's rectangle: simple, 9-sliced or partly filled.

#include <string_view>

#include "platform/ui/Graphic.h"

namespace platform {

class SpriteAtlas;
struct Sprite;

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  /// Where the fill starts. Horizontal: Left/Right; vertical: Bottom/Top; radial: the side its
  /// first ray points to.
  enum class FillOrigin { Left, Right, Bottom, Top };

  /// Null draws a solid rectangle in `color`.
  const Sprite* sprite = nullptr;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  /// Filled part, 0..1.
  float fillAmount = 1.f;
  /// Radial fills sweep clockwise (else counter-clockwise).
  bool fillClockwise = true;
  /// Sliced: draw the middle piece.
  bool fillCenter = true;
  /// Simple and filled: fit the sprite inside the rectangle keeping its proportions.
  bool preserveAspect = false;
  /// Canvas units per source pixel for 9-slice borders and SetNativeSize (pixel art drawn big).
  float pixelScale = 6.f;

  bool SetSprite(const SpriteAtlas& atlas, std::string_view name);
  /// Sizes the rectangle to the sprite's pixels times pixelScale.
  void SetNativeSize();

  void DrawUi(RenderContext& context, const UiDrawState& state) override;

 private:
  void DrawSliced(RenderContext& ctx, const Frame& f, const Rect& r, Color c, bool grey);
  void DrawRadial(RenderContext& ctx, const Frame& f, const Rect& r, Color c, bool grey);
};

}  // namespace platform
