/*
 * Checks the easing curves as plain functions of progress, with no tween involved. Exact end
 * points are asked of all eases, chosen values pin single formulas, and mirror identities tie the
 * in, out and in-out shapes of a family together. A last test looks at range and direction, where
 * back curves may leave [0, 1] and bounce may turn round.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

using namespace platform;

namespace {

// The three shapes of each family. Back and elastic in-out curves have their own overshoot and
// period, so their halves are not the in curve squeezed.
struct Family {
  Ease in, out, inOut;
  // True where the first half of in-out equals the in curve at double speed and half height; it
  // switches that check on per family.
  bool inOutIsSqueezedIn;
};
const Family kFamilies[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
};

}  // namespace

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
  for (Ease e : AllEases()) {
    SCOPED_TRACE(std::string(EaseName(e)));
    // Compared without tolerance, because a tween must land on its end value and not merely near
    // it.
    EXPECT_EQ(Evaluate(e, 0.f), 0.f);
    EXPECT_EQ(Evaluate(e, 1.f), 1.f);
    // Outside [0, 1] the progress is clamped.
    EXPECT_EQ(Evaluate(e, -0.5f), 0.f);
    EXPECT_EQ(Evaluate(e, 2.f), 1.f);
    // Continuous at the ends: close to them just inside.
    EXPECT_NEAR(Evaluate(e, 1e-6f), 0.f, 0.01f);
    // The tolerance leaves room for steep ends: a quarter circle, 1 - sqrt(1 - t * t), is still
    // about 0.0014 short of 1 here.
    EXPECT_NEAR(Evaluate(e, 1.f - 1e-6f), 1.f, 0.01f);
  }
}

TEST(EaseTest, KnownValues) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // The values can be worked out by hand: InOutCubic at 0.25 is half of InCubic at 0.5, 0.125 / 2
  // = 0.0625, and InBounce at 0.5 is 1 - 0.765625.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},           {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},        {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.5f, 0.5f},       {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::OutSine, 1.f / 3.f, 0.5f},     {Ease::InSine, 2.f / 3.f, 0.5f},
      {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},    {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InBack, 0.5f, -0.0876975f},    {Ease::OutExpo, 0.5f, 0.96875f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(EaseTest, InIsOutMirroredAndInOutIsSymmetric) {
  // A swapped or mistyped formula breaks one of these identities.
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(std::string(EaseName(f.in)));
    EXPECT_NEAR(Evaluate(f.inOut, 0.5f), 0.5f, 1e-5f);
    // Ten samples from 0.05 to 0.95, which pass by the midpoint; that one is checked on its own
    // above.
    for (float t = 0.05f; t < 1.f; t += 0.1f) {
      EXPECT_NEAR(Evaluate(f.in, t), 1.f - Evaluate(f.out, 1.f - t), 1e-4f) << "t=" << t;
      EXPECT_NEAR(Evaluate(f.inOut, t), 1.f - Evaluate(f.inOut, 1.f - t), 1e-4f) << "t=" << t;
      // The first half of in-out is the in curve squeezed into half the time.
      if (f.inOutIsSqueezedIn && t < 0.5f) {
        EXPECT_NEAR(Evaluate(f.inOut, t), Evaluate(f.in, 2.f * t) / 2.f, 1e-5f) << "t=" << t;
      }
    }
  }
}

TEST(EaseTest, BackOvershootsAndTheOthersStayInRange) {
  float peak = 0.f;
  for (float t = 0.f; t <= 1.f; t += 0.01f) peak = std::max(peak, Evaluate(Ease::OutBack, t));
  EXPECT_GT(peak, 1.05f);
  EXPECT_LT(peak, 1.15f);
  // More overshoot lifts the curve near its end: at 0.8 the usual cubic gives about 1.047 by
  // default and 1.088 for 3.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f, 3.f), Evaluate(Ease::OutBack, 0.8f));  // more overshoot asked
  for (Ease e :
       {Ease::Linear, Ease::OutSine, Ease::OutQuad, Ease::InOutCubic, Ease::OutBounce, Ease::InCirc}) {
    float last = 0.f;
    for (float t = 0.f; t <= 1.f; t += 0.01f) {
      float v = Evaluate(e, t);
      EXPECT_GE(v, 0.f) << EaseName(e);
      EXPECT_LE(v, 1.f) << EaseName(e);
      // Bounce falls back between its hits, so it is held to the range but not to rising steadily.
      // The small slack for the others absorbs rounding.
      if (e != Ease::OutBounce) {
        EXPECT_GE(v, last - 1e-6f) << EaseName(e) << " is not monotonic at " << t;
      }
      last = v;
    }
  }
}
