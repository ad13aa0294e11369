/*
 * Pins down the date, random and math helpers at points where a rewrite would easily go wrong:
 * calendar limits, range ends, rounding ties and wrapped angles. The tests share no state, and
 * expected values are written out by hand.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

using namespace platform;

TEST(DateTimeTest, IsoRoundTripAndRejects) {
  auto t = DateTime::FromCivil(2026, 12, 23, 14, 5, 9);
  EXPECT_EQ(t.ToIso(), "2026-12-23T14:05:09");
  EXPECT_EQ(DateTime::ParseIso("2026-12-23T14:05:09"), t);
  EXPECT_EQ(DateTime::ParseIso("2024-02-29T00:00:00")->ToIso(), "2024-02-29T00:00:00");
  // Nine days from 23 December cross both the month and the year.
  EXPECT_EQ(t.AddSeconds(86400 * 9).ToIso(), "2027-01-01T14:05:09");
  // A clock set past 9999 writes what it reads back.
  const auto far = DateTime::FromCivil(9999, 12, 31, 23, 0, 0).AddSeconds(4 * 3600);
  EXPECT_EQ(far.ToIso(), "10000-01-01T03:00:00");
  EXPECT_EQ(DateTime::ParseIso(far.ToIso()), far);
  for (const char* bad :
       {"", "garbage", "2026-13-01T00:00:00", "2025-02-29T00:00:00", "2026-12-23 14:05",
        "2026-12-23T24:00:00", "2026-12-2xT00:00:00", "12/23/2026 14:05:09", "026-12-23T14:05:09",
        "-001-12-23T14:05:09", "1234567-12-23T14:05:09", "20261-12-23T14:05:0"})
    EXPECT_FALSE(DateTime::ParseIso(bad).has_value()) << bad;
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHoldTheirBounds) {
  Random a(42), b(42);
  bool sawTop = false;
  for (int i = 0; i < 2000; ++i) {
    EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    int r = a.Range(3, 6);
    // The result is dropped, but the draw keeps b in step with a; without it the next comparison
    // would fail.
    b.Range(3, 6);
    EXPECT_GE(r, 3);
    EXPECT_LT(r, 6);
    float f = a.Range(-1.f, 1.f);
    b.Range(-1.f, 1.f);
    EXPECT_GE(f, -1.f);
    EXPECT_LE(f, 1.f);
    // Integer ranges leave out their upper end, so 5 is the highest value of Range(3, 6) and must
    // turn up.
    sawTop |= r == 5;
  }
  EXPECT_TRUE(sawTop);
  // An empty range gives back its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(MathfTest, HelpersAtKnownPoints) {
  // Ties go to the even neighbour: 2.5 gives 2, and 3.5 gives 4.
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
  EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
  EXPECT_FLOAT_EQ(Mathf::PingPong(3.f, 2.f), 1.f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1.f, 3.f), 2.f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.f, 1.f, 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.9f, 1.f, 0.25f), 1.f);
  EXPECT_FLOAT_EQ(Mathf::NormalizeAngle(-90.f), 270.f);
  EXPECT_FLOAT_EQ(Mathf::NormalizeAngle(720.f), 0.f);
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
  // v carries the velocity from one call to the next, so it must outlive the loop body.
  float v = 0, x = 0;
  for (int i = 0; i < 300; ++i) {
    x = Mathf::SmoothDamp(x, 10.f, v, 0.3f, 1.f / 60.f);
    EXPECT_LE(x, 10.f);
  }
  EXPECT_NEAR(x, 10.f, 1e-3);
}
