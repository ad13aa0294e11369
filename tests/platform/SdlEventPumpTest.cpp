// SDL's mouse, touch, key and window events reach the engine's input as one primary pointer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/Engine.h"
#include "platform/SdlEventPump.h"
#include "platform/render/Renderer.h"

namespace platform {
namespace {

// Sends made-up events through SDL's own queue and records what comes out. A test queues events
// with Mouse, Finger or SDL_PushEvent, calls PumpAndFrame, then checks `seen`, engine.input and
// the returned PumpResult. The recording handler returns false for each event, and the button
// state in engine.input is still expected to follow.
class SdlEventPumpTest : public ::testing::Test {
 protected:
  SdlEventPumpTest() {
    // Has to be set before SDL starts its video, which is when the variable is read. The last
    // argument replaces a driver already chosen, so no display is needed.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    renderer = Renderer::CreateWindow(200, 400);
    engine.input.uiHandler = [this](const PointerInput& e) {
      seen.push_back(e);
      return false;
    };
    // Opening a window can queue window events of its own, which would otherwise reach the first
    // pump along with the test's events.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // The handler writes to `seen`, which is destroyed before `engine` because members go in reverse
  // order, so the handler is taken off first.
  ~SdlEventPumpTest() override { engine.input.uiHandler = nullptr; }

  // SDL_Event is a union, so the id and position have to go into the member that matches the type.
  // Positions are window pixels, and `button` is ignored for motion.
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = button;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  // Positions are fractions of the window, as SDL reports touches: 0.5, 0.25 in the 200 by 400
  // window is pixel 100, 100.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  // The frame runs after the pump, so key and button edges read afterwards come from the events
  // just pumped.
  PumpResult PumpAndFrame() {
    PumpResult r = PumpSdlEvents(engine, *renderer);
    engine.Frame(1.f / 60.f);
    return r;
  }

  Engine engine;
  std::unique_ptr<Renderer> renderer;
  std::vector<PointerInput> seen;
};

TEST_F(SdlEventPumpTest, MouseIsThePointerAndMovesBetweenEventsMerge) {
  ASSERT_NE(renderer, nullptr);
  Mouse(SDL_MOUSEMOTION, 5, 5);
  Mouse(SDL_MOUSEMOTION, 6, 6);
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  Mouse(SDL_MOUSEBUTTONDOWN, 11, 21, 0, SDL_BUTTON_RIGHT);  // other buttons are not the pointer
  Mouse(SDL_MOUSEMOTION, 30, 40);
  Mouse(SDL_MOUSEMOTION, 50, 60);
  Mouse(SDL_MOUSEBUTTONUP, 50, 60);
  PumpAndFrame();
  // Seven events leave four: the move to 5, 5 gives way to 6, 6, the right button drops out, and
  // 30, 40 gives way to 50, 60. A press ends a run of moves, so the order of moves and presses is
  // kept.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].action, PointerAction::Move);
  EXPECT_EQ(seen[0].screen, (Vector2{6, 6}));
  EXPECT_EQ(seen[1].action, PointerAction::Down);
  EXPECT_EQ(seen[1].screen, (Vector2{10, 20}));
  EXPECT_EQ(seen[2].action, PointerAction::Move);
  EXPECT_EQ(seen[2].screen, (Vector2{50, 60}));
  EXPECT_EQ(seen[3].action, PointerAction::Up);
  EXPECT_TRUE(engine.input.GetMouseButtonUp());
}

TEST_F(SdlEventPumpTest, FirstFingerIsThePointerInPixels) {
  ASSERT_NE(renderer, nullptr);
  Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID);  // made up by SDL from the touch
  Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);                    // a second finger
  Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
  Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  Finger(SDL_FINGERUP, 8, 0.8f, 0.8f);
  PumpAndFrame();
  // The made-up mouse press has the same position as the touch, so letting it through would show
  // up here as a second Down.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].action, PointerAction::Down);
  EXPECT_EQ(seen[0].screen, (Vector2{100, 100}));
  EXPECT_EQ(seen[1].action, PointerAction::Move);
  EXPECT_EQ(seen[1].screen, (Vector2{100, 200}));
  // Finger 8 has lifted by now, which must not release the pointer that finger 7 holds.
  EXPECT_TRUE(engine.input.GetMouseButton());

  // The lift comes in a later pump, so the finger that is the pointer has to be remembered between
  // pumps.
  Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  PumpAndFrame();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].action, PointerAction::Up);
  EXPECT_FALSE(engine.input.GetMouseButton());
}

TEST_F(SdlEventPumpTest, AWideWindowsPointerIsInTheGamesColumn) {
  ASSERT_NE(renderer, nullptr);
  renderer = Renderer::CreateWindow(800, 400);
  ASSERT_NE(renderer, nullptr);
  renderer->SetPortraitColumn(true);
  const RectInt column = renderer->gameRect();
  // With no bars column.x would be 0, and the checks below would pass even if the offset were
  // never taken off.
  ASSERT_GT(column.x, 0) << "a landscape window gets bars";
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  Mouse(SDL_MOUSEBUTTONDOWN, 400, 200);
  Mouse(SDL_MOUSEBUTTONUP, 400, 200);
  Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f);
  PumpAndFrame();
  ASSERT_EQ(seen.size(), 3u);
  // The window's middle is the column's middle, in the game's own pixels.
  EXPECT_EQ(seen[0].screen, (Vector2{400.f - column.x, 200}));
  // Touch fractions span the whole window, bars included: 0.5 * 800 is 400, less column.x, and
  // 0.25 * 400 is 100.
  EXPECT_EQ(seen[2].screen, (Vector2{400.f - column.x, 100}));
  // column.x is a whole number, so the middle can be off by a fraction of a pixel.
  EXPECT_NEAR(seen[0].screen.x, column.w * 0.5f, 1.f);
  Finger(SDL_FINGERUP, 3, 0.5f, 0.25f);
  PumpAndFrame();
}

