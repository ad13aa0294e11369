#pragma once
// Feeds SDL's window, mouse, touch and key events into the engine's input.

namespace platform {

class Engine;
class Renderer;

struct PumpResult {
  /// The window was closed, Ctrl+Q (Cmd+Q) was pressed or the app is being terminated.
  bool quit = false;
  /// The app is about to go to the background, or its window or tab was hidden (save now; the
  /// OS may end it there).
  bool background = false;
  /// The app came back to the foreground, or its window was shown. Never set together with
  /// `background`: of several such events in one pump the last one counts.
  bool foreground = false;
  /// The output size changed (the renderer and Screen have the new size).
  bool resized = false;
};

/// Drains SDL's event queue. Mouse and touch act as one primary pointer in output pixels:
/// the left button or the first finger down presses, moving drags, lifting releases (other
/// fingers and buttons are ignored, and so are the mouse events SDL makes up from touches).
/// Moves between presses and releases are merged into the last one. A press still held when
/// the window loses focus or the app goes to the background is released where the pointer
/// was. Key presses (not repeats) go to QueueKeyDown with the SDL keycode, but for the quit
/// shortcut.
PumpResult PumpSdlEvents(Engine& engine, Renderer& renderer);

}  // namespace platform
