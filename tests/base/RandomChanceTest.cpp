/*
 * Checks the weighted choice in two parts: Pick turns a given draw between 0 and 1 into an index,
 * and Get makes its own draw. The first is tested with exact numbers, the second by counting many
 * results from a seeded world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/RandomChance.h"
#include "support/SceneFixture.h"

namespace {

struct ChanceCase {
  const char* name;
  std::vector<float> weights;
  float u;
  int expected;
};

class RandomChanceTest : public ::testing::TestWithParam<ChanceCase> {};

TEST_P(RandomChanceTest, PicksTheIndexWhoseShareHoldsTheDraw) {
  const ChanceCase& c = GetParam();
  EXPECT_EQ(game::RandomChance::Pick(c.weights, c.u), c.expected);
}

// Weights {1, 0, 3} add up to 4. A draw of 0.25 falls on 1, where the first share ends, so it goes
// to the next share with any width, index 2.
INSTANTIATE_TEST_SUITE_P(Cases, RandomChanceTest,
                         ::testing::Values(ChanceCase{"FirstShare", {1, 0, 3}, 0.f, 0},
                                           ChanceCase{"JustBelowAQuarter", {1, 0, 3}, 0.2499f, 0},
                                           ChanceCase{"AtAQuarter", {1, 0, 3}, 0.25f, 2},
                                           ChanceCase{"TopOfTheRange", {1, 0, 3}, 1.f, 2},
                                           ChanceCase{"ZeroWeightsGiveTheLast", {0, 0, 0}, 0.3f, 2},
                                           ChanceCase{"MiddleShare", {2, 5, 3}, 0.5f, 1},
                                           ChanceCase{"Empty", {}, 0.5f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RandomChanceDrawTest, DrawsFollowTheWeights) {
  testsupport::SceneFixture world(7);
  const std::vector<float> weights = {1, 0, 3};
  int counts[3] = {0, 0, 0};
  for (int i = 0; i < 4000; ++i) ++counts[game::RandomChance::Get(weights)];
  EXPECT_EQ(counts[1], 0);
  // About 1000 of 4000 draws are expected, and the margin allows 120 either way.
  EXPECT_NEAR(counts[0] / 4000.0, 0.25, 0.03);
  EXPECT_NEAR(counts[2] / 4000.0, 0.75, 0.03);
}

}  // namespace
