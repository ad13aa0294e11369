// The finger on the mine: spawner taps, held boosts of the picks, auto-tap, ore pick-up near the
// finger, and the presses that must not count (over the interface, in the sell view).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/Tags.h"
#include "economy/EconomyBuilder.h"
#include "economy/ResourceStorage.h"
#include "hub/GameManager.h"
#include "picks/ClickerController.h"
#include "picks/PickController.h"
#include "picks/SpawnerController.h"
#include "platform/core/Screen.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/SceneFixture.h"

namespace {

using game::ClickerController;
using game::PickController;
using game::SpawnerController;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

// Puts a tap component into a small scene, presses on it with a simulated finger, and reads the
// outcome from spawner timers, the storage count, a pick's fire, the tap effect and the warning
// object. The constructor fixes the screen size and creates the event system; SetUp then builds
// the scene and lets it start, so a test begins with running components and no pick. Without a
// pick a press taps the spawners; once MakePick has added one, a held finger boosts the pick
// instead. Tests aim by world position through ScreenOf and count boosts frame by frame through
// CountBoosts.
class ClickerControllerTest : public ::testing::Test, protected testsupport::SceneFixture {
 protected:
  ClickerControllerTest() {
    platform::Screen::SetSize(1080, 1920);
    events = std::make_unique<platform::EventSystem>(engine);
    layers = game::SetupMainPhysicsLayers();
  }
  // The event system was built on the base fixture's engine, so it is given up here while that
  // engine still exists.
  ~ClickerControllerTest() override { events.reset(); }

  /// Camera at the origin, the hub, the storage, three spawners (the last one hidden, as an
  /// unbought slot's) and the tap component with its effect and warning text.
  void SetUp() override {
    Build([&](platform::Scene& s) {
      GameObject* cam = s.CreateGameObject("Main Camera");
      cam->tag = "MainCamera";
      cam->transform.localPosition = {0.f, 0.f, -10.f};
      camera = cam->AddComponent<platform::Camera>();
      camera->orthographicSize = 8.f;
      hub = s.CreateGameObject("Hub")->AddComponent<game::GameManager>();
      storage = s.CreateGameObject("Storage")->AddComponent<game::ResourceStorage>();
      for (int i = 0; i < 3; ++i)
        spawners.push_back(s.CreateGameObject("Pipe")->AddComponent<SpawnerController>());
      // It is hidden but still goes into the component's list below, so a test can tell that
      // hidden spawners are skipped and not merely unknown.
      spawners[2]->gameObject()->SetActive(false);
      GameObject* tapObject = s.CreateGameObject("TapArea");
      clicker = tapObject->AddComponent<ClickerController>();
      for (SpawnerController* sp : spawners) clicker->listSpawnerController.emplace_back(sp);
      effect = s.CreateGameObject("TapEffect")->AddComponent<platform::ParticleSystem>();
      effect->playOnAwake = false;
      // Five seconds outlasts the one-second hold of the first test, so the tap's particle is
      // still alive when it is counted.
      effect->startLifetime = platform::MinMaxFloat(5.f, 5.f);
      clicker->psClick = effect;
      warning = s.CreateGameObject("Warning");
      warning->SetActive(false);
      clicker->warningFullText = warning;
      dynamiteHint = s.CreateGameObject("Dynamite Hint");
      hub->parentTutorDynamite = dynamiteHint;
    });
    // The components start during these frames. The values below are set afterwards, so no
    // start-up code can overwrite them.
    Step(2);
    hub->isStartTutorDynamite = true;  // the dynamite hint is up
    // Ten is more than the ore laid out by any test here, so the storage fills only where a test
    // lowers this to 1.
    storage->maxCapacity = 10;
  }

  // The press helpers take pixels. With a half height of 8 units on a screen 1920 pixels high, one
  // unit is 1920 / 16 = 120 pixels.
  Vector2 ScreenOf(Vector2 world) const {
    const Vector3 s = camera->WorldToScreenPoint(Vector3(world.x, world.y, 0.f));
    return Vector2(s.x, s.y);
  }

