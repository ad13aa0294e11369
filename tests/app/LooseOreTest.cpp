// The mine's bound on loose ore (for speed) on the real main scene, played by pointer: what the
// picks knock loose while the mine is full is owed, not lost, and comes out as the player gathers.

#include <gtest/gtest.h>

#include "base/RunStats.h"
#include "board/Slot.h"
#include "economy/EconomyLayout.h"
#include "economy/ResourceStorage.h"
#include "economy/SpawnerOres.h"
#include "hub/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "support/MainSceneFlow.h"

using namespace platform;
using testsupport::MainSceneFlow;

namespace {

/// Every ore the mine gave is somewhere: lying loose, owed, in the cart, on its way to the sale
/// point, or sold.
long long Accounted(MainSceneFlow& f) {
  const game::SpawnerOres& spawner = *game::SpawnerOres::Instance;
  return spawner.looseOreCount() + spawner.owedOreCount() + f.Stored() + spawner.CountOreInSellArea() +
         game::RunStats::Get().oresSold;
}

TEST(LooseOreTest, NothingTheMineGivesVanishesWhileItHoldsItsMostLooseOre) {
  MainSceneFlow f({{"Tutorial", 1},
                   {"Level", 6},
                   {"SellHintShown", 1},
                   {"Capacity", 20},
                   {"ExpandZone", 3},
                   {"SlotSpawn_0", 1},
                   {"SlotSpawn_1", 1},
                   {"Slot_6", 12},
                   {"Slot_7", 12},
                   {"Slot_8", 12}});
  ASSERT_TRUE(f.started);
  game::SpawnerOres& spawner = *game::SpawnerOres::Instance;
  // Untapped, strong picks fill the mine to its bound, and break tiles on.
  ASSERT_TRUE(f.RunUntil([&] { return spawner.owedOreCount() >= 40; }, 600)) << spawner.looseOreCount();
  EXPECT_EQ(spawner.looseOreCount(), game::layout::kMaxLooseOre);
  EXPECT_EQ(Accounted(f), game::RunStats::Get().oresGiven);

  // The picks back onto the board: the mine stops giving once the last pick has left.
  for (int pipe = 6; pipe <= 8; ++pipe) {
    const Vector2 from = MainSceneFlow::Center(f.Cell(pipe)->gameObject());
    const Vector2 to = MainSceneFlow::Center(f.Cell(pipe - 6)->gameObject());
    f.Press(from);
    for (int i = 1; i <= 8; ++i) f.MoveTo(from + (to - from) * (i / 8.f));
    f.Release(to);
    f.Run(0.2);
    ASSERT_EQ(f.Cell(pipe)->HeldId(), game::Slot::kEmptyId) << "pipe " << pipe;
  }
  f.Run(20);
  const long long given = game::RunStats::Get().oresGiven;
  EXPECT_GT(spawner.owedOreCount(), 0) << "still owed when the digging stops";

  // The player taps all over the mine, and sells whenever the cart is full.
  Camera* cam = Camera::main();
  for (int round = 0; round < 400 && (spawner.looseOreCount() + spawner.owedOreCount() > 0); ++round) {
    // A sale may complete a level: the roulette and the offers after it are answered.
    if (f.RouletteShown()) {
      f.Run(1.5);
      f.TapOn("No Thanks");
      f.RunUntil([&] { return !f.RouletteShown(); }, 5);
      f.Run(2.5);
    }
    f.CloseOffers();
    f.DismissAd();
    if (f.Find("Mini Game Panel")) f.TapOn("Close Mini Game");
    if (f.hub()->isMoveDown) {
      if (f.Stored() > 0) f.PourAll();
      f.RunUntil([&] { return !f.hub()->isMoveDown || spawner.countSellMoney == 0; }, 15);
      f.Run(1.5);
      if (f.hub()->isMoveDown) f.TapOn("Back To Mine");
      f.Run(1.5);
      continue;
    }
    for (float x = -3.f; x <= 3.f; x += 1.f)
      for (float y = -12.f; y <= 3.f; y += 1.f) {
        const Vector3 s = cam->WorldToScreenPoint({x + 0.5f, y + 0.5f, 0});
        // Only where the mine is seen: not on the interface over it.
        if (EventSystem::current()->Raycast({s.x, s.y}) == nullptr) f.Tap({s.x, s.y});
      }
    f.Run(0.5);
    ASSERT_EQ(Accounted(f), game::RunStats::Get().oresGiven) << "round " << round;
  }
  EXPECT_EQ(spawner.owedOreCount(), 0) << "everything owed came out";
  EXPECT_EQ(spawner.looseOreCount(), 0) << "and was gathered";
  EXPECT_EQ(game::RunStats::Get().oresGiven, given) << "no new ore after the picks left";
  EXPECT_EQ(Accounted(f), given);
}

}  // namespace
