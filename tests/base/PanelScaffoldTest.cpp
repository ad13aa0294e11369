// The panel scaffold of the UI kit: the dim layer takes the presses under a panel, the close cross
// sits in the window's corner, and Escape or the phone's Back key press it.

#include <SDL.h>
#include <gtest/gtest.h>

#include "base/UiKit.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "support/UiFixture.h"

namespace {

using namespace platform;
namespace ui = game::ui;

class PanelScaffoldTest : public UiFixture {
 protected:
  /// A button on the canvas below where the window goes, then a panel over it: root, dim, window
  /// with title and close cross.
  void Build() {
    under = AddButton("Under", {0, -600}, {300, 300}, &underClicks);
    GameObject* root = ui::Fill(*scene, "Panel", &canvas->gameObject()->transform);
    ui::DimLayer(*scene, &root->transform);
    window = ui::Window(*scene, "Window", &root->transform, {0, 100}, {800, 600});
    title = ui::WindowTitle(*scene, &window->transform, "Title", 80);
    close = ui::CloseCross(*scene, &window->transform, {50, 60});
    close->onClick.Add([this] { ++closeClicks; });
    pointer.Frames(2);
  }

  Button* under = nullptr;
  GameObject* window = nullptr;
  Text* title = nullptr;
  Button* close = nullptr;
  int underClicks = 0, closeClicks = 0;
};

TEST_F(PanelScaffoldTest, TheDimTakesEveryPressUnderThePanel) {
  Build();
  pointer.Tap(ScreenCenter(under->gameObject()));
  EXPECT_EQ(underClicks, 0);
  EXPECT_EQ(underClicks, 0) << "a button beside the window lies under the dim";
  EXPECT_EQ(closeClicks, 0);
}

TEST_F(PanelScaffoldTest, TheCrossSitsInTheWindowsCornerAndTheTitleAlongItsTop) {
  Build();
  // The window spans x -400..400 and y -200..400 around the canvas middle (540, 960 on screen).
  const Vector2 cross = ScreenCenter(close->gameObject());
  EXPECT_NEAR(cross.x, 540 + 400 - 50, 0.5f);
  EXPECT_NEAR(cross.y, 960 - 400 + 60, 0.5f);
  const Vector2 heading = ScreenCenter(title->gameObject());
  EXPECT_NEAR(heading.x, 540, 0.5f);
  EXPECT_NEAR(heading.y, 960 - 400 + 40 + 60, 0.5f);
  pointer.Tap(cross);
  EXPECT_EQ(closeClicks, 1);
}

TEST_F(PanelScaffoldTest, EscapeAndBackPressTheCross) {
  Build();
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    const int before = closeClicks;
    engine.input.QueueKeyDown(key);
    pointer.Frames(2);
    EXPECT_EQ(closeClicks, before + 1) << SDL_GetKeyName(key);
  }
  EXPECT_EQ(underClicks, 0);
}

}  // namespace
