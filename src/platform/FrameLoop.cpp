#include "platform/FrameLoop.h"

#include <SDL.h>

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

#ifdef __EMSCRIPTEN__

namespace {

struct BrowserLoop {
  FramePace pace;
  std::function<bool()> frame;
  std::function<void()> done;
};
BrowserLoop* running = nullptr;

// Headless in a page: frames until about this much time has passed, then the page's turn.
constexpr double kFastSliceMs = 30.0;

void OneTurn(void* arg) {
  auto* loop = static_cast<BrowserLoop*>(arg);
  bool more = true;
  if (loop->pace == FramePace::Fast) {
    // The clock is a call out to the page: read it every few frames.
    const double start = emscripten_get_now();
    for (int n = 1; more; ++n) {
      more = loop->frame();
      if (n % 8 == 0 && emscripten_get_now() - start >= kFastSliceMs) break;
    }
  } else {
    more = loop->frame();
  }
  if (more) return;
  emscripten_cancel_main_loop();
  running = nullptr;
  std::function<void()> done = std::move(loop->done);
  delete loop;
  if (done) done();
}

}  // namespace

void RunFrameLoop(FramePace pace, std::function<bool()> frame, std::function<void()> done) {
  running = new BrowserLoop{pace, std::move(frame), std::move(done)};
  // Display: the browser's animation frames. Fast: a turn as soon as the page has had one.
  emscripten_set_main_loop_arg(OneTurn, running, 0, false);
  if (pace == FramePace::Fast) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
}

#else

void RunFrameLoop(FramePace pace, std::function<bool()> frame, std::function<void()> done) {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  while (true) {
    const uint64_t start = SDL_GetPerformanceCounter();
    if (!frame()) break;
    if (pace != FramePace::Display) continue;
    // vsync paces the loop; without it, keep to about 60 frames a second
    const double ms = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 / freq;
    if (ms < 15.0) SDL_Delay(static_cast<Uint32>(16.0 - ms));
  }
  if (done) done();
}

#endif

}  // namespace platform
