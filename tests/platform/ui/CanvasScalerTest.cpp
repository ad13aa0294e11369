// The canvas scale from the reference resolution to screens of several sizes and shapes.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/UiFixture.h"

namespace platform {
namespace {

// Checks how canvas units map to screen pixels. Each case sets a screen size and match, places one
// element in each of two opposite corners and one stretched over the canvas, then compares their
// pixel rectangles with reference units multiplied by the expected factor. A separate test covers
// sizes that contain a zero.
struct ScaleCase {
  int width, height;
  float match;
  float scale;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height << " match " << c.match;
}

class CanvasScalerTest : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScalerTest, ReferenceCoordinatesLandOnScaledScreenPixels) {
  const ScaleCase& c = GetParam();
  Screen::SetSize(c.width, c.height);
  canvas->matchWidthOrHeight = c.match;
  // One element pinned to the bottom-left corner, one to the top-right, one stretched.
  GameObject* low = AddElement("BottomLeft", {0, 0}, {0, 0});
  low->GetComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {100, 200}, {300, 150});
  GameObject* high = AddElement("TopRight", {0, 0}, {0, 0});
  high->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {1, 1}, {-50, -40}, {200, 100});
  GameObject* full = AddElement("Full", {0, 0}, {0, 0});
  full->GetComponent<RectTransform>()->StretchToParent();
  pointer.Frames(1);

  EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3f);
  Rect root = canvas->rectTransform()->rect();
  EXPECT_NEAR(root.width * c.scale, c.width, 0.01f);
  EXPECT_NEAR(root.height * c.scale, c.height, 0.01f);

  const float s = c.scale, W = static_cast<float>(c.width), H = static_cast<float>(c.height);
  // Allows one pixel, because the bounds are whole numbers while the expected edges can be
  // fractional: 100 * 720 / 1080 is 66.67.
  auto near = [](RectInt got, float x, float y, float w, float h) {
    EXPECT_NEAR(got.x, x, 1.f);
    EXPECT_NEAR(got.y, y, 1.f);
    EXPECT_NEAR(got.w, w, 1.f);
    EXPECT_NEAR(got.h, h, 1.f);
  };
  // Anchored y counts up from the bottom, screen y down from the top: at 540x960 and scale 0.5 the
  // top edge is 960 - 350 * 0.5 = 785.
  near(low->GetComponent<RectTransform>()->ScreenBounds(), 100 * s, H - (200 + 150) * s, 300 * s, 150 * s);
  near(high->GetComponent<RectTransform>()->ScreenBounds(), W - (50 + 200) * s, 40 * s, 200 * s, 100 * s);
  near(full->GetComponent<RectTransform>()->ScreenBounds(), 0, 0, W, H);
  // A press on the scaled element reaches it.
  EXPECT_EQ(events->Raycast(low->GetComponent<RectTransform>()->ScreenCenter()), nullptr);  // no graphic
  low->AddComponent<Image>();
  EXPECT_EQ(events->Raycast(low->GetComponent<RectTransform>()->ScreenCenter()), low);
}

// At match 0.5 the factor is the geometric mean of both ratios: 1280 / 1080 = 1.185 and 720 / 1920
// = 0.375 give 0.667.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScalerTest,
    ::testing::Values(ScaleCase{540, 960, 0.f, 0.5f}, ScaleCase{540, 960, 1.f, 0.5f},
                      ScaleCase{1080, 1920, 0.5f, 1.f}, ScaleCase{720, 1280, 0.f, 720.f / 1080.f},
                      // A landscape screen: width and height disagree, the match decides.
                      ScaleCase{1280, 720, 0.f, 1280.f / 1080.f}, ScaleCase{1280, 720, 1.f, 720.f / 1920.f},
                      ScaleCase{1280, 720, 0.5f, std::sqrt((1280.f / 1080.f) * (720.f / 1920.f))},
                      // A tall phone keeps the reference width with match 0.
                      ScaleCase{1080, 2400, 0.f, 1.f}, ScaleCase{1080, 2400, 1.f, 1.25f}),
    [](const auto& info) {
      // Test names may not contain a dot, so the match is written in tenths: 0.5 becomes
      // "1280x720_match5".
      return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_match" +
             std::to_string(static_cast<int>(info.param.match * 10));
    });

// With match 0 only the widths count, and in both calls one of them is 0. The factor must then be
// 1, not a zero or a division by zero.
TEST(CanvasScaleFactor, ConstantScaleIgnoresTheScreen) {
  EXPECT_FLOAT_EQ(Canvas::ComputeScaleFactor({0, 0}, {1080, 1920}, 0), 1.f);
  EXPECT_FLOAT_EQ(Canvas::ComputeScaleFactor({540, 960}, {0, 1920}, 0), 1.f);
}

}  // namespace
}  // namespace platform
