// "Tap and hold!": a finger held on the mine keeps gathering the ore that comes to rest under it,
// not only what lay there at the press.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameApp.h"
#include "economy/ResourceStorage.h"
#include "platform/Engine.h"
#include "platform/store/SqliteStore.h"
#include "support/Process.h"

using platform::PointerAction;
using platform::Vector2;

namespace {

/// Ore in the cart after `seconds` of holding (or tapping) one spot of a fresh mine.
int Gathered(bool hold, double seconds) {
  testsupport::TempDir dir;
  {
    // A save past the tutorial with a good pick in the first pipe.
    auto store = platform::SqliteStore::Open(std::filesystem::path(dir.path()) / "save.db");
    store->SetInt("Tutorial", 1);
    store->SetInt("Slot_6", 5);
    // Room for all of it: a full cart would take the view down to the sell area.
    store->SetInt("Capacity", 20);
  }
  game::AppOptions o;
  o.headless = true;
  o.dataDir = dir.path();
  o.seed = 4;
  game::GameApp app(o);
  if (!app.Start()) return -1;
  app.RunHeadless(2.0);
  auto& input = app.engine().input;
  const Vector2 at{270, 300};
  const int frames = static_cast<int>(seconds * 60);
  if (hold) input.QueuePointer(PointerAction::Down, at);
  for (int i = 0; i < frames; ++i) {
    if (!hold && i % 6 == 0) input.QueuePointer(PointerAction::Down, at);
    if (!hold && i % 6 == 3) input.QueuePointer(PointerAction::Up, at);
    app.RunHeadless(1.0 / 60);
  }
  input.QueuePointer(PointerAction::Up, at);
  app.RunHeadless(1.0 / 60);
  const game::ResourceStorage* storage = game::ResourceStorage::Instance;
  const int count = storage ? storage->GetCountOre() : -1;
  app.Quit();
  return count;
}

TEST(HoldGatherTest, AHeldFingerKeepsGatheringTheOreUnderIt) {
  // Before, a hold gathered at the press only: nothing at this spot in 12 seconds.
  const int held = Gathered(/*hold=*/true, 12);
  EXPECT_GE(held, 5) << "the ore the picks knock loose under the finger";
  EXPECT_GE(held, Gathered(/*hold=*/true, 1)) << "more the longer it is held";
}

}  // namespace
