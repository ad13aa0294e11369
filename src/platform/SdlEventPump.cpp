#include "platform/SdlEventPump.h"

#include <SDL.h>

#include <optional>

#include "platform/Engine.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {
// The finger that is the pointer while it is down, the mouse button state, and where the
// pointer was last (for a release the window never saw).
std::optional<SDL_FingerID> primaryFinger;
bool mouseDown = false;
Vector2 lastPoint{};
}  // namespace

PumpResult PumpSdlEvents(Engine& engine, Renderer& renderer) {
  PumpResult result;
  Input& input = engine.input;
  bool haveMove = false;
  Vector2 pendingMove{};
  auto flushMove = [&] {
    if (haveMove) input.QueuePointer(PointerAction::Move, pendingMove);
    haveMove = false;
  };
  auto queue = [&](PointerAction action, Vector2 p) {
    flushMove();
    lastPoint = p;
    input.QueuePointer(action, p);
  };
  // Focus lost or sent to the background while pressed: the release will never come.
  auto releaseHeld = [&] {
    if (!mouseDown && !primaryFinger) return;
    mouseDown = false;
    primaryFinger.reset();
    queue(PointerAction::Up, haveMove ? pendingMove : lastPoint);
  };
  // Only the last of several moves between background and foreground in one pump counts.
  auto toBackground = [&] {
    result.background = true;
    result.foreground = false;
    releaseHeld();
  };
  auto toForeground = [&] {
    result.foreground = true;
    result.background = false;
  };
  auto fingerPoint = [&](const SDL_TouchFingerEvent& f) {
    return renderer.OutputToGame(
        {f.x * static_cast<float>(renderer.width()), f.y * static_cast<float>(renderer.height())});
  };

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        result.quit = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        toBackground();
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        toForeground();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
          renderer.SyncWindowSize();
          result.resized = true;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          releaseHeld();
        } else if (e.window.event == SDL_WINDOWEVENT_HIDDEN) {
          // A browser tab put behind another, a minimised window: as a phone app going away.
          toBackground();
        } else if (e.window.event == SDL_WINDOWEVENT_SHOWN) {
          toForeground();
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || primaryFinger) break;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (!down && !mouseDown) break;  // a release of a press made elsewhere
        // A second press without a release: the release was lost; the event system ends the
        // old press before the new one.
        mouseDown = down;
        queue(down ? PointerAction::Down : PointerAction::Up,
              renderer.WindowToPixels({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || primaryFinger) break;
        pendingMove =
            renderer.WindowToPixels({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        haveMove = true;
        break;
      case SDL_FINGERDOWN:
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || primaryFinger || mouseDown) break;
        primaryFinger = e.tfinger.fingerId;
        queue(PointerAction::Down, fingerPoint(e.tfinger));
        break;
      case SDL_FINGERMOTION:
        if (!primaryFinger || e.tfinger.fingerId != *primaryFinger) break;
        pendingMove = fingerPoint(e.tfinger);
        lastPoint = pendingMove;
        haveMove = true;
        break;
      case SDL_FINGERUP:
        if (!primaryFinger || e.tfinger.fingerId != *primaryFinger) break;
        primaryFinger.reset();
        queue(PointerAction::Up, fingerPoint(e.tfinger));
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        // Ctrl+Q (Cmd+Q on a Mac) quits as closing the window does: the quit saves.
        if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0) {
          result.quit = true;
          break;
        }
        input.QueueKeyDown(static_cast<int>(e.key.keysym.sym));
        break;
      default:
        break;
    }
  }
  flushMove();
  return result;
}

}  // namespace platform
