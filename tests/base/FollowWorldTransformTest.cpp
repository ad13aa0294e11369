// Pipe cells stay over their pipes when the pipe row moves or is laid out again.

#include "base/FollowWorldTransform.h"
#include "base/StoredKeys.h"

#include <gtest/gtest.h>

#include "picks/PicksWorld.h"
#include "picks/SpawnerPickMain.h"

namespace {

TEST(FollowWorldTransformTest, APipeCellFollowsItsPipeThroughTheCamera) {
  testsupport::PicksWorld w;
  w.store.SetInt(game::keys::Tutorial.name, 1);
  w.BuildPipesAndBoard();
  platform::Camera* camera = platform::Camera::main();
  ASSERT_NE(camera, nullptr);
  const float ppu = camera->PixelsPerUnit();

  const platform::Vector2 before = w.CellCenter(6);
  const platform::Vector3 pipe = camera->WorldToScreenPoint(w.pipes.pipes[0]->transform.position());
  EXPECT_NEAR(before.x, pipe.x, 0.5f);

  // The camera takes the pipe row down with the zone; the cells go with it.
  w.pipes.row->transform.localPosition.y -= 2.f;
  w.Step();
  const platform::Vector2 lowered = w.CellCenter(6);
  EXPECT_NEAR(lowered.x, before.x, 0.5f);
  EXPECT_NEAR(lowered.y - before.y, 2.f * ppu, 0.5f) << "screen y grows downwards";

  // A bought slot moves the first pipe to the left.
  w.balance->balance = 100000;
  w.pipes.spawnerPickMain->Buy(0);
  w.Step();
  EXPECT_NEAR(w.CellCenter(6).x - lowered.x, -0.5f * ppu, 0.5f);
  EXPECT_NEAR(w.CellCenter(7).x - lowered.x, 0.5f * ppu, 0.5f);
}

}  // namespace
