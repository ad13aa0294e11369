/*
 * Carries messages between the game and its web page. Outgoing calls run JavaScript on
 * Module.orefallPage, and do nothing if the page has not set it; incoming events pass through one
 * stored handler. Other builds get empty functions, so callers need no conditional code.
 */
#include "platform/BrowserPage.h"

#include <utility>

#include "platform/core/Screen.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform::browser {

namespace {
std::function<void(PageEvent)>& Handler() {
  // Built on first use, so it is ready even if set during static initialisation elsewhere.
  static std::function<void(PageEvent)> handler;
  return handler;
}
}  // namespace

void SetPageHandler(std::function<void(PageEvent)> handler) { Handler() = std::move(handler); }

#ifdef __EMSCRIPTEN__

bool InBrowser() { return true; }

void Notice(const std::string& text) {
  // UTF8ToString copies the text during this synchronous call, so the pointer need not outlive it.
  EM_ASM({ if (Module.orefallPage) Module.orefallPage.notice(UTF8ToString($0)); }, text.c_str());
}

void PublishSummary(const std::string& line) {
  EM_ASM({ if (Module.orefallPage) Module.orefallPage.summary(UTF8ToString($0)); }, line.c_str());
}

void FirstFrameShown() {
  EM_ASM({ if (Module.orefallPage) Module.orefallPage.firstFrame(); });
}

void Exited(int code) {
  EM_ASM({ if (Module.orefallPage) Module.orefallPage.exited($0); }, code);
}

#else

bool InBrowser() { return false; }
void Notice(const std::string&) {}
void PublishSummary(const std::string&) {}
void FirstFrameShown() {}
void Exited(int) {}

#endif

}  // namespace platform::browser

#ifdef __EMSCRIPTEN__
// Called by the page's script (web/orefall-page.js).
extern "C" {

// Exported under its plain C name for the script. Numbers outside 0 (Hidden) to 3 (Back) are
// ignored; an enumerator added after Back needs this bound moved.
EMSCRIPTEN_KEEPALIVE void orefall_page_event(int event) {
  auto& handler = platform::browser::Handler();
  if (handler && event >= 0 && event <= static_cast<int>(platform::browser::PageEvent::Back))
    handler(static_cast<platform::browser::PageEvent>(event));
}

/// The page's safe-area insets at the top and bottom, in the canvas's pixels.
EMSCRIPTEN_KEEPALIVE void orefall_safe_area(int top, int bottom) {
  platform::Screen::SetDeviceInsets(top, bottom);
}

}  // extern "C"
#endif