  /// A pick floating still, with a fire effect that records each boost.
  PickController* MakePick() {
    PickController* pick = nullptr;
    Build([&](platform::Scene& s) {
      GameObject* g = s.CreateGameObject("Pick");
      g->tag = std::string(game::Tags::Shovels[0]);
      g->AddComponent<platform::Rigidbody2D>()->SetGravityScale(0.f);
      pick = g->AddComponent<PickController>();
      auto* fire = s.CreateGameObject("Fire", &g->transform)->AddComponent<platform::ParticleSystem>();
      // The fire starts dark, so isPlaying turning true is the sign of a boost that CountBoosts
      // looks for.
      fire->playOnAwake = false;
      fire->rateOverTime = 0.f;
      pick->psEffectStartSpeed = fire;
    });
    return pick;
  }

  /// Steps `frames` frames and counts the boosts `pick` got (each one lights its fire, which is
  /// put out at once so the next one shows).
  int CountBoosts(PickController* pick, int frames) {
    int boosts = 0;
    for (int i = 0; i < frames; ++i) {
      Step();
      // At most one boost is seen per frame. A fire already burning when the count begins is
      // counted on the first frame, so a caller that wants fresh boosts must put it out first.
      if (pick->psEffectStartSpeed->isPlaying()) {
        ++boosts;
        pick->psEffectStartSpeed->Stop(true);
      }
    }
    return boosts;
  }

  GameObject* MakeOre(Vector2 at, std::string_view tag = game::Tags::Stone) {
    GameObject* ore = nullptr;
    Build([&](platform::Scene& s) {
      ore = s.CreateGameObject("Ore");
      ore->tag = std::string(tag);
      // The layer stays the ore layer whatever the tag is, so an object tagged as a wall still
      // lies among the things a collecting tap looks at.
      ore->layer = layers.ore;
      ore->transform.localPosition = Vector3(at.x, at.y, 0.f);
      ore->AddComponent<platform::Rigidbody2D>()->SetGravityScale(0.f);
      ore->AddComponent<platform::CircleCollider2D>()->SetRadius(0.2f);
    });
    // One frame lets the new body and collider settle into the scene before a test taps near them.
    Step();
    return ore;
  }

  float Timer(int i) const { return spawners[static_cast<size_t>(i)]->timer; }

