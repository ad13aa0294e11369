// Interstitial advertisements on the real main scene: how far apart they come, and the keys that
// close one.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/GameManager.h"
#include "platform/core/GameObject.h"
#include "support/MainSceneFlow.h"

using namespace platform;
using testsupport::MainSceneFlow;

namespace {

/// An interstitial is on screen (not a rewarded advertisement).
bool InterstitialShown(MainSceneFlow& f) {
  return f.Find("Advertisement") && f.TextsOf("Advertisement").find("rewarded") == std::string::npos;
}

// Played as a person plays for twenty minutes: interstitials keep coming, never closer than the
// cool-down of 150 s, the first not before it either.
TEST(InterstitialTest, InterstitialsComeAtLeastTwoAndAHalfMinutesApart) {
  MainSceneFlow f({}, MainSceneFlow::Options().Seed(1).Autoplay());
  ASSERT_TRUE(f.started);
  std::vector<double> shownAt;
  bool was = false;
  for (int i = 0; i < 20 * 60 * 4; ++i) {
    f.Run(0.25);
    const bool now = InterstitialShown(f);
    if (now && !was) shownAt.push_back(f.engine().time.unscaledTime);
    was = now;
  }
  ASSERT_GE(shownAt.size(), 3u) << "they still come";
  EXPECT_GE(shownAt.front(), 150.0);
  for (size_t i = 1; i < shownAt.size(); ++i) EXPECT_GE(shownAt[i] - shownAt[i - 1], 150.0) << i;
}

// Escape and Back leave a running advertisement alone and close a finished one, as its Close does.
TEST(InterstitialTest, EscapeOrBackClosesAFinishedInterstitial) {
  for (const int key : {static_cast<int>(SDLK_ESCAPE), static_cast<int>(SDLK_AC_BACK)}) {
    SCOPED_TRACE(SDL_GetKeyName(key));
    // Past level 3, where interstitials begin.
    MainSceneFlow f({{"Tutorial", 1}, {"Slot_6", 5}, {"SellHintShown", 1}, {"Level", 5}});
    ASSERT_TRUE(f.started);
    f.Run(151);
    // The view's return from the sell area is when an interstitial comes (the first return of a
    // session only arms them).
    for (int trip = 0; trip < 2 && !InterstitialShown(f); ++trip) {
      ASSERT_TRUE(f.TapOn("Sell"));
      f.Run(1.2);
      ASSERT_TRUE(f.TapOn("Back To Mine"));
      f.Run(0.8);
    }
    ASSERT_TRUE(InterstitialShown(f));
    EXPECT_EQ(f.TimeScale(), 0.f);
    f.Key(key);
    f.Run(0.5);
    EXPECT_TRUE(InterstitialShown(f)) << "still running: the key skips nothing";
    ASSERT_TRUE(f.RunUntil([&] { return f.TextsOf("Close Ad").find("Close") != std::string::npos; }, 10));
    f.Key(key);
    f.Run(0.5);
    EXPECT_FALSE(InterstitialShown(f)) << "finished: the key closes it";
    EXPECT_EQ(f.TimeScale(), 1.f);
    EXPECT_FALSE(f.hub()->isMoveDown) << "and nothing under it moved";
  }
}

}  // namespace
