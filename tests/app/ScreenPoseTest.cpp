// The README's pictures depend on each pose reaching its scene: a pose that quietly stops short
// would refresh the pictures with the wrong screen.

#include <gtest/gtest.h>

#include <string>

#include "app/GameApp.h"
#include "hub/GameManager.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "support/Process.h"

namespace {

struct Case {
  const char* pose;
  double seconds;     // as scripts/screenshots takes it (or a little less)
  const char* shown;  // an object the scene shows then
  bool sellView;
};

TEST(ScreenPoseTest, EachPoseReachesItsScene) {
  const Case cases[] = {
      {"mine", 6, "Buy Pick", false},          {"settings", 2.6, "Settings Panel", false},
      {"newpipe", 2.6, "BuySlotPanel", false}, {"wheel", 2.6, "Spin", false},
      {"sell", 6, "Back To Mine", true},       {"roulette", 20, "Roulette", true},
      {"minigame", 16, "Pillar", false},       {"tutorial", 6, "Tap And Hold", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pose);
    testsupport::TempDir dir;
    game::AppOptions o;
    o.headless = true;
    o.seconds = c.seconds;
    o.dataDir = dir.path();
    o.seed = 1;
    o.pose = c.pose;
    game::GameApp app(o);
    ASSERT_TRUE(app.Start());
    app.RunHeadless(c.seconds);
    platform::GameObject* g = app.engine().scenes.GetActiveScene()->Find(c.shown);
    EXPECT_NE(g, nullptr) << c.shown << " is not on screen";
    ASSERT_NE(game::GameManager::Instance, nullptr);
    EXPECT_EQ(game::GameManager::Instance->isMoveDown, c.sellView);
    app.Quit();
  }
}

}  // namespace