TEST_F(SdlEventPumpTest, HeldPointerIsReleasedWhenTheWindowLosesFocus) {
  ASSERT_NE(renderer, nullptr);
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  Mouse(SDL_MOUSEMOTION, 15, 25);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&focus);
  Mouse(SDL_MOUSEBUTTONUP, 90, 90);  // the release of a press that already ended: ignored
  PumpAndFrame();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].action, PointerAction::Up);
  // The focus event has no position, so the release uses the last one known, 15, 25, and not the
  // later 90, 90.
  EXPECT_EQ(seen[2].screen, (Vector2{15, 25}));
  EXPECT_FALSE(engine.input.GetMouseButton());
}

TEST_F(SdlEventPumpTest, KeysQuitAndBackground) {
  ASSERT_NE(renderer, nullptr);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F12;
  SDL_PushEvent(&key);
  // SDL_PushEvent copies the event, so the same struct can be changed and queued again.
  key.key.keysym.sym = SDLK_a;
  key.key.repeat = 1;  // held: not a new press
  SDL_PushEvent(&key);
  SDL_Event e{};
  e.type = SDL_APP_WILLENTERBACKGROUND;
  SDL_PushEvent(&e);
  PumpResult r = PumpAndFrame();
  EXPECT_TRUE(engine.input.GetKeyDown(SDLK_F12));
  EXPECT_FALSE(engine.input.GetKeyDown(SDLK_a));
  EXPECT_TRUE(r.background);
  EXPECT_FALSE(r.quit);
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_TRUE(PumpAndFrame().quit);
}

TEST_F(SdlEventPumpTest, AHiddenWindowGoesToTheBackgroundAndTheLastMoveOfAPumpCounts) {
  ASSERT_NE(renderer, nullptr);
  auto window = [](Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
  };
  auto app = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
  };
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    // What the pump should report. When a case both hides and shows, only the later event sets its
    // flag; the earlier one must not leave both true.
    bool background, foreground;
  };
  const std::vector<Case> cases = {
      {"a phone app sent away", {app(SDL_APP_WILLENTERBACKGROUND)}, true, false},
      {"a browser tab behind another, a minimised window", {window(SDL_WINDOWEVENT_HIDDEN)}, true, false},
      {"shown again", {window(SDL_WINDOWEVENT_SHOWN)}, false, true},
      {"a phone app back", {app(SDL_APP_DIDENTERFOREGROUND)}, false, true},
      {"hidden and shown in one pump", {window(SDL_WINDOWEVENT_HIDDEN), window(SDL_WINDOWEVENT_SHOWN)}, false, true},
      {"shown and hidden in one pump", {window(SDL_WINDOWEVENT_SHOWN), window(SDL_WINDOWEVENT_HIDDEN)}, true, false},
      {"a focus change alone", {window(SDL_WINDOWEVENT_FOCUS_LOST)}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Copied from the const case because SDL_PushEvent takes a pointer to a non-const event. The
    // whole case is queued before its single pump.
    for (SDL_Event e : c.events) SDL_PushEvent(&e);
    PumpResult r = PumpAndFrame();
    EXPECT_EQ(r.background, c.background);
    EXPECT_EQ(r.foreground, c.foreground);
  }
  // A finger still down when the tab is hidden is lifted where it was.
  seen.clear();
  Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
  SDL_Event hidden = window(SDL_WINDOWEVENT_HIDDEN);
  SDL_PushEvent(&hidden);
  PumpAndFrame();
  // Down from the touch, then an Up that no finger event asked for.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].action, PointerAction::Up);
  EXPECT_FALSE(engine.input.GetMouseButton());
}

TEST_F(SdlEventPumpTest, CtrlOrCmdQQuitsOtherKeysArePressesForTheGame) {
  ASSERT_NE(renderer, nullptr);
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    bool quits;
  };
  // Quitting needs both Q and Ctrl or Cmd: Shift+Q and Ctrl+W go to the game, as do Escape and the
  // back key.
  const Case cases[] = {
      {SDLK_q, KMOD_LCTRL, true},      {SDLK_q, KMOD_RCTRL, true},       {SDLK_q, KMOD_LGUI, true},
      {SDLK_q, KMOD_NONE, false},      {SDLK_q, KMOD_LSHIFT, false},     {SDLK_w, KMOD_LCTRL, false},
      {SDLK_ESCAPE, KMOD_NONE, false}, {SDLK_AC_BACK, KMOD_NONE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << SDL_GetKeyName(c.sym) << " mod " << c.mod);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = c.sym;
    key.key.keysym.mod = c.mod;
    SDL_PushEvent(&key);
    PumpResult r = PumpAndFrame();
    EXPECT_EQ(r.quit, c.quits);
    // No key-up is sent between cases, so the second plain Q press has to register again without a
    // release.
    EXPECT_EQ(engine.input.GetKeyDown(c.sym), !c.quits) << "the game sees every key but the shortcut";
  }
}

}  // namespace
}  // namespace platform
