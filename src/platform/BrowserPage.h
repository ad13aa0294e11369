#pragma once
// The web page the browser build runs in: what the game tells the page and hears from it at
// once, between frames (a hidden page gets no frames). Outside a browser every call does nothing.

#include <functional>
#include <string>

namespace platform::browser {

/// True in the browser build.
bool InBrowser();

/// Shows one line to the player over the game: in a page, a message box would stop it.
void Notice(const std::string& text);

/// Hands a headless run's summary line to the page (the element with id `summary`).
void PublishSummary(const std::string& line);

/// The first frame of the game is on screen (the page drops its loading text and marks the time).
void FirstFrameShown();

/// The game ended before its frames began (a bad flag, a save that cannot be opened): the page
/// shows the last error line, as a terminal would.
void Exited(int code);

/// What the page reports as it happens.
enum class PageEvent {
  Hidden,   ///< the tab went behind another, the phone locked or went home
  Shown,    ///< the tab is in front again
  Leaving,  ///< the page is being closed or navigated away from
  Back,     ///< the phone's Back (the page stays: the game reads it as the Back key)
};

/// The one handler of the page's events (null removes it).
void SetPageHandler(std::function<void(PageEvent)> handler);

}  // namespace platform::browser
