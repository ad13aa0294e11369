// The sell area as the main scene builds it: stored ore dropped by the machine is sold, runs
// through the gates and is paid in by the collector, and the view goes back up after the sale.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "balance/BalanceController.h"
#include "base/RunStats.h"
#include "base/WorldLayout.h"
#include "economy/EconomyFixture.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "sell/CollectCoin.h"
#include "sell/MoneyMultiplier.h"
#include "sell/SellAreaBuilder.h"
#include "sell/SellAreaLayout.h"
#include "sell/SellOreToMoney.h"

namespace game::testing {
namespace {

using platform::GameObject;
using platform::Vector3;

// Plays a whole sale in a built scene: ore goes into storage, the machine exports it to the sale
// point, and the money falls through the gates to the collector, which pays it into the balance.
// SetUp builds the economy, the balance and the sell area, takes one step and only then clears the
// run statistics, so the tests count from zero. The first test checks the amounts at the end of
// that path. The second adds a camera and a software renderer and checks pixels where the sell
// area's objects should appear.
class SaleFlowTest : public EconomyFixture {
 protected:
  void SetUp() override {
    BuildEconomyScene(0);
    Build([&](platform::Scene& s) {
      balance = s.CreateGameObject("Balance")->AddComponent<BalanceController>();
    });
    area = BuildSellArea(*scene, canvas->transform());
    // The hook only counts, so the flow test can tell one request to go up from none or from one
    // per ore.
    hub->cameraScrollUp = [this] { ++moveUps; };  // the hub took the view up
    Step();
    RunStats::Get().Reset();
  }

  BalanceController* balance = nullptr;
  SellAreaObjects area;
  int moveUps = 0;
};

TEST_F(SaleFlowTest, StoredOreEndsUpInTheBalanceAndTheViewGoesBackUp) {
  const int kOres = 20;
  // ASSERT rather than EXPECT, because the collector is dereferenced further down and a null would
  // crash the test.
  ASSERT_NE(area.collector, nullptr);
  ASSERT_EQ(area.gates.size(), 3u);
  ASSERT_NE(area.levelPanel, nullptr);
  ASSERT_NE(area.worldCompletedContinue, nullptr);
  EXPECT_FALSE(area.worldCompletedPanel->activeSelf());

  for (int i = 0; i < kOres; ++i) Enter(SpawnOreBody(Tags::Gold, 4));
  ASSERT_EQ(eco.storage->GetCountOre(), kOres);
  // Marks the view as down at the sell area, the state from which the finished sale is expected to
  // send it up once.
  hub->isMoveDown = true;
  const int before = balance->balance;
  // One export call per stored ore, 0.1 s apart, spreads the drops over two seconds. The six
  // seconds after the loop give the last money time to reach the collector.
  for (int i = 0; i < kOres; ++i) {
    eco.sellMachine->ExportOres();
    StepSeconds(0.1);
  }
  StepSeconds(6.0);
  EXPECT_EQ(RunStats::Get().oresSold, kOres);
  EXPECT_TRUE(ActiveBodies().empty()) << "every money body reached the collector";
  EXPECT_EQ(eco.spawner->countSellMoney, 0);
  const int paid = balance->balance - before;
  // Only a lower bound, 20 times the plain value of a gold ore in world 0, since the gates on the
  // way may raise the amount. The collector's progress must still match the balance gain exactly.
  EXPECT_GE(paid, kOres * SpawnerOres::MoneyValue(SpawnerOres::MoneyTagForOre(Tags::Gold, 0)));
  EXPECT_EQ(area.collector->progressWorld, paid);
  EXPECT_EQ(moveUps, 1);
}

TEST_F(SaleFlowTest, TheSellViewShowsTheSalePointGatesAndCollector) {
  constexpr int kW = 540, kH = 960;
  // The screen gets the renderer's size, so the points from WorldToScreenPoint can index the pixel
  // buffer directly.
  platform::Screen::SetSize(kW, kH);
  Build([&](platform::Scene& s) {
    GameObject* cam = s.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {layout::kCameraX, layout::kSellAreaCameraY, -10.f};
    auto* camera = cam->AddComponent<platform::Camera>();
    camera->orthographicSize = layout::kCameraSizeSell;
    camera->backgroundColor = platform::Color(0.f, 0.f, 0.f, 1.f);
  });
  Step();
  std::unique_ptr<platform::Renderer> renderer = platform::Renderer::CreateSoftware(kW, kH);
  renderer->Draw(engine.scenes);
  const std::vector<uint8_t> px = renderer->ReadPixels();
  if (const char* dir = std::getenv("OREFALL_SHOT_DIR"))
    renderer->SavePng(std::string(dir) + "/sell_area.png");
  // Something is drawn at the middle of every gate and of the collector (not the black sky).
  platform::Camera* camera = platform::Camera::main();
  for (platform::GameObject* g : {area.gates[0]->gameObject(), area.gates[1]->gameObject(),
                                  area.collector->gameObject(), area.salePoint->gameObject()}) {
    const Vector3 s = camera->WorldToScreenPoint(g->transform.position() + Vector3(0.3f, 0.f, 0.f));
    // Four bytes per pixel, kW pixels per row: the point (270, 480) gives (480 * 540 + 270) * 4 =
    // 1037880.
    const size_t i = (static_cast<size_t>(s.y) * kW + static_cast<size_t>(s.x)) * 4;
    ASSERT_LT(i + 2, px.size());
    // Red, green and blue are added up, so an object of one strong colour passes as well as a grey
    // one. Alpha is left out.
    EXPECT_GT(px[i] + px[i + 1] + px[i + 2], 30) << g->name;
  }
}

}  // namespace
}  // namespace game::testing
