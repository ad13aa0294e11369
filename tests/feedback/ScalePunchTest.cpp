#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "feedback/ScalePunch.h"
#include "platform/tween/Tweens.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

class ScalePunchTest : public ::testing::Test, public testsupport::SceneFixture {};

}  // namespace

// The punches of the sale (machine, sale point, gates, balance) moved off the tween system: each
// frame they must look exactly as the tween did.
TEST_F(ScalePunchTest, FollowsTheTweenPunchFrameByFrameAndEndsOnTheStartScale) {
  struct Case {
    const char* name;
    Vector3 punch;
    float duration;
    int vibrato;
    float elasticity;
    Ease ease;
  };
  const Case cases[] = {
      {"sell machine squash", {-0.2f, 0.2f, 0.f}, 0.1f, 5, 0.5f, Ease::OutBack},
      {"gate and sale labels", {0.2f, 0.2f, 0.f}, 0.1f, 10, 1.f, Ease::InSine},
      {"balance swell", {0.12f, 0.12f, 0.f}, 0.3f, 2, 0.5f, Ease::OutQuad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* byTween = &Create("tween")->transform;
    Transform* byPunch = &Create("punch")->transform;
    byTween->localScale = byPunch->localScale = {1.5f, 0.75f, 1.f};
    Tweens::DOPunchScale(byTween, c.punch, c.duration, c.vibrato, c.elasticity).SetEase(c.ease);
    game::ScalePunch punch;
    punch.Play(byPunch, c.punch, c.duration, c.vibrato, c.elasticity, c.ease);
    float widest = 0.f;
    for (int frame = 0; frame < 30; ++frame) {
      Step(1);
      punch.Advance(1.f / 60.f);
      EXPECT_NEAR(byPunch->localScale.x, byTween->localScale.x, 1e-5f) << "frame " << frame;
      EXPECT_NEAR(byPunch->localScale.y, byTween->localScale.y, 1e-5f) << "frame " << frame;
      widest = std::max(widest, std::fabs(byPunch->localScale.y - 0.75f));
    }
    EXPECT_GT(widest, 0.05f) << "it punched";
    EXPECT_FALSE(punch.IsActive());
    EXPECT_EQ(byPunch->localScale, Vector3(1.5f, 0.75f, 1.f));
  }
}

TEST_F(ScalePunchTest, APunchOverAPlayingOneStartsFromTheRestingScale) {
  Transform* t = &Create("label")->transform;
  game::ScalePunch punch;
  punch.Play(t, {0.3f, 0.3f, 0.f}, 0.2f, 4, 0.5f);
  punch.Advance(0.03f);
  ASSERT_NE(t->localScale, Vector3(1.f, 1.f, 1.f));
  // Replayed mid-swing: without completing first, the swollen scale would become the new rest.
  punch.Play(t, {0.3f, 0.3f, 0.f}, 0.2f, 4, 0.5f);
  EXPECT_EQ(t->localScale, Vector3(1.f, 1.f, 1.f));
  punch.Advance(1.f);
  EXPECT_EQ(t->localScale, Vector3(1.f, 1.f, 1.f));
  // Completed at once (its owner hidden): back at rest and stopped.
  punch.Play(t, {0.3f, 0.3f, 0.f}, 0.2f, 4, 0.5f);
  punch.Advance(0.05f);
  punch.Complete();
  EXPECT_FALSE(punch.IsActive());
  EXPECT_EQ(t->localScale, Vector3(1.f, 1.f, 1.f));
}
