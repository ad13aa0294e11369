#pragma once
// The browser build's save folder: in the page's memory while the game runs, copied to the
// browser's own storage (IndexedDB) by the page's script. Outside a browser nothing happens.

#include <functional>
#include <string>

namespace platform {

class BrowserStorage {
 public:
  /// True in a browser build.
  static bool Present();
  /// Copies the folder to the browser's storage soon: within about a second of the first call
  /// since the last copy, so a burst of commits is one copy.
  static void FlushSoon();
  /// Starts the copy at once (the tab hides, the page is left).
  static void FlushNow();
  /// Called once a run, the first time the browser will not take the copy (its storage is
  /// full), with the reason; the page keeps the folder in memory and copies it again at the
  /// next commit and every few seconds until it lands.
  static void SetOnFailing(std::function<void(const std::string& reason)> handler);
  /// The page calls this (through its script) when a copy failed.
  static void ReportFailure(const std::string& reason);
};

}  // namespace platform
