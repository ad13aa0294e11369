/*
 * Checks how frame time drives fixed steps, timers and routines. The fixture tests run a whole
 * engine and count FixedUpdate calls under different time scales, or feed it one overlong frame.
 * The scheduler tests drive a Scheduler directly, passing scaled and unscaled time to each Update.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"

using namespace platform;

namespace {

struct FixedCounter : Component {
  int fixed = 0;
  void FixedUpdate() override { ++fixed; }
};

class TimeTest : public ::testing::Test {
 protected:
  Engine engine{1};
  Scene* scene = nullptr;
  FixedCounter* counter = nullptr;
  void SetUp() override {
    engine.scenes.Register(0, "main", [](Scene&) {});
    scene = engine.scenes.LoadScene(0);
    counter = scene->CreateGameObject("c")->AddComponent<FixedCounter>();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.f / 60.f);
  }
};

}  // namespace

TEST_F(TimeTest, FixedStepsFollowScaledTime) {
  Step(60);  // one second of 0.02 s steps; the first frame only starts components
  // One second over 0.02 s is 50 steps; the tolerance covers the first frame and rounding.
  EXPECT_NEAR(counter->fixed, 50, 1);
  engine.time.timeScale = 2.f;
  int before = counter->fixed;
  Step(60);
  // At double scale the same 60 frames hold two game seconds, so about 100 steps.
  EXPECT_NEAR(counter->fixed - before, 100, 1);
}

TEST_F(TimeTest, TimeScaleZeroStopsFixedStepsAndGameTimersButNotRealTime) {
  Step(2);
  engine.time.timeScale = 0.f;
  int fixedBefore = counter->fixed;
  int game = 0, real = 0, gameRoutineTicks = 0;
  engine.scheduler.Delay(0.5f, [&] { ++game; });
  // The last argument puts this timer on real time, so it comes due during the pause while its
  // twin waits.
  engine.scheduler.Delay(0.5f, [&] { ++real; }, nullptr, true);
  engine.scheduler.Repeat(0.1f, [&] { ++gameRoutineTicks; });
  double gameTime = engine.time.time;
  Step(60);
  EXPECT_EQ(counter->fixed, fixedBefore);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(gameRoutineTicks, 0);
  EXPECT_DOUBLE_EQ(engine.time.time, gameTime);
  EXPECT_FLOAT_EQ(engine.time.deltaTime, 0.f);
  EXPECT_GT(engine.time.unscaledDeltaTime, 0.f);
  engine.time.timeScale = 1.f;
  // Forty frames give about 0.67 s of game time, enough for the paused 0.5 s timer.
  Step(40);
  EXPECT_EQ(game, 1);
  EXPECT_GT(counter->fixed, fixedBefore);
}

TEST_F(TimeTest, LongFrameIsClampedAndRepeatFiresOncePerFrame) {
  int ticks = 0;
  engine.scheduler.Repeat(0.01f, [&] { ++ticks; });
  engine.Frame(5.f);
  EXPECT_FLOAT_EQ(engine.time.unscaledDeltaTime, engine.time.maximumDeltaTime);
  // Missed periods are not made up: one frame gives one tick, however many 0.01 s periods it
  // spans.
  EXPECT_EQ(ticks, 1);
  EXPECT_LE(engine.lastFixedSteps(), 8);
}

TEST(SchedulerTest, CallbacksMayScheduleAndCancel) {
  Scheduler s;
  std::vector<int> order;
  Scheduler::Handle later = s.Delay(0.3f, [&] { order.push_back(3); });
  s.Delay(0.1f, [&] {
    order.push_back(1);
    s.Delay(0.0f, [&] { order.push_back(2); });  // runs on the next update, not this one
    // Cancelling from inside a callback must work while the scheduler is in the middle of its
    // update.
    s.Cancel(later);
  });
  s.Update(0.1f, 0.1f);
  EXPECT_EQ(order, std::vector<int>{1});
  s.Update(0.1f, 0.1f);
  // Total time is now 0.7 s, past the 0.3 s timer, so a 3 in the list would mean the cancel
  // failed.
  s.Update(0.5f, 0.5f);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(s.size(), 0u);
}

TEST(SchedulerTest, RoutineRunsUntilItReturnsFalse) {
  Scheduler s;
  float total = 0;
  int calls = 0;
  s.Routine([&](float dt) {
    total += dt;
    // The third call returns false and ends the routine, so the last two updates do not reach it.
    return ++calls < 3;
  });
  for (int i = 0; i < 5; ++i) s.Update(0.1f, 0.2f);
  EXPECT_EQ(calls, 3);
  // Three calls of 0.1 s show that the routine gets scaled time; unscaled would total 0.6.
  EXPECT_NEAR(total, 0.3f, 1e-6);
}
