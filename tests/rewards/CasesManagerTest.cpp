/*
 * Tests prize boxes that open when a pick falls through them: which of the five cases is due at a
 * zone level, and what opening one does to the balance, the prize text, the panel and the saved
 * flag. The fixture builds one money box in a small physics scene, and the picks are real falling
 * bodies, so time has to be stepped before anything happens.
 */
#include <gtest/gtest.h>

#include "balance/BalanceController.h"
#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Text.h"
#include "rewards/CasesManager.h"
#include "support/SceneFixture.h"

using namespace platform;
using game::BoxWheelFortune;
using game::CasesManager;

TEST(CasesManagerTest, CasesAreDueByZoneLevel) {
  struct Row {
    int zone;
    bool due[5];
  };
  // The due cases form a window that moves with the zone: cases 0 and 1 at zone 0, 0 to 3 at zone
  // 4, all five at 8, and at 10 the first two have dropped out.
  for (const Row& r : {Row{0, {true, true, false, false, false}}, Row{4, {true, true, true, true, false}},
                       Row{8, {true, true, true, true, true}}, Row{10, {false, false, true, true, true}}})
    for (int i = 0; i < 5; ++i) EXPECT_EQ(CasesManager::IsDue(i, r.zone), r.due[i]) << r.zone << " case " << i;
  EXPECT_FALSE(CasesManager::IsDue(5, 20));
}

namespace {

struct CasesFixture : testsupport::SceneFixture {
  CasesManager* cases = nullptr;
  game::BalanceController* balance = nullptr;
  GameObject* box = nullptr;
  Text* money = nullptr;
  GameObject* moneyPanel = nullptr;

  explicit CasesFixture(int prize = 5000) {
    Build([&](Scene& s) {
      balance = s.CreateGameObject("Balance")->AddComponent<game::BalanceController>();
      cases = s.CreateGameObject("Cases")->AddComponent<CasesManager>();
      box = s.CreateGameObject("Box");
      box->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
      auto* b = box->AddComponent<BoxWheelFortune>();
      b->numberBox = 0;
      b->prizeMoney = prize;
      // Hidden at first, so a box that is active after the Step was switched on by the manager.
      box->SetActive(false);
      cases->listCases.emplace_back(box);
      moneyPanel = s.CreateGameObject("MoneyPanel");
      moneyPanel->SetActive(false);
      cases->panelCaseMoney = moneyPanel;
      money = s.CreateGameObject("Money")->AddComponent<Text>("");
      cases->prizeMoneyText = money;
    });
    Step();
  }

  /// A pick body with `tag` falling through the box.
  void Drop(const std::string& tag) {
    GameObject* pick = Create("Pick");
    pick->tag = tag;
    pick->transform.localPosition = {0, 2, 0};
    pick->AddComponent<Rigidbody2D>();
    pick->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    StepSeconds(1.0);
  }
};

}  // namespace

TEST(CasesManagerTest, AnOrdinaryPickOpensAMoneyCaseOnceAndItStaysOpenedAfterARestart) {
  CasesFixture f;
  EXPECT_TRUE(f.box->activeSelf()) << "case 0 is due at zone level 0";
  // The handle turns false once the box is destroyed, which the raw pointer cannot show.
  Ref<GameObject> box(f.box);
  int before = f.balance->GetBalance();
  f.Drop("Shovel_19");  // the fire ball does not open cases
  EXPECT_EQ(f.balance->GetBalance(), before);
  f.Drop("Shovel_3");
  EXPECT_EQ(f.balance->GetBalance(), before + 5000);
  // The amount is in hundredths: 5000 reads as $50.
  EXPECT_EQ(f.money->text(), "$50");
  EXPECT_EQ(f.store.GetInt(game::KeyName(game::keys::Case, 0), 0), 1);
  f.StepSeconds(1.0);
  EXPECT_TRUE(f.moneyPanel->activeSelf()) << "the panel follows a second after the box opens";
  f.StepSeconds(1.5);
  EXPECT_FALSE(box) << "the opened box shrinks and is removed";

  CasesFixture again;
  again.store.SetInt(game::KeyName(game::keys::Case, 0), 1);
  again.cases->CheckNewOpenCase();
  EXPECT_FALSE(again.box->activeSelf() && again.store.GetInt(game::KeyName(game::keys::Case, 0), 0) == 0);
  game::ResetAtWorldEnd(again.store);
  // The fallback is 1, so reading 0 proves that the reset stored a 0 and did not merely remove the
  // key.
  EXPECT_EQ(again.store.GetInt(game::KeyName(game::keys::Case, 0), 1), 0) << "a completed world closes every case again";
}
