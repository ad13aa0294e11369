/*
 * Drives a GameManager through its public calls and checks which scene objects it shows, what it
 * stores and when it asks the camera to scroll. HubFixture supplies plain objects for the panels
 * and replaces the sell and camera callbacks with a flag and two counters. Stored keys must be
 * written before Make, since the hub takes them up while it is built and stepped.
 */
#include <gtest/gtest.h>

#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "hub/GameManager.h"
#include "support/SceneFixture.h"

using namespace platform;
using game::GameManager;

namespace {

struct HubFixture : testsupport::SceneFixture {
  GameManager* hub = nullptr;
  GameObject* bottom = nullptr;
  GameObject* back = nullptr;
  GameObject* tutorial = nullptr;
  GameObject* hint = nullptr;
  bool sellActive = false;
  int scrolledDown = 0, scrolledUp = 0;

  // The tutorial and the hint start inactive, so finding one active later proves that the hub
  // opened it. The callbacks hold the fixture's address, so it must not be copied or moved
  // afterwards.
  void Make() {
    Build([&](Scene& s) {
      bottom = s.CreateGameObject("Bottom");
      back = s.CreateGameObject("Back");
      back->SetActive(false);
      tutorial = s.CreateGameObject("Tutorial");
      tutorial->SetActive(false);
      hint = s.CreateGameObject("Hint");
      hint->SetActive(false);
      hub = s.CreateGameObject("Hub")->AddComponent<GameManager>();
      hub->panelBottom = bottom;
      hub->btnBackMine = back;
      hub->tutorial = tutorial;
      hub->parentTutorDynamite = hint;
      hub->setSellActive = [this](bool on) { sellActive = on; };
      hub->cameraScrollDown = [this] { ++scrolledDown; };
      hub->cameraScrollUp = [this] { ++scrolledUp; };
    });
    Step();
  }
};

}  // namespace

TEST(GameManagerTest, SwitchesViewsAndRefusesWhilePaused) {
  HubFixture f;
  f.Make();
  EXPECT_TRUE(f.tutorial->activeSelf()) << "a new player starts the tutorial";
  f.hub->OnMoveDown(true);
  EXPECT_TRUE(f.hub->isMoveDown);
  EXPECT_FALSE(f.bottom->activeSelf());
  EXPECT_TRUE(f.back->activeSelf());
  EXPECT_TRUE(f.sellActive);
  EXPECT_EQ(f.scrolledDown, 1);

  f.hub->OnPauseScene();
  f.hub->OnMoveUp();
  EXPECT_TRUE(f.hub->isMoveDown) << "paused: no switch";
  f.hub->OnUnPauseScene();
  f.hub->OnMoveUp();
  EXPECT_FALSE(f.hub->isMoveDown);
  EXPECT_TRUE(f.bottom->activeSelf());
  EXPECT_FALSE(f.back->activeSelf());
  EXPECT_FALSE(f.sellActive);
  // Moving up while already up still scrolls.
  f.hub->OnMoveUp();
  // Three calls but two scrolls: the one made while paused must not count.
  EXPECT_EQ(f.scrolledUp, 2);
}

TEST(GameManagerTest, EffectSwitchIsStoredAndTheTutorialStaysHiddenOnceDone) {
  HubFixture f;
  f.store.SetInt(game::keys::Tutorial.name, 1);
  f.Make();
  EXPECT_FALSE(f.tutorial->activeSelf());
  EXPECT_EQ(f.hub->showEffectTextDollar, 1);
  f.hub->OnChangeStatusEffectText();
  // Each read's fallback is the opposite of the expected value, so a key that was never written
  // fails the check.
  EXPECT_EQ(f.store.GetInt(game::keys::EffectTextDollar.name, 1), 0);
  f.hub->OnChangeStatusEffectText();
  EXPECT_EQ(f.store.GetInt(game::keys::EffectTextDollar.name, 0), 1);
}

TEST(GameManagerTest, DynamiteHintShowsOnceTwoSecondsAfterTheFirstBlast) {
  HubFixture f;
  f.Make();
  ASSERT_TRUE(f.hub->tutorDynamite);
  f.hub->SpawnTutorDynamite({});
  EXPECT_EQ(f.store.GetInt(game::keys::TutorialDynamite.name, 0), 1);
  // 1.5 s is short of the two-second delay; the further 1.0 s below passes it.
  f.StepSeconds(1.5);
  EXPECT_FALSE(f.hint->activeSelf());
  f.StepSeconds(1.0);
  EXPECT_TRUE(f.hint->activeSelf());
  f.hub->SetCompletedTutorDynamite();
  EXPECT_FALSE(f.hint->activeSelf());
  f.hub->SpawnTutorDynamite({});
  // Longer than the delay, so a second hint would have shown by now.
  f.StepSeconds(3);
  EXPECT_FALSE(f.hint->activeSelf()) << "the hint is shown only once";
}
