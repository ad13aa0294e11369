/*
 * Builds the advertising objects and the boost column in a small scene and drives them as a player
 * would: ask for an ad, let time pass, close the panel, read the result. AdsScene stores the level
 * first, then joins the boosts to a real clicker and sale point. A rewarded ad reports through a
 * callback once its panel is closed, and boosts paid by an ad wait for that, so the tests step the
 * clock before they call OnClickClose.
 */
#include <gtest/gtest.h>

#include "balance/BalanceController.h"
#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "boosts/AdsController.h"
#include "boosts/BoostsBuilder.h"
#include "boosts/RemoveAdsController.h"
#include "picks/ClickerController.h"
#include "platform/core/GameObject.h"
#include "platform/render/Assets.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "publisher/AdStandInPanel.h"
#include "publisher/AdsManager.h"
#include "publisher/KVManager.h"
#include "rewards/FortuneController.h"
#include "rewards/RouletteLevel.h"
#include "rewards/WheelBuilder.h"
#include "scenes/MainScene.h"
#include "sell/SellOreToMoney.h"
#include "support/SceneFixture.h"

using namespace platform;
using game::Tags;
namespace keys = game::keys;

namespace {

/// The real advertising objects over the local SDK, with the column under a canvas.
struct AdsScene : testsupport::SceneFixture {
  game::AdsObjects ads;
  GameObject* column = nullptr;
  int wheelOpened = 0;
  game::ClickerController* clicker = nullptr;
  game::SellOreToMoney* sale = nullptr;

  explicit AdsScene(int level = 5) {
    // A function-local static runs its initialiser once, so the sprites are loaded for the first
    // AdsScene and shared by the later ones.
    static const bool loaded = Assets::Get().LoadSprites(Assets::Dir() / "sprites");
    (void)loaded;
    // Stored before Build, because the column's visibility depends on the level it finds: 1 hides
    // it, 5 shows it.
    store.SetInt(keys::Level.name, level);
    Build([&](Scene& s) {
      GameObject* canvasObject = s.CreateGameObject("Canvas");
      auto* canvas = canvasObject->AddComponent<Canvas>();
      s.CreateGameObject("Balance")->AddComponent<game::BalanceController>();
      clicker = s.CreateGameObject("Tap Area")->AddComponent<game::ClickerController>();
      sale = s.CreateGameObject("Sale Point")->AddComponent<game::SellOreToMoney>();
      ads = game::BuildAds(s, *canvas);
      // As the main scene joins them.
      ads.boosts->setAutoTap = [this](bool on) { on ? clicker->OnEnableAutoTap() : clicker->OnDisableAutoTap(); };
      // The hooks capture this, so an AdsScene must stay at its address as long as the boosts can
      // fire.
      ads.boosts->setSellX2 = [this](bool on) { on ? sale->OnEnableSellX2() : sale->OnDisableSellX2(); };
      column = game::BuildBoostColumn(s, &canvasObject->transform, ads, -20.f, nullptr, [this] { ++wheelOpened; });
    });
    Step();
  }
};

}  // namespace

TEST(AdsBuilderTest, StandInAdEarnsOnlyWhenWatchedToTheEndOnRealTime) {
  AdsScene w;
  ASSERT_NE(w.ads.standIn, nullptr);
  GameObject* panel = w.ads.standIn->panel.Get();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());

  std::vector<bool> results;
  EXPECT_TRUE(w.ads.ads->ShowRewarded([&](bool ok) { results.push_back(ok); }));
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(w.engine.time.timeScale, 0.f);
  // The game is frozen at time scale 0 here, so the panel can only count down on unscaled time.
  // Two seconds are short of kDuration, and closing now reports false.
  w.StepSeconds(2);
  w.ads.standIn->OnClickClose();
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(w.engine.time.timeScale, 1.f);

  w.ads.ads->ShowRewarded([&](bool ok) { results.push_back(ok); });
  w.StepSeconds(game::AdStandInPanel::kDuration + 0.1);
  EXPECT_EQ(w.ads.standIn->closeText->text(), "Close");
  w.ads.standIn->OnClickClose();
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

TEST(AdsBuilderTest, ColumnShowsByLevelAndTheBoostsAreWired) {
  {
    // The inner scope ends this scene before the next one is built. KVManager and
    // BalanceController are reached through one class-wide pointer, which two living scenes would
    // share.
    AdsScene early(1);
    EXPECT_FALSE(early.column->activeSelf()) << "level 1: neither wheel nor remove-ads yet";
  }
  AdsScene w(5);
  auto* c = w.ads.boosts;
  EXPECT_TRUE(w.column->activeSelf());
  EXPECT_TRUE(c->iconFortuneWheel->activeSelf());
  EXPECT_TRUE(c->iconRemoveAds->activeSelf());
  EXPECT_FALSE(c->autoTapBlock->activeSelf());
  EXPECT_EQ(c->autoTapDurationText->text(), "90sec.");
  EXPECT_EQ(c->packMoneyPriceText->text(), "3");
  EXPECT_EQ(game::KVManager::instance->adsManager, w.ads.ads);

  c->OnClickAutoTap();
  w.StepSeconds(game::AdStandInPanel::kDuration + 0.1);
  w.ads.standIn->OnClickClose();
  EXPECT_TRUE(c->isAutoTap);
  EXPECT_TRUE(w.clicker->isAutoTap);
  EXPECT_TRUE(c->timerTapBlock->activeSelf());
  EXPECT_EQ(w.store.GetInt(keys::AutoBoostLevel.name, 0), 1);

  w.store.SetInt(keys::BalanceTickets.name, 0);
  game::BalanceController::Instance->AddTicket(1);
  c->OnClickSellX2();
  EXPECT_TRUE(w.sale->isEnableSellX2) << "paid with the ticket, no ad";
  // The boosts must run out on real time even in a frozen game. Auto tap began when the ad closed
  // and lasts 90 seconds: 60.5 + 30 = 90.5 is just past it, while the doubled sale is already over
  // at 60.5.
  w.engine.time.timeScale = 0.f;
  w.StepSeconds(60.5);
  EXPECT_FALSE(w.sale->isEnableSellX2);
  w.StepSeconds(30);
  EXPECT_FALSE(w.clicker->isAutoTap);
}

