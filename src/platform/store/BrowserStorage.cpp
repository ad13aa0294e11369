/*
 * Passes save-folder copy requests to the page's script and brings its failure reports back to one
 * handler; outside a browser build the requests do nothing.
 */
#include "platform/store/BrowserStorage.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

namespace {
std::function<void(const std::string&)>& OnFailing() {
  static std::function<void(const std::string&)> handler;
  return handler;
}
}  // namespace

void BrowserStorage::SetOnFailing(std::function<void(const std::string&)> handler) {
  OnFailing() = std::move(handler);
}

void BrowserStorage::ReportFailure(const std::string& reason) {
  // The player hears of it once a run, as of a full disk; the page's console has every episode.
  static bool told = false;
  if (told) return;
  // Set before the handler runs, so a failure reported from inside it does not call it again.
  told = true;
  if (OnFailing()) OnFailing()(reason);
}

#ifdef __EMSCRIPTEN__

bool BrowserStorage::Present() { return true; }

void BrowserStorage::FlushSoon() {
  // Without the page's storage object the request is silently skipped.
  EM_ASM({ if (Module.orefallStorage) Module.orefallStorage.soon(); });
}

void BrowserStorage::FlushNow() {
  EM_ASM({ if (Module.orefallStorage) Module.orefallStorage.now(); });
}

// C linkage and KEEPALIVE keep this function in the build under a plain name the script can call.
extern "C" EMSCRIPTEN_KEEPALIVE void orefall_storage_failed(const char* reason) {
  BrowserStorage::ReportFailure(reason ? reason : "the browser's storage refused the save");
}

#else

bool BrowserStorage::Present() { return false; }
void BrowserStorage::FlushSoon() {}
void BrowserStorage::FlushNow() {}

#endif

}  // namespace platform
