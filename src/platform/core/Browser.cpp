#include "platform/core/Browser.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace platform {

bool OpenInBrowser(const std::string& url) {
  if (url.empty()) {
    LogWarning("Browser: no address to open");
    return false;
  }
  // Headless runs and tests have no window, and no one to read the page.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    LogInfo("Browser: no window, not opening {}", url);
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    LogWarning("Browser: cannot open {}: {}", url, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace platform
