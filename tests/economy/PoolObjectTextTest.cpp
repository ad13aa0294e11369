/*
 * Checks the life of pooled dirt effects: taken out, played at a position, then hidden and parked
 * at (0, 30, 0) when the particles end or on an explicit release. The pool's total and inactive
 * counts show whether an effect was reused, newly made or returned twice.
 */
#include <gtest/gtest.h>

#include "economy/EconomyFixture.h"
#include "platform/particles/ParticleSystem.h"

namespace game::testing {
namespace {

using platform::GameObject;
using platform::Vector3;

// Has no SetUp because the world index must be chosen before the economy is built, and one test
// needs another world.
class PoolObjectTextTest : public EconomyFixture {};

TEST_F(PoolObjectTextTest, EffectPlaysWhereAskedAndReturnsWhenDone) {
  BuildEconomyScene(0);
  eco.dirtPool->SpawnEffectPs(Vector3(1.f, 2.f, 0.f));
  GameObject* effect = scene->Find("DirtEffect");
  ASSERT_NE(effect, nullptr);
  platform::ParticleSystem* ps = effect->GetComponent<platform::ParticleSystem>();
  EXPECT_EQ(effect->transform.position(), Vector3(1.f, 2.f, 0.f));
  EXPECT_TRUE(ps->isPlaying());
  // Particles appear only once the system has been stepped.
  Step();
  EXPECT_GT(ps->particleCount(), 0);

  StepSeconds(1.0);
  EXPECT_FALSE(effect->activeSelf()) << "handed back once its last puff has gone";
  EXPECT_EQ(effect->transform.position(), Vector3(0.f, 30.f, 0.f));
  EXPECT_EQ(eco.dirtPool->poolCountInactive(), 1);

  eco.dirtPool->SpawnEffectPs(Vector3(-1.f, 0.f, 0.f));
  EXPECT_TRUE(effect->activeSelf()) << "the pooled effect is reused";
  EXPECT_EQ(eco.dirtPool->poolCountAll(), 1);
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(PoolObjectTextTest, ManyHitsAtOnceEachGetAnEffect) {
  BuildEconomyScene(0);
  // None of the earlier effects has finished, so nothing can be reused and the pool grows to five.
  for (int i = 0; i < 5; ++i) eco.dirtPool->SpawnEffectPs(Vector3(static_cast<float>(i), 0.f, 0.f));
  EXPECT_EQ(eco.dirtPool->poolCountAll(), 5);
  StepSeconds(1.0);
  EXPECT_EQ(eco.dirtPool->poolCountInactive(), 5);
}

TEST_F(PoolObjectTextTest, LaterWorldUsesItsOwnDirt) {
  // World indices start at 0, so index 1 selects the assets named World2.
  BuildEconomyScene(1);
  eco.dirtPool->SpawnEffectPs(Vector3());
  GameObject* effect = scene->Find("DirtEffectWorld2");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->GetComponent<platform::ParticleSystem>()->sprite, "particle_dirt_world2");
}

TEST_F(PoolObjectTextTest, ExplicitReleaseParksTheEffect) {
  BuildEconomyScene(0);
  eco.dirtPool->SpawnEffectPs(Vector3(3.f, 3.f, 0.f));
  GameObject* effect = scene->Find("DirtEffect");
  ASSERT_NE(effect, nullptr);
  eco.dirtPool->DestroyText(effect);
  EXPECT_FALSE(effect->activeSelf());
  EXPECT_EQ(effect->transform.position(), Vector3(0.f, 30.f, 0.f));
  StepSeconds(1.0);
  EXPECT_EQ(eco.dirtPool->poolCountInactive(), 1) << "a hidden effect does not report a second stop";
}

}  // namespace
}  // namespace game::testing
