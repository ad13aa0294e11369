// The sale point: ore dropping in becomes money of its denomination, twice with the boost.

#include <gtest/gtest.h>

#include "base/RunStats.h"
#include "economy/EconomyFixture.h"
#include "economy/EconomyLayout.h"
#include "feedback/WorldText.h"
#include "sell/SellOreToMoney.h"

namespace game::testing {
namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

// Drops single ore bodies into a sale trigger and checks what money comes out. BuildSale makes the
// economy of one world, the trigger with its label and a floor below, and has to run before the
// other helpers, which need that scene. DropOre puts a body above the trigger, physics steps let
// it fall in, and the tests then read the body tags, the spawner's money count and the run
// statistics.
class SaleTest : public EconomyFixture {
 protected:
  /// The economy and a sale trigger at the origin of the sell area, with a floor under it for
  /// the money.
  void BuildSale(int world) {
    BuildEconomyScene(world);
    GameObject* point = MakeBox(Vector2(0.f, kSaleY), Vector2(4.f, 1.f), "SalePoint", true);
    // The layer changes after MakeBox has already made the collider, so RefreshFilter follows to
    // bring the collision filter in line with it.
    point->layer = platform::LayerMask::NameToLayer(layout::kOreSensorLayer);
    point->GetComponent<platform::Collider2D>()->RefreshFilter();
    Build([&](platform::Scene& s) {
      sale = point->AddComponent<SellOreToMoney>();
      label = s.CreateGameObject("SellLabel", &point->transform)->AddComponent<WorldText>();
      label->SetMessage(platform::Message("Sell"));
      sale->sellText = label;
    });
    MakeBox(Vector2(0.f, kSaleY - 3.f), Vector2(10.f, 1.f), "Floor");
    RunStats::Get().Reset();
  }

  /// An ore body dropped still above the sale point, as the machine drops it.
  GameObject* DropOre(std::string_view tag, int idOre) {
    GameObject* ore = SpawnOreBody(tag, idOre, false, Vector3(0.f, kSaleY + 1.5f, 0.f));
    ore->transform.localScale = Vector3(0.5f, 0.5f, 0.5f);
    // Clears the velocity from spawning, so the body falls straight down from rest.
    Rb(ore)->SetVelocity(Vector2());
    return ore;
  }

  // One entry per active body with duplicates kept, so a second money body of the same
  // denomination shows up as a second entry.
  std::vector<std::string> MoneyTags() const {
    std::vector<std::string> out;
    for (GameObject* g : ActiveBodies()) out.push_back(g->tag);
    return out;
  }

  // Ore starts at y = -38.5 and the floor's centre is at -43, which leaves room for the money to
  // fall clear of the trigger.
  static constexpr float kSaleY = -40.f;
  SellOreToMoney* sale = nullptr;
  WorldText* label = nullptr;
};

TEST_F(SaleTest, ADiamondBecomesOneMoneyBodyOfItsWorldsDenomination) {
  BuildSale(0);
  GameObject* ore = DropOre(Tags::Diamond, 5);
  StepSeconds(1.5);
  // The sale retags the same body and moves it to the money layer, so the ore pointer stays usable
  // after the sale.
  EXPECT_EQ(ore->tag, Tags::Money25) << "turned into money in place";
  EXPECT_EQ(ore->layer, platform::LayerMask::NameToLayer(Tags::MoneyLayer));
  EXPECT_EQ(MoneyTags(), std::vector<std::string>{"Money25"});
  EXPECT_EQ(eco.spawner->countSellMoney, 1);
  EXPECT_EQ(RunStats::Get().oresSold, 1);
  EXPECT_LT(ore->transform.position().y, kSaleY - 1.f) << "the money fell on, not sold twice";
}

TEST_F(SaleTest, TheDoubleSaleBoostAddsASecondBodyAndRelabels) {
  // World 1 brings in the rate as well: the diamond that gives Money25 in world 0 gives Money75
  // here.
  BuildSale(1);
  sale->OnEnableSellX2();
  EXPECT_EQ(label->text(), "Sell X2");
  DropOre(Tags::Diamond, 5);
  StepSeconds(1.5);
  EXPECT_EQ(MoneyTags(), (std::vector<std::string>{"Money75", "Money75"})) << "second world rate";
  EXPECT_EQ(eco.spawner->countSellMoney, 2);
  EXPECT_EQ(RunStats::Get().oresSold, 1) << "one ore sold";

  sale->OnDisableSellX2();
  EXPECT_EQ(label->text(), "Sell");
  DropOre(Tags::Stone, 1);
  StepSeconds(1.5);
  // The two bodies of the boosted sale are still active and the stone adds just one, 2 + 1 = 3, so
  // the boost is really off. The sold count goes up per ore, not per body, and reaches 2.
  EXPECT_EQ(ActiveBodies().size(), 3u);
  EXPECT_EQ(RunStats::Get().oresSold, 2);
}

TEST_F(SaleTest, ABodyWithoutAnOreTagYieldsTheSmallestCoin) {
  BuildSale(0);
  GameObject* odd = DropOre(Tags::Stone, 1);
  odd->tag = "Untagged";
  // Calls the trigger handler directly with no step in between, so the result does not depend on
  // the fall or on the collision filter.
  sale->OnTriggerEnter2D(odd->GetComponent<platform::Collider2D>());
  EXPECT_EQ(odd->tag, Tags::Money1);
}

}  // namespace
}  // namespace game::testing
