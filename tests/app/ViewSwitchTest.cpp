// Going between the mine and the sell area on the real main scene, by pointer and keys: what a
// press meant for one view does in the other.

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "economy/ResourceStorage.h"
#include "economy/SpawnerOres.h"
#include "hub/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "support/MainSceneFlow.h"

using namespace platform;
using testsupport::MainSceneFlow;

namespace {

// The sell area's Mine button lies where the shop's Zone cell comes back: a second quick tap, or
// a tap just as a sale sends the view back by itself, must not buy the upgrade; a tap on the cell
// once the view is back does.
TEST(ViewSwitchTest, ATapMeantForMineNeverBuysTheZoneUnderIt) {
  struct Case {
    const char* name;
    /// Brings the view back to the mine; returns where the Mine button was.
    std::function<Vector2(MainSceneFlow&)> back;
    /// Seconds between the view's return and the tap on that spot.
    double after;
    bool buys;
  };
  const auto viaDoubleTap = [](MainSceneFlow& f) {
    const Vector2 mine = f.Center(f.Find("Back To Mine"));
    f.Tap(mine);
    return mine;
  };
  const auto viaSale = [](MainSceneFlow& f) {
    const Vector2 mine = f.Center(f.Find("Back To Mine"));
    f.Press(MainSceneFlow::kPourPoint);
    f.RunUntil([&] { return f.Stored() == 0; }, 10);
    f.Release(MainSceneFlow::kPourPoint);
    f.RunUntil([&] { return !f.hub()->isMoveDown; }, 12);
    return mine;
  };
  const Case cases[] = {
      {"a double tap on Mine", viaDoubleTap, 0.1, false},
      {"a slow double tap on Mine", viaDoubleTap, 0.35, false},
      {"a tap on Mine as the sale ends", viaSale, 0.0, false},
      {"a tap on Mine just after the sale ends", viaSale, 0.3, false},
      {"a tap on the Zone cell once the view is back", viaDoubleTap, 1.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainSceneFlow f({{"Tutorial", 1}, {"Slot_6", 5}, {"Balance", 2179}, {"SellHintShown", 1}});
    ASSERT_TRUE(f.started);
    ASSERT_TRUE(f.CollectOre(4));
    ASSERT_TRUE(f.TapOn("Sell"));
    f.Run(1.2);
    ASSERT_TRUE(f.hub()->isMoveDown);
    const int balance = f.engine().store()->GetInt("Balance", 0);
    GameObject* zone = f.Find("Zone");
    ASSERT_EQ(zone, nullptr) << "the shop is hidden in the sell view";
    const Vector2 mine = c.back(f);
    ASSERT_FALSE(f.hub()->isMoveDown);
    zone = f.Find("Zone");
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(RectTransform::RectangleContainsScreenPoint(*zone->GetComponent<RectTransform>(), mine))
        << "the Mine button lies over the Zone cell";
    f.Run(c.after);
    f.Tap(mine);
    f.Run(0.5);
    const int now = f.engine().store()->GetInt("Balance", 0);
    EXPECT_EQ(f.engine().store()->GetInt("ExpandZone", 0), c.buys ? 1 : 0);
    if (!c.buys) {
      EXPECT_GE(now, balance) << "no coins spent";
      EXPECT_NE(f.TextsOf("Zone").find("|1|"), std::string::npos) << "the cell still shows level 1: "
                                                                   << f.TextsOf("Zone");
    } else {
      EXPECT_NE(f.TextsOf("Zone").find("|2|"), std::string::npos) << f.TextsOf("Zone");
    }
  }
}

}  // namespace

namespace {

// A finger held on the mine gathers until the cart is full and the view moves to the sell area by
// itself; that same press pours nothing there. The player pours with a new press.
TEST(ViewSwitchTest, AFingerHeldFromTheMinePoursNothingWhenAFullCartTakesTheViewDown) {
  MainSceneFlow f({{"Tutorial", 1}, {"Slot_6", 5}, {"SellHintShown", 1}});
  ASSERT_TRUE(f.started);
  const int full = game::ResourceStorage::Instance->maxCapacity;
  ASSERT_TRUE(f.CollectOre(full - 4));
  ASSERT_FALSE(f.hub()->isMoveDown);
  f.Press(MainSceneFlow::kMinePoint);
  ASSERT_TRUE(f.RunUntil([&] { return f.hub()->isMoveDown; }, 40)) << "the held finger fills the cart";
  // Still held, and moved about as a finger does.
  for (int i = 0; i < 120; ++i) f.MoveTo(MainSceneFlow::kMinePoint + Vector2{static_cast<float>(i % 40), 0});
  EXPECT_EQ(f.Stored(), full) << "nothing poured";
  EXPECT_EQ(game::SpawnerOres::Instance->countSellMoney, 0) << "no sale started";
  EXPECT_NE(f.TextsOf("SellMachineCounterText").find(std::to_string(full)), std::string::npos)
      << f.TextsOf("SellMachineCounterText");
  f.Release(MainSceneFlow::kMinePoint);
  f.Press(MainSceneFlow::kPourPoint);
  f.Run(1.0);
  EXPECT_LT(f.Stored(), full) << "a new press pours";
  f.Release(MainSceneFlow::kPourPoint);
}

}  // namespace

namespace {

// Escape on a desktop and the phone's Back in the sell area go back to the mine, as the Mine
// button does; a panel open over the sell area closes first.
TEST(ViewSwitchTest, EscapeOrBackInTheSellAreaGoesBackToTheMine) {
  for (const int key : {static_cast<int>(SDLK_ESCAPE), static_cast<int>(SDLK_AC_BACK)}) {
    for (const bool settingsOpen : {false, true}) {
      SCOPED_TRACE(std::string(SDL_GetKeyName(key)) + (settingsOpen ? ", the settings open" : ""));
      MainSceneFlow f({{"Tutorial", 1}, {"Slot_6", 5}, {"SellHintShown", 1}});
      ASSERT_TRUE(f.started);
      ASSERT_TRUE(f.TapOn("Sell"));
      f.Run(1.2);
      ASSERT_TRUE(f.hub()->isMoveDown);
      const testsupport::ScreenFrame down = f.Frame();
      if (settingsOpen) {
        ASSERT_TRUE(f.TapOn("Settings"));
        f.Run(0.6);
        ASSERT_NE(f.Find("Settings Panel"), nullptr);
        f.Key(key);
        f.Run(0.6);
        EXPECT_EQ(f.Find("Settings Panel"), nullptr) << "the panel on top closes first";
        EXPECT_TRUE(f.hub()->isMoveDown) << "and the view stays";
      }
      f.Key(key);
      f.Run(1.2);
      EXPECT_FALSE(f.hub()->isMoveDown);
      GameObject* panel = f.Find("Bottom Panel");
      ASSERT_NE(panel, nullptr);
      const RectInt area = MainSceneFlow::Bounds(panel);
      EXPECT_GT(f.Frame().CountChanged(down, area), area.w * area.h / 2) << "the mine view's panel is drawn";
      f.Key(key);  // nothing open in the mine: it stays as it is
      f.Run(0.6);
      EXPECT_FALSE(f.hub()->isMoveDown);
    }
  }
}

}  // namespace
