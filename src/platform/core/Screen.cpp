#include "platform/core/Screen.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// The default portrait window, so headless runs without a renderer have a screen to point at.
int screenWidth = 540;
int screenHeight = 960;
// The device's insets, when it reports them (top < 0: it does not).
int insetTop = -1;
int insetBottom = 0;
}  // namespace

int Screen::width() {
  return screenWidth;
}
int Screen::height() {
  return screenHeight;
}

RectInt Screen::GameRect(int outputWidth, int outputHeight) {
  const int w = outputWidth > 0 ? outputWidth : 1, h = outputHeight > 0 ? outputHeight : 1;
  // Wider than 9:16 (w * 16 > h * 9): keep the height, narrow the width.
  if (static_cast<long long>(w) * kWidestH <= static_cast<long long>(h) * kWidestW) return {0, 0, w, h};
  const int gw = std::max(1, static_cast<int>(static_cast<long long>(h) * kWidestW / kWidestH));
  return {(w - gw) / 2, 0, gw, h};
}

RectInt Screen::SafeAreaFor(int width, int height) {
  const int w = width > 0 ? width : 1, h = height > 0 ? height : 1;
  // Up to 9:18 phones have no notch over the game; taller ones put a status bar and a camera
  // cut-out at the top and a home bar at the bottom.
  if (static_cast<long long>(h) * 9 <= static_cast<long long>(w) * 18) return {0, 0, w, h};
  const int top = static_cast<int>(std::lround(w * 0.05)), bottom = static_cast<int>(std::lround(w * 0.03));
  return {0, top, w, std::max(1, h - top - bottom)};
}

RectInt Screen::SafeArea() {
  if (insetTop < 0) return SafeAreaFor(width(), height());
  // Insets bigger than the screen leave a one-pixel strip rather than nothing.
  const int top = std::min(insetTop, height() - 1);
  const int bottom = std::clamp(insetBottom, 0, height() - 1 - top);
  return {0, top, width(), std::max(1, height() - top - bottom)};
}

void Screen::SetDeviceInsets(int top, int bottom) {
  insetTop = std::max(0, top);
  insetBottom = std::max(0, bottom);
}

void Screen::ClearDeviceInsets() { insetTop = -1; }

void Screen::SetSize(int width, int height) {
  screenWidth = width > 0 ? width : 1;
  screenHeight = height > 0 ? height : 1;
}

}  // namespace platform