TEST(AdsBuilderTest, RouletteFollowUpsOpenTheOffersAndItsAdGoesThroughTheFacade) {
  AdsScene w(5);
  game::RouletteLevel* roulette = nullptr;
  // A second Build adds to the same scene, so the roulette exists before JoinRoulette fills in its
  // followUp and showRewarded hooks.
  w.Build([&](Scene& s) { roulette = s.CreateGameObject("Roulette")->AddComponent<game::RouletteLevel>(); });
  int miniGame = 0;
  game::JoinRoulette(*roulette, [&] { ++miniGame; }, w.ads.boosts);
  roulette->followUp(3);
  EXPECT_EQ(miniGame, 1);
  // The argument picks the follow-up: 3 runs the mini game callback, 4 opens the doubled sale
  // offer, 5 the auto boost offer. Checking the other offer here catches the two being swapped.
  roulette->followUp(4);
  EXPECT_TRUE(w.ads.offerSellX2->activeSelf());
  EXPECT_FALSE(w.ads.offerAutoBoost->activeSelf());
  roulette->followUp(5);
  EXPECT_TRUE(w.ads.offerAutoBoost->activeSelf());

  std::vector<bool> results;
  roulette->showRewarded([&](bool ok) { results.push_back(ok); });
  EXPECT_TRUE(w.ads.standIn->isShowing());
  w.ads.standIn->OnClickClose();
  EXPECT_EQ(results, std::vector<bool>{false});
}

TEST(AdsBuilderTest, NewLevelsUnlockTheWheelThenInterstitials) {
  AdsScene w(1);
  auto* c = w.ads.boosts;
  // The stored level stays 1 throughout; the number passed in does the unlocking. The wheel is
  // still locked at 2 and opens at 3, and ads follow at 4.
  c->OnNewLevel(2);
  EXPECT_FALSE(c->isShowFortuneWheel);
  c->OnNewLevel(3);
  EXPECT_TRUE(c->iconFortuneWheel->activeSelf());
  EXPECT_TRUE(w.column->activeSelf());
  EXPECT_FALSE(c->isShowAds);
  c->OnNewLevel(4);
  EXPECT_TRUE(c->isShowAds);
  EXPECT_TRUE(c->iconRemoveAds->activeSelf());
  EXPECT_TRUE(w.ads.ads->canDisplayInterstitial()) << "the first request armed the facade";
}

TEST(AdsBuilderTest, TakenMoneyPackShrinksAwayAndComesBackOnItsTimer) {
  AdsScene w(1);
  auto* c = w.ads.boosts;
  GameObject* pack = c->packMoneyBlock.Get();
  w.StepSeconds(180.5);
  ASSERT_TRUE(pack->activeSelf());
  c->OnClickPackMoney();
  w.StepSeconds(game::AdStandInPanel::kDuration + 0.1);
  w.ads.standIn->OnClickClose();
  EXPECT_EQ(game::BalanceController::Instance->balance, 50 + 300);
  w.StepSeconds(1);
  EXPECT_FALSE(pack->activeSelf());
  // The wait starts again after the pack is taken: the second since the close plus these 180 make
  // 181, past the same wait that 180.5 covered at the beginning.
  w.StepSeconds(180);
  EXPECT_TRUE(pack->activeSelf());
  EXPECT_EQ(c->packMoneyPriceText->text(), "4");
}

TEST(AdsBuilderTest, TheWheelsOwnIconTakesTheColumnsFirstPlace) {
  // AdsScene passes no wheel, so this test builds its own scene. The wheel has to exist before
  // BuildBoostColumn, which puts the wheel's own icon into the column.
  testsupport::SceneFixture f;
  game::AdsObjects ads;
  GameObject* column = nullptr;
  f.store.SetInt(keys::Level.name, 3);
  f.Build([&](Scene& s) {
    GameObject* canvasObject = s.CreateGameObject("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    game::FortuneController* wheel = game::BuildFortuneWheel(s, *canvas, nullptr);
    ads = game::BuildAds(s, *canvas);
    column = game::BuildBoostColumn(s, &canvasObject->transform, ads, -200.f, wheel);
  });
  f.Step();
  GameObject* icon = ads.boosts->iconFortuneWheel.Get();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->name, "Fortune Wheel Icon");
  EXPECT_EQ(icon->transform.parent(), &column->transform);
  EXPECT_EQ(column->transform.GetChild(0), &icon->transform) << "the column's first place";
  EXPECT_TRUE(icon->activeSelf()) << "level 3 unlocks the wheel";
  EXPECT_FALSE(ads.boosts->iconRemoveAds->activeSelf());
}
