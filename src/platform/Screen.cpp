#include "platform/Screen.h"

namespace platform {

namespace {
// The default portrait window, so headless runs without a renderer have a screen to point at.
int screenWidth = 540;
int screenHeight = 960;
}  // namespace

int Screen::width() {
  return screenWidth;
}
int Screen::height() {
  return screenHeight;
}

void Screen::SetSize(int width, int height) {
  screenWidth = width > 0 ? width : 1;
  screenHeight = height > 0 ? height : 1;
}

}  // namespace platform
