/*
 * Checks that splitting an outline gives small convex counter-clockwise pieces whose areas add up
 * to the original. Helpers generate outlines and test convexity, a table drives the shared
 * property test, and a last test covers outlines without area.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/ConvexDecomposition.h"

using namespace platform;

namespace {

bool Convex(const std::vector<Vector2>& p) {
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    Vector2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
    // A negative cross product means a right turn at b. The small margin lets straight corners and
    // rounding pass.
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < -1e-6f) return false;
  }
  return true;
}

std::vector<Vector2> Circle(int n) {
  std::vector<Vector2> out;
  for (int i = 0; i < n; ++i) {
    float a = 2.f * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({std::cos(a), std::sin(a)});
  }
  return out;
}

// Radii alternate between 2 and 0.8, so each inner corner is concave.
std::vector<Vector2> Star(int spikes) {
  std::vector<Vector2> out;
  for (int i = 0; i < spikes * 2; ++i) {
    float a = Mathf::PI * static_cast<float>(i) / static_cast<float>(spikes);
    float r = i % 2 == 0 ? 2.f : 0.8f;
    out.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return out;
}

// Bounds on the piece count. The 16-gon needs 3: it makes 14 triangles, and a piece of 8 corners
// holds at most 6.
struct Case {
  const char* name;
  std::vector<Vector2> outline;
  size_t minPieces, maxPieces;
};

class DecomposeTest : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(DecomposeTest, PiecesAreConvexSmallCounterClockwiseAndCoverTheOutline) {
  const Case& c = GetParam();
  auto pieces = DecomposeConvex(c.outline, 8);
  EXPECT_GE(pieces.size(), c.minPieces);
  EXPECT_LE(pieces.size(), c.maxPieces);
  float total = 0.f;
  for (const auto& p : pieces) {
    EXPECT_GE(p.size(), 3u);
    EXPECT_LE(p.size(), 8u);
    EXPECT_TRUE(Convex(p));
    float a = SignedArea2(p);
    EXPECT_GT(a, 0.f);
    total += a;
  }
  // Clockwise outlines have negative area, hence the absolute value. Overlaps would raise the sum
  // and gaps would lower it.
  EXPECT_NEAR(total, std::fabs(SignedArea2(c.outline)), 1e-3f) << "pieces tile the outline exactly";
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, DecomposeTest,
    ::testing::Values(
        Case{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
        Case{"ClockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1},
        Case{"CollinearAndRepeatedCorners", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
        Case{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2, 2},
        Case{"SixteenGon", Circle(16), 3, 3}, Case{"FiveSpikedStar", Star(5), 5, 9},
        Case{"UShape",
             {{-1, 0}, {1, 0}, {1, 1}, {0.5f, 1}, {0.5f, 0.2f}, {-0.5f, 0.2f}, {-0.5f, 1}, {-1, 1}},
             3,
             4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecomposeConvexTest, OutlinesWithoutAreaGiveNothing) {
  EXPECT_TRUE(DecomposeConvex({}).empty());
  EXPECT_TRUE(DecomposeConvex({{0, 0}, {1, 1}}).empty());
  // Four distinct corners on one line still enclose nothing.
  EXPECT_TRUE(DecomposeConvex({{0, 0}, {1, 1}, {2, 2}, {3, 3}}).empty());
  EXPECT_TRUE(DecomposeConvex({{0, 0}, {0, 0}, {0, 0}}).empty());
}
