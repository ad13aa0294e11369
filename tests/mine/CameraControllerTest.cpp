// The camera framing by zone level, its glides between the mine and the sell area, and the shake.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "hub/GameManager.h"
#include "mine/CameraBuilder.h"
#include "mine/CameraController.h"
#include "mine/TileController.h"
#include "picks/PipeBuilder.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "support/SceneFixture.h"

namespace {

using game::CameraController;

// The pointers are null until Start has run, and the objects belong to the scene inside f, so a
// test calls Start before anything else.
class CameraTest : public ::testing::Test {
 protected:
  /// The camera at the scene's start place, the pipe row, its picture and the ceiling.
  void Start(int storedZone = -1, bool withHub = false) {
    // A negative level leaves the key absent, as for a player who has never stored one. Any other
    // level must be written before Build, because the controller frames the view from the stored
    // value as it starts.
    if (storedZone >= 0) f.store.SetInt(game::keys::ExpandZone.name, storedZone);
    f.Build([&](platform::Scene& s) {
      platform::GameObject* cam = s.CreateGameObject("Main Camera");
      cam->tag = "MainCamera";
      cam->transform.localPosition = {0.5f, -1.f, -10.f};
      camera = cam->AddComponent<platform::Camera>();
      // The way back up from the sell area must return to this size.
      camera->orthographicSize = 8.f;
      pipeLayer = s.CreateGameObject("PipeRow");
      // The picture lies 0.6 below the row and the ceiling 3.4 above it. Framing shifts all three
      // by the same amount, so these gaps hold at each level tested.
      pipeLayer->transform.localPosition = {0.5f, 4.6f, 0.f};
      picture = s.CreateGameObject("PipeRowPicture");
      picture->transform.localPosition = {0.5f, 4.f, 0.f};
      ceiling = s.CreateGameObject("Ceiling");
      ceiling->transform.localPosition = {0.5f, 8.f, 0.f};
      controller = cam->AddComponent<CameraController>();
      controller->canvasSlotSpawnPick = pipeLayer;
      controller->spawnerPickImage = picture;
      controller->upperCollider = ceiling;
      if (withHub) hub = s.CreateGameObject("Hub")->AddComponent<game::GameManager>();
    });
    f.Step();
  }
  float CamY() { return camera->transform()->position().y; }

