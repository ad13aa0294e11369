#pragma once
// Size of the screen the game draws to and reads pointers from, in pixels.

namespace platform {

/// The renderer sets the size when it opens or resizes; headless runs and tests may set it directly.
class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
  /// Flips a y-down screen point (pointer events) to the y-up pixel space canvases use, and back.
  static float FlipY(float y) { return static_cast<float>(height()) - y; }
};

}  // namespace platform
