#pragma once
// Opening a web page in the system browser.

#include <string>

namespace platform {

/// Opens `url` through SDL_OpenURL. Without a window (headless runs, tests) it only logs; a
/// failure is logged with SDL's reason. True when the browser was asked.
bool OpenInBrowser(const std::string& url);

}  // namespace platform
