/*
 * Feeds sine waves through a PeakLimiter and measures the largest sample that comes out. Quiet
 * input must come back at twice its level, and loud input must stay at 0.95 of full scale. The
 * second test runs two buffers through one limiter, so the gain left by the first carries into the
 * second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/PeakLimiter.h"

using platform::PeakLimiter;

namespace {

/// A stereo sine of `amplitude` (share of full scale), `seconds` long, at 44100 Hz.
std::vector<int16_t> Sine(float amplitude, double seconds, double hz = 440) {
  std::vector<int16_t> s;
  const int frames = static_cast<int>(seconds * 44100);
  for (int i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::sin(2 * M_PI * hz * i / 44100)));
    // Pushed twice, once per channel, so the vector holds two samples per frame.
    s.push_back(v);
    s.push_back(v);
  }
  return s;
}

int Peak(const std::vector<int16_t>& s, size_t from = 0) {
  int p = 0;
  for (size_t i = from; i < s.size(); ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
  return p;
}

TEST(PeakLimiterTest, GivesBackTheHeadroomAndKeepsEveryFrameUnderTheCeiling) {
  struct Case {
    const char* name;
    float mixed;     // the sine's amplitude as mixed, with the headroom
    float expected;  // its amplitude after the limiter
  };
  // Doubling explains the figures: 0.47 becomes 0.94, just below the ceiling, while 0.9 would
  // become 1.8 and is held at 0.95.
  const Case cases[] = {
      {"a quiet sound comes back at its own level", 0.2f, 0.4f},
      {"a sound at the headroom's edge", 0.47f, 0.94f},
      {"two loud sounds at once stop at the ceiling", 0.9f, 0.95f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PeakLimiter limiter(44100, 2);
    std::vector<int16_t> s = Sine(c.mixed, 0.5);
    limiter.Process(s.data(), s.size());
    EXPECT_LE(Peak(s), static_cast<int>(0.95f * 32767) + 1) << "never past the ceiling";
    // Measured over the second half only, once the gain has settled.
    EXPECT_NEAR(Peak(s, s.size() / 2) / 32767.0, c.expected, 0.01);
  }
}

TEST(PeakLimiterTest, TheGainComesBackAfterALoudMoment) {
  PeakLimiter limiter(44100, 2);
  std::vector<int16_t> loud = Sine(0.9f, 0.2);
  limiter.Process(loud.data(), loud.size());
  // Holding a doubled 0.9 at 0.95 takes a factor of about 0.95 / 1.8 = 0.53.
  EXPECT_LT(limiter.reduction(), 0.6f);
  std::vector<int16_t> quiet = Sine(0.2f, 0.5);
  limiter.Process(quiet.data(), quiet.size());
  EXPECT_GT(limiter.reduction(), 0.99f) << "released within half a second";
  EXPECT_NEAR(Peak(quiet, quiet.size() / 2) / 32767.0, 0.4, 0.01);
}

}  // namespace