  testsupport::SceneFixture f;
  platform::Camera* camera = nullptr;
  CameraController* controller = nullptr;
  platform::GameObject* pipeLayer = nullptr;
  platform::GameObject* picture = nullptr;
  platform::GameObject* ceiling = nullptr;
  // Stays null unless Start is given withHub.
  game::GameManager* hub = nullptr;
};

struct FramingCase {
  const char* name;
  int level;
  float camera, pipeLayer, picture, ceiling;
};

class CameraFramingTest : public CameraTest, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(CameraFramingTest, StoredZoneLevelFramesAtStart) {
  const FramingCase& c = GetParam();
  Start(c.level);
  // The -1 of the unstored case must come out as level 0.
  EXPECT_EQ(controller->lvlExpandZone, std::max(c.level, 0));
  EXPECT_NEAR(CamY(), c.camera, 1e-5f);
  EXPECT_NEAR(pipeLayer->transform.position().y, c.pipeLayer, 1e-5f);
  EXPECT_NEAR(picture->transform.position().y, c.picture, 1e-5f);
  EXPECT_NEAR(ceiling->transform.position().y, c.ceiling, 1e-5f);
  EXPECT_FLOAT_EQ(camera->transform()->position().x, 0.5f) << "only y moves";
  EXPECT_FLOAT_EQ(camera->transform()->position().z, -10.f);
  EXPECT_FLOAT_EQ(pipeLayer->transform.position().x, 0.5f);
}

// Levels 0 and 1 leave the pipe objects where the scene put them.
INSTANTIATE_TEST_SUITE_P(Cases, CameraFramingTest,
                         ::testing::Values(FramingCase{"NeverStored", -1, -1.f, 4.6f, 4.f, 8.f},
                                           FramingCase{"Level0", 0, -1.f, 4.6f, 4.f, 8.f},
                                           FramingCase{"Level1", 1, -1.5f, 4.6f, 4.f, 8.f},
                                           FramingCase{"Level2", 2, -2.f, 3.6f, 3.f, 7.f},
                                           FramingCase{"Level3", 3, -3.f, 2.85f, 2.25f, 6.25f},
                                           FramingCase{"Level10", 10, -10.f, -3.9f, -4.5f, -0.5f},
                                           FramingCase{"Level21", 21, -21.f, -14.9f, -15.5f, -11.5f},
                                           FramingCase{"Level25", 25, -25.f, -15.9f, -16.5f, -12.5f},
                                           FramingCase{"Level30", 30, -26.f, -15.9f, -16.5f, -12.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ZoneUpgradeGlidesTheCameraAndJumpsThePipes) {
  Start(1);
  ASSERT_NEAR(CamY(), -1.5f, 1e-5f);
  controller->ExpandZoneZoomCameraAnim(2);
  EXPECT_EQ(controller->lvlExpandZone, 2);
  // Checked before any step: the pipe objects move within the call itself, and only the camera
  // takes time.
  EXPECT_NEAR(pipeLayer->transform.position().y, 3.6f, 1e-5f);
  EXPECT_NEAR(picture->transform.position().y, 3.f, 1e-5f);
  EXPECT_NEAR(ceiling->transform.position().y, 7.f, 1e-5f);
  f.Step();
  // The glide covers 0.5, from -1.5 to -2, so after one frame more than a tenth of the way must
  // remain.
  EXPECT_GT(std::abs(CamY() - -2.f), 0.05f) << "still on its way";
  f.StepSeconds(0.6);
  EXPECT_NEAR(CamY(), -2.f, 1e-4f);
}

TEST_F(CameraTest, TheTileGridsZoneUpgradeMovesTheCamera) {
  Start(4);
  game::TileController* tiles = nullptr;
  // The grid joins in a second Build, when the camera has already started. Both take their level
  // from the same stored key, so they agree on 4 before the upgrade.
  f.Build(
      [&](platform::Scene& s) { tiles = s.CreateGameObject("Tiles")->AddComponent<game::TileController>(); });
  f.Step();
  ASSERT_EQ(tiles->expandZoneLvl, 4);
  tiles->ExpandZone();
  // The grid passes its new level on within the call; only the move to -5 needs the steps that
  // follow.
  EXPECT_EQ(controller->lvlExpandZone, 5);
  f.StepSeconds(0.6);
  EXPECT_NEAR(CamY(), -5.f, 1e-4f);
}

TEST_F(CameraTest, ScrollsDownToTheSellAreaAndBackToTheZonesFraming) {
  Start(3);
  int rebuilt = 0;
  // Counts the callback that belongs to the end of the way up; the way down must leave it at 0.
  controller->collectCoinUpdateLvlSellBlock = [&] { ++rebuilt; };
  controller->ScrollDownSellOre();
  f.StepSeconds(1.1);
  EXPECT_NEAR(CamY(), -41.5f, 1e-4f);
  EXPECT_NEAR(camera->orthographicSize, 11.f, 1e-4f);
  EXPECT_EQ(rebuilt, 0);

  // A zone upgrade while the view is down; scrolling up lands on the new framing.
  controller->ExpandZoneZoomCameraAnim(4);
  // The upgrade starts a glide of its own, so the view is sent down again to make the way up begin
  // at the sell area.
  controller->ScrollDownSellOre();
  f.StepSeconds(1.1);
  controller->ScrollUp();
  f.StepSeconds(0.5);
  EXPECT_EQ(rebuilt, 0) << "only once the glide is done";
  f.StepSeconds(0.6);
  // Level 4 gives -4; a framing remembered from the start of the test would give -3.
  EXPECT_NEAR(CamY(), -4.f, 1e-4f);
  EXPECT_NEAR(camera->orthographicSize, 8.f, 1e-4f);
  EXPECT_EQ(rebuilt, 1);
}

TEST_F(CameraTest, ShakeReturnsToItsStartAndIgnoresASecondRequest) {
  Start(2);
  const platform::Vector3 p = camera->transform()->position();
  controller->ShakeCameraSmall();
  EXPECT_TRUE(controller->isShakeSmall);
  f.Step(2);
  // Two frames in, the camera is off its start place. A second shake accepted here would take this
  // displaced point as its own start and return to it.
  const platform::Vector3 mid = camera->transform()->position();
  EXPECT_GT(mid.y, p.y) << "the first move goes up";
  controller->ShakeCameraSmall();  // ignored: one is running
  f.StepSeconds(0.3);
  EXPECT_FALSE(controller->isShakeSmall);
  EXPECT_NEAR(camera->transform()->position().x, p.x, 1e-5f);
  EXPECT_NEAR(camera->transform()->position().y, p.y, 1e-5f);
}

// A pick's shake and a glide of the view at once: the camera ends where the glide goes, on its
// own x, never at the place the shake started from.
struct ShakeGlideCase {
  const char* name;
  // The late values fall shortly before the glide ends: 0.38 s into a zone glide that is done
  // within about 0.6 s, and 0.86 s into a way up that is done within 1.1 s. The shake then
  // finishes last, when putting back its own start place would do the most harm.
  float shakeAfter;  // seconds into the first glide; negative: the shake starts first
  bool down;         // the first glide goes down to the sell area, then back up
  // Sends the zone 3 upgrade into the running way up, so the target changes from zone 2 to zone 3.
  bool zoneOnTheWayUp;
};

class CameraShakeGlideTest : public CameraTest, public ::testing::WithParamInterface<ShakeGlideCase> {};

TEST_P(CameraShakeGlideTest, EndsOnTheGlidesFraming) {
  const ShakeGlideCase& c = GetParam();
  Start(2);
  // Read before any shake, since a glide that starts mid-shake begins from a displaced x.
  const float restX = camera->transform()->position().x;
  if (c.shakeAfter < 0) {
    controller->ShakeCameraSmall();
    f.Step(2);
  }
  if (c.down) {
    controller->ScrollDownSellOre();
    f.StepSeconds(1.1);
    EXPECT_NEAR(CamY(), -41.5f, 1e-4f);
    controller->ScrollUp();
  } else {
    controller->ExpandZoneZoomCameraAnim(3);
  }
  if (c.shakeAfter >= 0) {
    f.StepSeconds(c.shakeAfter);
    controller->ShakeCameraSmall();
    f.Step(2);
  }
  if (c.zoneOnTheWayUp) controller->ExpandZoneZoomCameraAnim(3);
  // Longer than any of the glides and the shake, so whichever ends last has written its final
  // position.
  f.StepSeconds(1.2);
  // Zone 3 is expected wherever an upgrade ran, on its own or during the way up; only a plain trip
  // down and back stays on zone 2.
  const int zone = c.down && !c.zoneOnTheWayUp ? 2 : 3;
  // The target comes from the controller's own mapping, so this checks where the glide ended; the
  // framing cases hold the actual numbers.
  EXPECT_NEAR(CamY(), controller->CameraY(zone), 1e-4f);
  EXPECT_NEAR(camera->transform()->position().x, restX, 1e-5f);
  EXPECT_FALSE(controller->isShakeSmall);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraShakeGlideTest,
                         ::testing::Values(ShakeGlideCase{"ShakeThenZoneGlide", -1.f, false, false},
                                           ShakeGlideCase{"ShakeLateInTheZoneGlide", 0.38f, false, false},
                                           ShakeGlideCase{"ShakeThenGlideDown", -1.f, true, false},
                                           ShakeGlideCase{"ShakeLateOnTheWayUp", 0.86f, true, false},
                                           ShakeGlideCase{"ShakeOnTheWayUpThenZone", 0.5f, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ShakeIsIgnoredAtTheSellArea) {
  Start(0, /*withHub=*/true);
  // Set directly instead of through OnMoveDown, so nothing scrolls and the position can be
  // compared exactly.
  hub->isMoveDown = true;
  const platform::Vector3 p = camera->transform()->position();
  controller->ShakeCameraSmall();
  EXPECT_FALSE(controller->isShakeSmall);
  f.Step(3);
  EXPECT_EQ(camera->transform()->position(), p);
}

TEST(CameraBuilderTest, BuildsTheCeilingAndTakesThePipeRowAlong) {
  testsupport::SceneFixture f;
  f.store.SetInt(game::keys::ExpandZone.name, 10);
  game::PipeRowParts pipes;
  platform::GameObject* cam = nullptr;
  f.Build([&](platform::Scene& s) {
    cam = s.CreateGameObject("Main Camera");
    cam->transform.localPosition = {0.5f, -1.f, -10.f};
    cam->AddComponent<platform::Camera>();
    pipes.row = s.CreateGameObject("PipeRow");
    pipes.row->transform.localPosition = {0.5f, 4.6f, 0.f};
    pipes.rowPicture = s.CreateGameObject("PipeRowPicture");
  });
  f.Step();
  // Added after the camera woke, as the main scene does.
  CameraController* controller = game::BuildCameraController(*f.scene, cam, pipes.row, pipes.rowPicture);
  ASSERT_NE(controller, nullptr);
  // Gives the newly added controller a frame to start and apply the stored level.
  f.Step();
  EXPECT_EQ(CameraController::Instance, controller);
  EXPECT_NEAR(cam->transform.position().y, -10.f, 1e-5f);
  // The zone formula puts the row 6.1 above the camera, under the top bar; the layout keeps it 5.6.
  EXPECT_NEAR(pipes.row->transform.position().y, -10.f + 5.6f, 1e-5f);
  platform::GameObject* ceiling = controller->upperCollider.Get();
  ASSERT_NE(ceiling, nullptr);
  EXPECT_EQ(ceiling->tag, game::Tags::Wall);
  EXPECT_NE(ceiling->GetComponent<platform::BoxCollider2D>(), nullptr);
  // The same height as in the Level10 framing case: 8 lowered by 8.5.
  EXPECT_NEAR(ceiling->transform.position().y, -0.5f, 1e-5f);
}

}  // namespace