  std::unique_ptr<platform::EventSystem> events;
  game::MainPhysicsLayers layers;
  platform::Camera* camera = nullptr;
  game::GameManager* hub = nullptr;
  game::ResourceStorage* storage = nullptr;
  // Owned by the scene. Indexes 0 and 1 are shown, index 2 is hidden.
  std::vector<SpawnerController*> spawners;
  ClickerController* clicker = nullptr;
  platform::ParticleSystem* effect = nullptr;
  GameObject* warning = nullptr;
  GameObject* dynamiteHint = nullptr;
  /// A collecting tap tells the hub that the dynamite hint is done.
  bool HintDone() const { return !dynamiteHint->activeSelf(); }
};

TEST_F(ClickerControllerTest, ATapWithoutPicksTakesClickSpeedOffEveryShownSpawnerOnce) {
  const float start = Timer(0);
  const float click = spawners[0]->clickSpeed;
  Press(ScreenOf({0.f, 0.f}));
  StepSeconds(1.0);  // held: without a pick there is no hold to repeat
  Release(ScreenOf({0.f, 0.f}));
  // The timers do not run by themselves in this scene, so even after a held second the difference
  // is exactly one tap.
  EXPECT_FLOAT_EQ(Timer(0), start - click);
  EXPECT_FLOAT_EQ(Timer(1), start - click);
  EXPECT_FLOAT_EQ(Timer(2), start) << "a hidden spawner (unbought slot) is not tapped";
  EXPECT_FALSE(clicker->isPointerDown);
  EXPECT_EQ(effect->particleCount(), 1) << "one tap effect";
}

TEST_F(ClickerControllerTest, AHeldFingerBoostsThePicksFourTimesASecondAfterADelay) {
  PickController* pick = MakePick();
  const float start = Timer(0);
  Press(ScreenOf({0.f, 0.f}));
  EXPECT_TRUE(clicker->isPointerDown);
  EXPECT_FLOAT_EQ(Timer(0), start) << "with a pick present a press does not tap the spawners";
  // Four frames are 4 / 60 = 0.067 s, short of the delay. The next four reach 0.133 s and so take
  // in the first boost.
  EXPECT_EQ(CountBoosts(pick, 4), 0) << "the 0.1 s delay comes first";
  EXPECT_EQ(CountBoosts(pick, 4), 1);
  // One tick frame plus 15 frames counting down: a boost every 16 frames.
  const int boosts = CountBoosts(pick, 120);
  // 120 / 16 = 7.5, so 7 or 8 boosts fall into the window depending on where in the cycle it
  // opens.
  EXPECT_GE(boosts, 7);
  EXPECT_LE(boosts, 8);

  // The last pick goes: the repeats go to the spawners.
  platform::Destroy(pick->gameObject());
  StepSeconds(1.0);
  // One second holds 60 / 16 = 3.75 repeats, so 3 or 4 taps are expected; the margin is one whole
  // tap plus float rounding. The value from before the press still serves as the baseline, because
  // boosting the pick takes nothing off the timers.
  const float taps = (start - Timer(0)) / spawners[0]->clickSpeed;
  EXPECT_NEAR(taps, 4.f, 1.01f);
  EXPECT_FLOAT_EQ(Timer(2), start);

  Release(ScreenOf({0.f, 0.f}));
  const float after = Timer(0);
  StepSeconds(1.0);
  EXPECT_FLOAT_EQ(Timer(0), after) << "the release stops the repeats";
}

TEST_F(ClickerControllerTest, ReleaseStopsTheFireUnlessAutoTapRuns) {
  PickController* pick = MakePick();
  Press(ScreenOf({0.f, 0.f}));
  // This is past the 0.1 s delay, so there has been a boost and there is a fire to put out.
  StepSeconds(0.2);
  ASSERT_TRUE(pick->psEffectStartSpeed->isPlaying());
  Release(ScreenOf({0.f, 0.f}));
  EXPECT_FALSE(pick->psEffectStartSpeed->isEmitting()) << "released: the fire goes out";

  clicker->OnEnableAutoTap();
  Press(ScreenOf({0.f, 0.f}));
  StepSeconds(0.3);
  // A known value set just before the release, so that a release which raised it would show in the
  // check below.
  clicker->timerDelay = 0.25f;
  Release(ScreenOf({0.f, 0.f}));
  EXPECT_TRUE(pick->psEffectStartSpeed->isEmitting()) << "auto-tap keeps the fire";
  EXPECT_LE(clicker->timerDelay, 0.25f) << "and the delay is not re-armed";
  // The fire is still burning from the earlier boosts, so this single frame counts one and puts it
  // out. The 60 frames that follow then count fresh boosts only, about 60 / 16 = 3.75 of them.
  EXPECT_EQ(CountBoosts(pick, 1), 1);
  EXPECT_GE(CountBoosts(pick, 60), 3) << "auto-tap goes on boosting without a finger";

  clicker->OnDisableAutoTap();
  EXPECT_FALSE(pick->psEffectStartSpeed->isEmitting());
  EXPECT_EQ(CountBoosts(pick, 60), 0);
}

TEST_F(ClickerControllerTest, AutoTapWithoutPicksTapsTheSpawners) {
  const float start = Timer(0);
  // The flag is set without any press, so the repeats have to run from the flag alone.
  clicker->isAutoTap = true;
  StepSeconds(0.1);
  EXPECT_FLOAT_EQ(Timer(0), start) << "the 0.1 s delay comes first";
  StepSeconds(1.0);
  EXPECT_NEAR((start - Timer(0)) / spawners[0]->clickSpeed, 4.f, 1.01f);
  EXPECT_EQ(effect->particleCount(), 0) << "no finger, no tap effect";
}

TEST_F(ClickerControllerTest, ATapCollectsTheOreNearTheFingerUntilTheStorageIsFull) {
  GameObject* far = MakeOre({3.f, 3.f});
  // All three lie within 0.37 units of the finger, while the far one is more than 4 units away.
  // With room for one, two must stay out; which one is taken is left open.
  std::vector<GameObject*> near = {MakeOre({0.f, 0.f}), MakeOre({0.3f, 0.f}), MakeOre({-0.3f, 0.2f})};
  storage->maxCapacity = 1;
  Tap(ScreenOf({0.f, 0.f}));
  EXPECT_EQ(storage->GetCountOre(), 1) << "the first one found";
  int stillOut = 0;
  for (GameObject* g : near) stillOut += g->activeSelf() ? 1 : 0;
  EXPECT_EQ(stillOut, 2);
  EXPECT_TRUE(far->activeSelf());
  EXPECT_TRUE(warning->activeSelf()) << "the full warning at the finger";
  EXPECT_NEAR(warning->transform.position().x, 0.f, 0.05f);
  // The hint counts as done although the storage could not take everything.
  EXPECT_TRUE(HintDone());
  StepSeconds(1.0);
  EXPECT_FALSE(warning->activeSelf()) << "it floats up and hides";
}

TEST_F(ClickerControllerTest, ATapWithRoomCollectsEveryNearOre) {
  // The second ore's centre is 0.5 units off and its radius 0.2, so its edge is 0.3 units from the
  // finger and still within reach.
  std::vector<GameObject*> near = {MakeOre({0.f, 0.f}), MakeOre({0.5f, 0.f})};
  Tap(ScreenOf({0.f, 0.f}));
  EXPECT_EQ(storage->GetCountOre(), 2);
  EXPECT_FALSE(warning->activeSelf());
  EXPECT_TRUE(HintDone());
  // The first tap hid the hint, so it is shown again to see whether the empty tap hides it too.
  dynamiteHint->SetActive(true);
  Tap(ScreenOf({5.f, 5.f}));
  EXPECT_FALSE(HintDone()) << "a tap over nothing is not a collecting tap";
}

TEST_F(ClickerControllerTest, SomethingNotOreUnderTheFingerStopsTheCollection) {
  // Same place and layer as a collectable ore; the tag is the only difference.
  MakeOre({0.f, 0.f}, game::Tags::Wall);
  Tap(ScreenOf({0.f, 0.f}));
  EXPECT_EQ(storage->GetCountOre(), 0);
  EXPECT_FALSE(HintDone());
}

TEST_F(ClickerControllerTest, InTheSellViewATapOnlyTapsTheSpawners) {
  GameObject* ore = MakeOre({0.f, 0.f});
  // The same tap on the same spot would collect this ore in the mine view, so the flag alone makes
  // the difference.
  hub->isMoveDown = true;
  const float start = Timer(0);
  Tap(ScreenOf({0.f, 0.f}));
  EXPECT_FLOAT_EQ(Timer(0), start - spawners[0]->clickSpeed);
  EXPECT_TRUE(ore->activeSelf());
  EXPECT_EQ(storage->GetCountOre(), 0);
  EXPECT_EQ(effect->particleCount(), 0);
}

TEST_F(ClickerControllerTest, PressesOnTheInterfaceAreNotTaps) {
  Build([&](platform::Scene& s) {
    GameObject* root = s.CreateGameObject("Canvas");
    root->AddComponent<platform::RectTransform>();
    root->AddComponent<platform::Canvas>();
    GameObject* panel = s.CreateGameObject("Panel", &root->transform);
    // Anchors from (0, 0) to (1, 0.5) with no extra size stretch the panel over the full width and
    // the lower half of the screen.
    panel->AddComponent<platform::RectTransform>()->Set({0.f, 0.f}, {1.f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f},
                                                        {0.f, 0.f});
    panel->AddComponent<platform::Image>();
  });
  Step();
  GameObject* ore = MakeOre({0.f, -5.f});
  const float start = Timer(0);
  Tap(ScreenOf({0.f, -5.f}));  // the lower half is covered
  EXPECT_FLOAT_EQ(Timer(0), start);
  EXPECT_TRUE(ore->activeSelf());
  // The uncovered half is tapped as a control: it shows that the first tap failed because of the
  // panel and not because taps do nothing here.
  Tap(ScreenOf({0.f, 5.f}));
  EXPECT_FLOAT_EQ(Timer(0), start - spawners[0]->clickSpeed);
}

}  // namespace
