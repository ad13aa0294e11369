#pragma once
// Size of the screen the game draws to and reads pointers from, in pixels.

#include "platform/core/Rect.h"

namespace platform {

/// The renderer sets the size when it opens or resizes; headless runs and tests may set it directly.
class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
  /// The widest shape the game is drawn in (width over height): a portrait phone.
  static constexpr int kWidestW = 9, kWidestH = 16;
  /// Where the game goes on an output of that many pixels: all of a portrait output, a centred
  /// portrait column of a wider one (a desktop window), with bars left and right.
  static RectInt GameRect(int outputWidth, int outputHeight);
  /// The part of a screen of that size that a phone keeps clear of its status bar, notch and
  /// home bar (top-left origin): a phone taller than 9:18 loses a band at the top and bottom.
  static RectInt SafeAreaFor(int width, int height);
  /// The safe area of the current screen: inside the device's own insets once they are known,
  /// else by the rule of SafeAreaFor.
  static RectInt SafeArea();
  /// The insets the device itself reports at the top and bottom of the screen, in its pixels (a
  /// browser tells the page its notch and home bar); they take the place of the rule by shape.
  static void SetDeviceInsets(int top, int bottom);
  /// Back to the rule by shape.
  static void ClearDeviceInsets();
  /// Flips a y-down screen point (pointer events) to the y-up pixel space canvases use, and back.
  static float FlipY(float y) { return static_cast<float>(height()) - y; }
};

}  // namespace platform
