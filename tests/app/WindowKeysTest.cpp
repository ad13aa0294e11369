// The desktop's keys in the windowed game: the quit shortcut saves and leaves with 0; Escape and
// the phone's Back close the panel on top, and only that one.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/GameApp.h"
#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "mine/TileController.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SdlHandles.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/RectTransform.h"
#include "support/Process.h"

using namespace platform;

namespace {

game::AppOptions WindowOptions(const std::string& dir) {
  game::AppOptions o;
  o.dataDir = dir;
  o.seed = 5;
  return o;
}

void PushKey(SDL_Keycode sym, Uint16 mod) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = sym;
  key.key.keysym.mod = mod;
  SDL_PushEvent(&key);
}

class WindowKeysTest : public ::testing::Test {
 protected:
  WindowKeysTest() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  testsupport::TempDir dir;
};

TEST_F(WindowKeysTest, CtrlQSavesThePendingMineAndExitsWithZero) {
  std::string stored;
  {
    // Events pushed before SDL's video starts would be dropped; hold it open around the window.
    SdlSubsystem video(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    game::AppOptions o = WindowOptions(dir.path());
    o.seconds = 3;  // a missed shortcut fails the frame count below instead of hanging
    game::GameApp app(o);
    ASSERT_TRUE(app.Start());
    app.RunHeadless(0.2);
    game::TileController* tiles = game::TileController::Instance;
    ASSERT_NE(tiles, nullptr);
    tiles->SaveHealthTile({0, -3, 0}, 7);  // a hit the ten-second save has not written yet
    ASSERT_TRUE(tiles->HasUnsavedChanges());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    PushKey(SDLK_q, KMOD_LCTRL);
    EXPECT_EQ(app.RunWindow(), 0);
    EXPECT_LE(app.frames(), 12 + 4) << "the loop ends at the shortcut, not at the time limit";
    app.Quit();
  }
  auto store = SqliteStore::Open(dir.path() + "/save.db");
  ASSERT_NE(store, nullptr);
  stored = store->GetString(game::keys::SaveDestroyTiles.name, "<unset>");
  EXPECT_NE(stored.find(R"({"pos":{"x":0,"y":-3,"z":0},"health":7})"), std::string::npos) << stored;
}

GameObject* Shown(Scene& scene, const char* name) {
  GameObject* g = scene.Find(name);
  return g && g->activeInHierarchy() ? g : nullptr;
}

void Tap(game::GameApp& app, GameObject* g) {
  Vector2 at = g->GetComponent<RectTransform>()->ScreenCenter();
  app.engine().input.QueuePointer(PointerAction::Down, at);
  app.RunHeadless(1.0 / 60);
  app.engine().input.QueuePointer(PointerAction::Up, at);
  app.RunHeadless(0.6);
}

TEST_F(WindowKeysTest, EscapeAndBackCloseThePanelOnTopOnly) {
  for (int key : {static_cast<int>(SDLK_ESCAPE), static_cast<int>(SDLK_AC_BACK)}) {
    SCOPED_TRACE(SDL_GetKeyName(key));
    testsupport::TempDir fresh;
    game::AppOptions o = WindowOptions(fresh.path());
    o.headless = true;
    game::GameApp app(o);
    ASSERT_TRUE(app.Start());
    app.RunHeadless(0.5);
    Scene& scene = *app.engine().scenes.GetActiveScene();
    GameObject* gear = scene.Find("Settings");
    ASSERT_NE(gear, nullptr);
    Tap(app, gear);
    ASSERT_NE(Shown(scene, "Settings Panel"), nullptr) << "the gear opens the settings";

    app.engine().input.QueueKeyDown(SDLK_a);  // any other key leaves it open
    app.RunHeadless(0.6);
    EXPECT_NE(Shown(scene, "Settings Panel"), nullptr);

    app.engine().input.QueueKeyDown(key);
    app.RunHeadless(0.6);
    EXPECT_EQ(Shown(scene, "Settings Panel"), nullptr);

    app.engine().input.QueueKeyDown(key);  // nothing open: the mine stays as it is
    app.RunHeadless(0.6);
    EXPECT_NE(Shown(scene, "Settings"), nullptr);
    app.Quit();
  }
}

}  // namespace
