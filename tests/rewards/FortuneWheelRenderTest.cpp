// The wheel as drawn: after a spin the sector under the pointer is the one of the prize paid.

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "platform/core/Screen.h"
#include "platform/render/Assets.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "rewards/FortuneController.h"
#include "rewards/WheelBuilder.h"
#include "support/SceneFixture.h"

using namespace platform;
using game::FortuneController;

namespace {

constexpr int kWidth = 540, kHeight = 960;

struct WheelView : testsupport::SceneFixture {
  Assets assets;
  std::unique_ptr<Renderer> renderer;
  FortuneController* wheel = nullptr;

  WheelView() {
    EXPECT_TRUE(assets.LoadSprites(Assets::Dir() / "sprites"));
    renderer = Renderer::CreateSoftware(kWidth, kHeight);
    Build([&](Scene& s) {
      auto* canvas = s.CreateGameObject("Canvas")->AddComponent<Canvas>();
      canvas->matchWidthOrHeight = 0.5f;
      wheel = game::BuildFortuneWheel(s, *canvas, nullptr);
    });
    Step();
  }

  /// The sector colours of the dial, by prize index.
  std::vector<Color> SectorColors() const {
    std::vector<Color> out;
    for (Transform* t : wheel->wheel.Get()->transform.children())
      if (t->gameObject->name == "Sector") out.push_back(t->gameObject->GetComponent<Image>()->color);
    return out;
  }

  /// The colour drawn at the pointer's tip, inside the dial's rim.
  Color UnderPointer() {
    renderer->Draw(engine.scenes);
    if (const char* dir = std::getenv("OREFALL_SHOT_DIR"))
      renderer->SavePng(std::string(dir) + "/wheel-" + std::to_string(wheel->idxPrize) + ".png");
    // The top of the dial's frame (it does not turn), wherever the layout puts the panel.
    Vector3 corners[4];
    wheel->wheel.Get()->transform.parent()->gameObject->GetComponent<RectTransform>()->GetWorldCorners(corners);
    const float cx = (corners[0].x + corners[2].x) * 0.5f;
    const float top = corners[1].y;
    const float radius = (corners[2].x - corners[0].x) * 0.5f;
    // Beside the arrow's tip, past the prize's picture, well inside the sector whatever the stop offset.
    const int x = static_cast<int>(cx + radius * 0.15f);
    const int y = static_cast<int>(Screen::FlipY(top - radius * 0.1f));
    const std::vector<uint8_t> px = renderer->ReadPixels();
    const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
    return Color(px[i] / 255.f, px[i + 1] / 255.f, px[i + 2] / 255.f, 1.f);
  }
};

float Distance(Color a, Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace

TEST(FortuneWheelRenderTest, ThePrizePaidIsTheSectorUnderThePointer) {
  // The prizes whose sectors have a colour of their own.
  for (int prize : {0, 1, 4, 7}) {
    WheelView v;
    v.wheel->Show();
    v.Step();
    v.wheel->accumulate.fill(0.f);
    v.wheel->accumulate[static_cast<size_t>(prize)] = 1.f;
    v.wheel->SpinFortune();
    for (int i = 0; i < 30 * 60 && v.wheel->isStartSpin; ++i) v.Step();
    ASSERT_FALSE(v.wheel->isStartSpin);
    const std::vector<Color> sectors = v.SectorColors();
    ASSERT_EQ(sectors.size(), 8u);
    const Color drawn = v.UnderPointer();
    int nearest = -1;
    float best = std::numeric_limits<float>::max();
    for (size_t s = 0; s < sectors.size(); ++s)
      if (Distance(drawn, sectors[s]) < best) {
        best = Distance(drawn, sectors[s]);
        nearest = static_cast<int>(s);
      }
    EXPECT_EQ(nearest, prize) << "the pointer shows sector " << nearest << " for prize " << prize;
    EXPECT_LT(best, 0.1f) << "not a sector colour under the pointer";
  }
}

TEST(FortuneWheelRenderTest, PrizesStayUprightAtEveryAngleAndRideWithTheirSector) {
  WheelView v;
  v.wheel->Show();
  v.Step();
  Transform& dial = v.wheel->wheel.Get()->transform;
  for (float angle : {0.f, 22.5f, 45.f, 90.f, 135.f, 180.f, 200.f, 270.f, 315.f, 359.f, 725.f}) {
    SCOPED_TRACE(angle);
    dial.localRotation = -angle;
    v.Step();
    int prizes = 0;
    for (Transform* t : dial.children()) {
      if (t->gameObject->name.rfind("Prize ", 0) != 0) continue;
      ++prizes;
      const float r = t->rotation();
      EXPECT_LT(std::min(r, 360.f - r), 0.01f) << t->gameObject->name << " turned to " << r;
      // Still where its sector is: the dial's turn applies to its place, not to its face.
      const Vector3 local = t->localPosition;
      const float rad = -angle * Mathf::Deg2Rad;
      const Vector3 expected =
          dial.position() + Vector3(local.x * std::cos(rad) - local.y * std::sin(rad),
                                    local.x * std::sin(rad) + local.y * std::cos(rad), 0.f) *
                                dial.lossyScale().x;
      EXPECT_NEAR(t->position().x, expected.x, 0.5f) << t->gameObject->name;
      EXPECT_NEAR(t->position().y, expected.y, 0.5f) << t->gameObject->name;
    }
    EXPECT_EQ(prizes, FortuneController::kPrizeCount);
  }
}
