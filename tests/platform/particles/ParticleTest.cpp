/*
 * Drives particle systems, trails and attractors through a real engine, one fixed frame at a time,
 * and checks the state left behind. Each test builds a quiet system in an empty scene, changes the
 * few settings it cares about, emits or plays, and then runs whole frames before it reads
 * particles or counters. Particles age and callbacks fire only as frames pass, so the expected
 * numbers follow from frame count, rate and lifetime. The attractor tests add a goal and a counter
 * of arrivals on top of the same fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleAttractor.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleTrail.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.f / 60.f;

class ParticleTest : public ::testing::Test {
 protected:
  ParticleTest() {
    // The scene has to be registered under index 0 before LoadScene(0) can find it. Its build
    // callback is empty, so a test meets only the objects it creates itself.
    engine.scenes.Register(0, "t", [](Scene&) {});
    engine.scenes.LoadScene(0);
  }

  Scene& scene() { return *engine.scenes.GetActiveScene(); }

  /// A quiet system: no auto play, no rate, still particles living 1 s.
  ParticleSystem* MakeSystem(Vector3 at = {}) {
    // The new object and its component belong to the scene; callers hold plain pointers that go
    // stale once the object is destroyed.
    GameObject* go = scene().CreateGameObject("fx");
    go->transform.localPosition = at;
    auto* ps = go->AddComponent<ParticleSystem>();
    // Auto play is switched off before the first frame runs, so nothing is emitted until a test
    // calls Emit or Play.
    ps->playOnAwake = false;
    ps->rateOverTime = 0.f;
    ps->startSpeed = 0.f;
    ps->startLifetime = 1.f;
    return ps;
  }

  void Run(float seconds, float dt = kFrame) {
    // Rounds to the nearest whole frame, because a float quotient can land just under an integer
    // and a plain cast would then drop a frame. Run(0.45f) gives 27 frames and Run(0.6f) gives 36.
    int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }

  // The fixed argument keeps random draws the same on each run, so tolerances on drawn values do
  // not fail by chance.
  Engine engine{7};
};

TEST_F(ParticleTest, EmittedParticlesLiveForTheirLifetime) {
  ParticleSystem* ps = MakeSystem();
  // A pair gives a range and a single number a constant. Each particle draws its life between 0.5
  // and 1 s, so all 25 must survive the first 0.45 s and none may be left at 1.05 s.
  ps->startLifetime = {0.5f, 1.f};
  ps->Emit(25);
  EXPECT_EQ(ps->particleCount(), 25);
  // Emit works without Play: live particles alone make the system count as playing, while emission
  // stays off.
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  Run(0.45f);
  EXPECT_EQ(ps->particleCount(), 25);
  Run(0.6f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, StopLetsParticlesFinishThenReportsOnce) {
  ParticleSystem* ps = MakeSystem();
  ps->rateOverTime = 50.f;
  ps->startLifetime = 0.5f;
  int stopped = 0;
  ps->onStopped.Add([&] { ++stopped; });
  ps->Play();
  Run(1.f);
  // At 50 particles per second and a life of 0.5 s, about 25 are alive once births and deaths
  // balance.
  ASSERT_GT(ps->particleCount(), 20);

  ps->Stop();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  // At 0.3 s after Stop the youngest particles still have about 0.2 s left, so the system has not
  // finished. The next 0.3 s takes it past the full 0.5 s life, and only then may the callback
  // fire.
  Run(0.3f);
  EXPECT_GT(ps->particleCount(), 0) << "live particles finish their life";
  EXPECT_EQ(stopped, 0);
  Run(0.3f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(stopped, 1);
  EXPECT_FALSE(ps->isPlaying());
  Run(1.f);
  EXPECT_EQ(stopped, 1);

  // Stopping what is already stopped reports nothing more.
  ps->Stop();
  Run(0.1f);
  EXPECT_EQ(stopped, 1);
}

TEST_F(ParticleTest, PlayWhileStoppingResumesWithoutAStop) {
  ParticleSystem* ps = MakeSystem();
  ps->rateOverTime = 50.f;
  ps->startLifetime = 0.5f;
  int stopped = 0;
  ps->onStopped.Add([&] { ++stopped; });
  ps->Play();
  Run(0.5f);
  ps->Stop();
  // Only 0.2 s of the 0.5 s life has passed, so some particles are still alive and the stop is not
  // complete. Play at this point has to cancel it, or a stop would be reported during the
  // following second.
  Run(0.2f);
  ps->Play();
  Run(1.f);
  EXPECT_EQ(stopped, 0);
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(ParticleTest, StopWithClearReportsOnTheNextStep) {
  ParticleSystem* ps = MakeSystem();
  ps->rateOverTime = 50.f;
  int stopped = 0;
  ps->onStopped.Add([&] { ++stopped; });
  ps->Play();
  Run(0.5f);
  // Clearing empties the list at once, but the callback waits for the next frame. Handlers
  // therefore run from the engine's step and not inside the caller of Stop.
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(stopped, 0) << "reported from the frame's step, not from inside Stop";
  Run(kFrame);
  EXPECT_EQ(stopped, 1);
}

// One row per stop action with the state expected afterwards. activeAfter is read only when
// aliveAfter is true, so its value in the Destroy row has no effect.
struct StopActionCase {
  const char* name;
  ParticleStopAction action;
  bool activeAfter;
  bool aliveAfter;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of raw bytes.
void PrintTo(const StopActionCase& c, std::ostream* os) {
  *os << c.name;
}

// ParticleTest already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ParticleStopActionTest : public ParticleTest, public ::testing::WithParamInterface<StopActionCase> {};

TEST_P(ParticleStopActionTest, NonLoopingSystemFinishesAndActsOnItsObject) {
  ParticleSystem* ps = MakeSystem();
  ps->loop = false;
  ps->duration = 0.5f;
  ps->rateOverTime = 20.f;
  ps->startLifetime = 0.25f;
  ps->stopAction = GetParam().action;
  // Ref turns false when the object is destroyed. In the Destroy case the raw pointers, ps
  // included, must not be used after the system has stopped.
  Ref<GameObject> go = ps->gameObject();
  int stopped = 0;
  ps->onStopped.Add([&] { ++stopped; });
  ps->Play();
  // Emission ends at 0.5 s and the last particle, born near then, dies near 0.75 s. At 0.6 s the
  // system has stopped emitting but not finished; at 0.9 s it has finished and applied its action.
  Run(0.6f);
  EXPECT_FALSE(ps->isEmitting()) << "emission ends with the cycle";
  EXPECT_EQ(stopped, 0);
  Run(0.3f);
  EXPECT_EQ(stopped, 1);
  ASSERT_EQ(static_cast<bool>(go), GetParam().aliveAfter);
  if (go) {
    EXPECT_EQ(go->activeSelf(), GetParam().activeAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ParticleStopActionTest,
    ::testing::Values(StopActionCase{"None", ParticleStopAction::None, true, true},
                      StopActionCase{"Disable", ParticleStopAction::Disable, false, true},
                      StopActionCase{"Destroy", ParticleStopAction::Destroy, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleTest, GravityPullsDownByTheModifier) {
  ParticleSystem* heavy = MakeSystem({0, 0});
  heavy->gravityModifier = 1.f;
  ParticleSystem* light = MakeSystem({0, 0});
  light->gravityModifier = 0.5f;
  // Leaves the modifier at its default and serves as the control: its particle must not move at
  // all.
  ParticleSystem* none = MakeSystem({0, 0});
  heavy->Emit(1);
  light->Emit(1);
  none->Emit(1);
  Run(0.5f);
  const Particle& h = heavy->particles().at(0);
  // Free fall for 0.5 s: v = -4.905, y = -1.23 (a frame-stepped integrator lands within a few %).
  EXPECT_NEAR(h.velocity.y, -4.905f, 0.05f);
  // Exact free fall gives 0.5 * 9.81 * 0.25 = 1.226. Updating velocity before position over 30
  // frames gives 9.81 * 465 / 3600 = 1.267, which the tolerance of 0.06 still admits.
  EXPECT_NEAR(h.position.y, -1.226f, 0.06f);
  EXPECT_FLOAT_EQ(h.position.x, 0.f);
  EXPECT_NEAR(light->particles().at(0).velocity.y, -4.905f / 2, 0.03f);
  EXPECT_FLOAT_EQ(none->particles().at(0).position.y, 0.f);
}

TEST_F(ParticleTest, ColourAndSizeFollowTheirKeysOverLife) {
  ParticleSystem* ps = MakeSystem();
  ps->startColor = Color(1, 1, 1, 1);
  // Key times are fractions of the particle's life. With a life of 1 s they equal seconds, which
  // makes the sample points below easy to follow.
  ps->colorOverLifetime.keys = {
      {0.f, Color(1, 1, 1, 1)}, {0.5f, Color(1, 0, 0, 1)}, {1.f, Color(1, 0, 0, 0)}};
  ps->startSize = 2.f;
  ps->sizeOverLifetime.keys = {{0.f, 1.f}, {1.f, 0.f}};
  ps->Emit(1);
  // Read before any frame has run, so the colour must already be set at birth.
  EXPECT_FLOAT_EQ(ps->particles()[0].color.g, 1.f);
  // A quarter of the way through life lies midway between the first two colour keys, so green is
  // 0.5 and alpha still 1. Size is the start size 2 times 0.75, or 1.5.
  Run(0.25f);
  const Particle& a = ps->particles().at(0);
  EXPECT_NEAR(a.color.g, 0.5f, 0.02f);
  EXPECT_NEAR(a.color.a, 1.f, 0.001f);
  EXPECT_NEAR(a.size, 1.5f, 0.02f);
  // At 0.75 of life the colour is midway between the last two keys: green is 0 and alpha 0.5. Size
  // is 2 * 0.25 = 0.5.
  Run(0.5f);
  const Particle& b = ps->particles().at(0);
  EXPECT_NEAR(b.color.g, 0.f, 0.001f);
  EXPECT_NEAR(b.color.a, 0.5f, 0.02f);
  EXPECT_NEAR(b.size, 0.5f, 0.02f);
}

TEST_F(ParticleTest, OverLifetimeMultipliesTheStartValues) {
  ParticleSystem* ps = MakeSystem();
  ps->startColor = Color(0.5f, 0.5f, 0.5f, 1.f);
  // A single key acts as a constant. Each channel is the product of start and key, so alpha
  // becomes 1 * 0.5 while the colour channels stay 0.5 * 1.
  ps->colorOverLifetime.keys = {{0.f, Color(1, 1, 1, 0.5f)}};
  ps->Emit(1);
  Run(0.1f);
  EXPECT_EQ(ps->particles().at(0).color, Color(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST_F(ParticleTest, ParticlesSpinAtTheirOwnSpeed) {
  ParticleSystem* ps = MakeSystem();
  ps->startRotation = 10.f;
  ps->rotationSpeed = {-90.f, 90.f};
  ps->Emit(20);
  std::vector<float> speeds;
  // Speeds are copied at birth and matched by index later. That works only while no particle dies
  // or changes place, hence the count check after the run.
  for (const Particle& p : ps->particles()) speeds.push_back(p.angularVelocity);
  Run(0.5f);
  ASSERT_EQ(ps->particleCount(), 20);
  bool spread = false;
  for (size_t i = 0; i < speeds.size(); ++i) {
    // Start rotation plus speed times half a second: a particle drawn at 40 degrees per second
    // ends at 10 + 20 = 30.
    EXPECT_NEAR(ps->particles()[i].rotation, 10.f + speeds[i] * 0.5f, 0.01f);
    spread |= std::fabs(speeds[i]) > 10.f;
  }
  EXPECT_TRUE(spread) << "speeds are drawn between the two ends";
}

TEST_F(ParticleTest, MaxParticlesCapsEmitRateAndBursts) {
  ParticleSystem* ps = MakeSystem();
  ps->maxParticles = 10;
  // A life of 5 s outlasts the run, so no particle dies to make room and the count has to stay
  // exactly at the cap.
  ps->startLifetime = 5.f;
  ps->Emit(25);
  EXPECT_EQ(ps->particleCount(), 10);
  ps->rateOverTime = 1000.f;
  ps->bursts = {{0.f, 50, 50}};
  ps->Play();
  Run(1.f);
  EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleTest, RateAndBurstsEmitOnTheCycle) {
  ParticleSystem* ps = MakeSystem();
  ps->startLifetime = 10.f;
  ps->duration = 1.f;
  // Bursts of 5 at time 0 and again 0.1 s later, repeated in each 1 s cycle. The counts are 5 at
  // 0.05 s, 10 at 0.15 s and 15 at 1.05 s, just before the second burst of the new cycle.
  ps->bursts = {{0.f, 5, 5, 2, 0.1f}};
  ps->Play();
  Run(0.05f);
  EXPECT_EQ(ps->particleCount(), 5);
  Run(0.1f);
  EXPECT_EQ(ps->particleCount(), 10);
  Run(0.9f);
  EXPECT_EQ(ps->particleCount(), 15) << "the loop re-arms the burst";

  ParticleSystem* rated = MakeSystem();
  rated->startLifetime = 10.f;
  rated->rateOverTime = 30.f;
  rated->Play();
  Run(1.f);
  // One particle of slack allows for the fraction still waiting to be emitted when the run ends.
  EXPECT_NEAR(rated->particleCount(), 30, 1);
}

TEST_F(ParticleTest, ShapesPlaceAndAimParticles) {
  ParticleSystem* circle = MakeSystem({3, 4});
  circle->shape.type = ParticleShapeType::Circle;
  circle->shape.radius = 2.f;
  // No frame runs in this test, so positions and velocities are those given at birth.
  circle->Emit(200);
  for (const Particle& p : circle->particles()) ASSERT_LE(Vector2::Distance(p.position, {3, 4}), 2.001f);

  ParticleSystem* cone = MakeSystem();
  cone->shape.type = ParticleShapeType::Cone;
  // With a radius of 0 all particles start at one point and only their direction varies, up to 10
  // degrees to either side of the aim.
  cone->shape.radius = 0.f;
  cone->shape.angle = 10.f;
  cone->shape.rotation = 90.f;  // aims left
  cone->startSpeed = 1.f;
  cone->Emit(200);
  for (const Particle& p : cone->particles()) {
    float deg = std::atan2(p.velocity.y, p.velocity.x) * Mathf::Rad2Deg;
    // Left is both 180 and -180 degrees for atan2, so directions of 175 and -175 are equally close
    // to the aim. The absolute value folds the two together.
    ASSERT_NEAR(std::fabs(deg), 180.f, 10.01f);
  }

  ParticleSystem* box = MakeSystem();
  box->shape.type = ParticleShapeType::Box;
  // boxSize is the full size around the emitter, so positions reach at most half of it: 2 across
  // and 0.5 up.
  box->shape.boxSize = {4, 1};
  box->Emit(200);
  for (const Particle& p : box->particles()) {
    ASSERT_LE(std::fabs(p.position.x), 2.f);
    ASSERT_LE(std::fabs(p.position.y), 0.5f);
  }
}

TEST_F(ParticleTest, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter) {
  ParticleSystem* world = MakeSystem();
  ParticleSystem* local = MakeSystem();
  local->simulationSpace = ParticleSimulationSpace::Local;
  world->Emit(1);
  local->Emit(1);
  // The emitters move after the particles are born. A world-space particle stays at the origin,
  // while a local one is carried along to x = 5.
  world->transform()->localPosition = {5, 0};
  local->transform()->localPosition = {5, 0};
  Run(0.1f);
  // Positions are stored in the system's own simulation space, so ToWorld is needed before the two
  // can be compared.
  EXPECT_EQ(world->ToWorld(world->particles().at(0).position), Vector2(0, 0));
  EXPECT_EQ(local->ToWorld(local->particles().at(0).position), Vector2(5, 0));
}

TEST_F(ParticleTest, RealTimeSystemsRunWhileTheGameIsPaused) {
  ParticleSystem* scaled = MakeSystem();
  ParticleSystem* real = MakeSystem();
  real->useRealTime = true;
  scaled->Emit(3);
  real->Emit(3);
  // Frames still run with their full dt, but scaled time stands still. The real-time particles
  // pass their 1 s life within the 1.5 s run, while the others do not age.
  engine.time.timeScale = 0.f;
  Run(1.5f);
  EXPECT_EQ(scaled->particleCount(), 3);
  EXPECT_EQ(real->particleCount(), 0);
}

TEST_F(ParticleTest, CanvasScaleMultipliesAuthoredLengths) {
  ParticleSystem* ps = MakeSystem();
  ps->onCanvas = true;
  ps->canvasScale = 30.f;
  ps->startSpeed = 15.f;
  ps->startSize = {1.f, 3.f};
  ps->Emit(50);
  for (const Particle& p : ps->particles()) {
    // Scaling is applied at birth: speed 15 * 30 = 450, and sizes from 1 to 3 become 30 to 90.
    ASSERT_NEAR(p.velocity.Magnitude(), 450.f, 0.01f);
    ASSERT_GE(p.size, 30.f);
    ASSERT_LE(p.size, 90.f);
  }
}

TEST_F(ParticleTest, PlayOnAwakePlaysWhenShownAndHidingClearsSilently) {
  // Built by hand because MakeSystem turns auto play off, which is the behaviour under test.
  GameObject* go = scene().CreateGameObject("fx");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->rateOverTime = 20.f;  // set after AddComponent: still used by the auto play
  int stopped = 0;
  ps->onStopped.Add([&] { ++stopped; });
  Run(0.5f);
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_NEAR(ps->particleCount(), 10, 1);

  // Hiding clears the particles at once, without a frame, and raises no stop callback. Showing the
  // object again starts auto play afresh.
  go->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  go->SetActive(true);
  Run(0.5f);
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_EQ(stopped, 0);
}

TEST_F(ParticleTest, SameSeedGivesTheSameParticles) {
  // Each call builds its own engine, so no random state carries over between the runs. The values
  // are copied out before that engine is destroyed on return.
  auto runOnce = [] {
    Engine e{99};
    e.scenes.Register(0, "t", [](Scene&) {});
    e.scenes.LoadScene(0);
    auto* ps = e.scenes.GetActiveScene()->CreateGameObject("fx")->AddComponent<ParticleSystem>();
    ps->shape.type = ParticleShapeType::Circle;
    ps->startSpeed = {1.f, 4.f};
    ps->startLifetime = {1.f, 2.f};
    ps->gravityModifier = 0.3f;
    for (int i = 0; i < 60; ++i) e.Frame(kFrame);
    std::vector<float> out;
    for (const Particle& p : ps->particles()) out.insert(out.end(), {p.position.x, p.position.y, p.lifetime});
    return out;
  };
  std::vector<float> a = runOnce();
  // Two empty lists would compare equal and prove nothing.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, runOnce());
}

TEST_F(ParticleTest, WarmedUpSystemKeepsItsStorage) {
  ParticleSystem* ps = MakeSystem();
  ps->rateOverTime = 100.f;
  ps->startLifetime = 0.5f;
  ps->Play();
  Run(2.f);
  // About 50 particles are alive by now (100 per second times 0.5 s). The next 5 s emits some 500
  // more, so an unchanged address and capacity show that dead slots are reused and the list does
  // not grow.
  const Particle* data = ps->particles().data();
  size_t capacity = ps->particles().capacity();
  Run(5.f);
  EXPECT_EQ(ps->particles().data(), data);
  EXPECT_EQ(ps->particles().capacity(), capacity);
}

// --- trail ---

TEST_F(ParticleTest, TrailEmitsAlongThePathOnlyWhileFlagged) {
  ParticleSystem* ps = MakeSystem();
  // Particles outlive the whole test, so the count is the total emitted so far.
  ps->startLifetime = 100.f;
  auto* trail = ps->gameObject()->AddComponent<ParticleTrail>();
  trail->spacing = 0.3f;  // not a divisor of the step: the remainder carries over
  trail->emitting = false;
  Transform* t = ps->transform();
  // The transform moves before the frame runs, so the trail sees one step of perFrame on each
  // update.
  auto moveFrames = [&](int frames, float perFrame) {
    for (int i = 0; i < frames; ++i) {
      t->localPosition.x += perFrame;
      engine.Frame(kFrame);
    }
  };

  moveFrames(10, 1.f);
  EXPECT_EQ(ps->particleCount(), 0);

  trail->emitting = true;
  engine.Frame(kFrame);  // starts here, at x = 10
  moveFrames(4, 1.f);    // to x = 14: one particle every 0.3
  // One particle at the starting point plus 13 along the path, since 4 / 0.3 = 13.3. The last one
  // sits at x = 13.9.
  ASSERT_EQ(ps->particleCount(), 1 + 13);
  for (int i = 0; i < ps->particleCount(); ++i)
    EXPECT_NEAR(ps->particles()[static_cast<size_t>(i)].position.x, 10.f + 0.3f * i, 1e-4f);

  engine.Frame(kFrame);  // standing still
  EXPECT_EQ(ps->particleCount(), 14);

  trail->emitting = false;
  moveFrames(5, 1.f);
  EXPECT_EQ(ps->particleCount(), 14);
}

// --- attractor ---

class AttractorTest : public ParticleTest {
 protected:
  // The base constructor has already loaded the scene. The attractor lives on an object of its
  // own, apart from the system, so a test can destroy either one alone.
  AttractorTest() {
    ps = MakeSystem();
    ps->startSpeed = 3.f;
    ps->startLifetime = 1.f;
    goal = scene().CreateGameObject("balance");
    goal->transform.localPosition = {4, 6};
    attractor = scene().CreateGameObject("attractor")->AddComponent<ParticleAttractor>();
    attractor->target = goal;
    attractor->SetSystem(ps);
    attractor->onParticleArrived.Add([this] { ++arrived; });
  }
  // The scene owns these objects; the pointers are dead once a test destroys what they point at.
  ParticleSystem* ps;
  GameObject* goal;
  ParticleAttractor* attractor;
  int arrived = 0;
};

struct ModeCase {
  const char* name;
  ParticleAttractorMode mode;
};
void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << c.name;
}

class AttractorModeTest : public AttractorTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(AttractorModeTest, EveryParticleArrivesExactlyOnce) {
  attractor->mode = GetParam().mode;
  // At 0.15 s the delay still holds all 20 particles back. By 1.65 s both the delay and the 1 s
  // life are over, so each particle must have been counted, and the extra second shows that none
  // is counted twice.
  attractor->delay = 0.2f;
  attractor->speed = 12.f;
  int stopped = 0;
  ps->onStopped.Add([&] { ++stopped; });
  ps->shape.type = ParticleShapeType::Circle;
  ps->Emit(20);
  Run(0.15f);
  EXPECT_EQ(arrived, 0) << "nothing is pulled before the delay";
  Run(1.5f);
  EXPECT_EQ(arrived, 20);
  EXPECT_EQ(attractor->arrivedCount(), 20);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(stopped, 1);
  Run(1.f);
  EXPECT_EQ(arrived, 20);
}

INSTANTIATE_TEST_SUITE_P(Modes, AttractorModeTest,
                         ::testing::Values(ModeCase{"LerpOverLife", ParticleAttractorMode::LerpOverLife},
                                           ModeCase{"Seek", ParticleAttractorMode::Seek}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AttractorTest, SeekArrivesBeforeTheEndOfLifeWhenFastEnough) {
  attractor->mode = ParticleAttractorMode::Seek;
  attractor->speed = 40.f;
  attractor->acceleration = 400.f;
  // The goal is about 7.2 units away, a trip of roughly 0.2 s at speed 40. With a life of 10 s,
  // arrivals within the first second cannot come from particles reaching the end of their life.
  ps->startLifetime = 10.f;
  ps->Emit(20);
  Run(1.f);
  EXPECT_EQ(arrived, 20);
}

TEST_F(AttractorTest, WorksOnRealTimeWhileTheGameIsPaused) {
  // Only the system is switched to real time; the attractor has no such setting here and has to
  // follow its system's clock.
  ps->useRealTime = true;
  engine.time.timeScale = 0.f;
  ps->Emit(20);
  Run(1.2f);
  EXPECT_EQ(arrived, 20);
}

TEST_F(AttractorTest, FollowsAMovingTarget) {
  ps->Emit(5);
  Run(0.5f);
  goal->transform.localPosition = {-8, 2};
  // Stops at 0.9 s, shortly before the 1 s life ends, so all five are still in flight but already
  // near the new position.
  Run(0.4f);
  ASSERT_EQ(ps->particleCount(), 5);
  for (const Particle& p : ps->particles()) EXPECT_LT(Vector2::Distance(p.position, {-8, 2}), 2.5f);
  Run(0.3f);
  EXPECT_EQ(arrived, 5);
}

TEST_F(AttractorTest, HandlersMayEmitIntoTheSameSystem) {
  // The roulette pays on arrival; a handler that emits again must see its particles arrive too.
  attractor->onParticleArrived.Add([this] {
    // The counting handler was added first, so arrived already includes the current particle.
    // Arrivals 1 to 5 each emit one more, giving 10 + 5 = 15; if this handler ran first, a sixth
    // would be emitted.
    if (arrived <= 5) ps->Emit(1);
  });
  ps->Emit(10);
  Run(3.f);
  EXPECT_EQ(arrived, 15);
}

TEST_F(AttractorTest, DisabledOrTargetlessAttractorLetsParticlesDie) {
  attractor->SetEnabled(false);
  ps->Emit(5);
  Run(1.2f);
  EXPECT_EQ(arrived, 0);
  EXPECT_EQ(ps->particleCount(), 0);

  attractor->SetEnabled(true);
  // The target now disappears while the attractor stays enabled. The particles must live out their
  // second and die without being counted as arrivals.
  Destroy(goal);
  ps->Emit(5);
  Run(1.2f);
  EXPECT_EQ(arrived, 0);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(AttractorTest, DestroyedSystemOrAttractorIsSafe) {
  ps->Emit(5);
  Run(0.1f);
  // The attractor goes while five particles are in flight. They then end by their own lifetime,
  // and the fixture's attractor pointer may not be used again.
  Destroy(attractor->gameObject());
  Run(1.5f);
  EXPECT_EQ(ps->particleCount(), 0);

  auto* second = scene().CreateGameObject("a2")->AddComponent<ParticleAttractor>();
  second->target = goal;
  second->SetSystem(ps);
  Destroy(ps->gameObject());
  Run(0.1f);
  // The attractor outlives its system and must report null rather than keep the old address.
  EXPECT_EQ(second->system(), nullptr);
}

}  // namespace
