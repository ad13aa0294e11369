#pragma once
// What a canvas passes down while drawing: group alpha, disabled grey, press scaling.

#include "platform/core/Math.h"

namespace platform {

struct UiDrawState {
  /// Product of the CanvasGroup alphas above.
  float alpha = 1.f;
  /// Under a disabled button: drawn desaturated.
  bool grey = false;
  /// Draw-time scaling of pressed buttons (not seen by layout or raycasts):
  /// drawn = offset + world * scale.
  Vector2 offset{0, 0};
  float scale = 1.f;

  Vector2 Map(Vector2 world) const { return offset + world * scale; }
  /// Adds a scaling by `s` about `pivot` (interface world), applied before the ones above.
  void AddScale(Vector2 pivot, float s) {
    offset = offset + pivot * (scale * (1.f - s));
    scale *= s;
  }
};

}  // namespace platform
