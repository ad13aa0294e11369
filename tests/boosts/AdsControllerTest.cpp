#include <gtest/gtest.h>

#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "boosts/AdsController.h"
#include "boosts/RemoveAdsController.h"
#include "platform/ui/Text.h"
#include "publisher/AdsWorld.h"

using namespace platform;
using adstest::AdsWorld;
using game::AdsController;
using game::RemoveAdsController;
using game::Tags;
namespace keys = game::keys;

namespace {

/// The boosts component with every interface object it drives, over the ad facade.
struct BoostsWorld : AdsWorld {
  AdsController* boosts = nullptr;
  RemoveAdsController* removeAds = nullptr;
  GameObject *autoTapBlock = nullptr, *timerTapBlock = nullptr, *iconTicketAutoTap = nullptr;
  GameObject *sellX2Block = nullptr, *timerSellX2Block = nullptr, *iconTicketSaleX2 = nullptr;
  GameObject *packBlock = nullptr, *packReward = nullptr, *packTicket = nullptr;
  GameObject *offerAuto = nullptr, *offerSell = nullptr, *iconRemoveAds = nullptr, *bottomSplash = nullptr;
  Text *timerAutoTapText = nullptr, *autoTapDuration = nullptr, *sellX2Duration = nullptr,
       *packPrice = nullptr;
  Text* countText = nullptr;
  std::vector<bool> autoTapCalls, sellX2Calls;

  GameObject* Hidden(const char* name) {
    GameObject* g = Create(name);
    g->SetActive(false);
    return g;
  }
  Text* Label(const char* name) { return Create(name)->AddComponent<Text>(); }

  void BuildBoosts() {
    BuildAds();
    Build([&](Scene&) {
      GameObject* root = Create("Boosts");
      boosts = root->AddComponent<AdsController>();
      boosts->autoTapBlock = autoTapBlock = Hidden("AutoTap");
      boosts->timerTapBlock = timerTapBlock = Hidden("AutoTap Timer");
      boosts->iconTicketAutoTap = iconTicketAutoTap = Hidden("AutoTap Ticket");
      boosts->sellX2Block = sellX2Block = Hidden("SellX2");
      boosts->timerSellX2Block = timerSellX2Block = Hidden("SellX2 Timer");
      boosts->iconTicketSaleX2 = iconTicketSaleX2 = Hidden("SellX2 Ticket");
      boosts->packMoneyBlock = packBlock = Hidden("Pack");
      boosts->packMoneyRewardPanel = packReward = Hidden("Pack Ad");
      boosts->packMoneyTicketPanel = packTicket = Hidden("Pack Ticket");
      boosts->offerAutoBoostReward = offerAuto = Hidden("Offer AutoTap");
      boosts->offerSellX2Reward = offerSell = Hidden("Offer SellX2");
      boosts->iconRemoveAds = iconRemoveAds = Hidden("Remove Ads Icon");
      boosts->splashBannerBottom = bottomSplash = Create("Bottom Splash");
      boosts->timerAutoTapText = timerAutoTapText = Label("AutoTap Timer Text");
      boosts->autoTapDurationText = autoTapDuration = Label("AutoTap Duration");
      boosts->sellX2DurationText = sellX2Duration = Label("SellX2 Duration");
      boosts->packMoneyPriceText = packPrice = Label("Pack Price");
      boosts->setAutoTap = [&](bool on) { autoTapCalls.push_back(on); };
      boosts->setSellX2 = [&](bool on) { sellX2Calls.push_back(on); };
      removeAds = Create("Remove Ads")->AddComponent<RemoveAdsController>();
      removeAds->iconRemoveAds = iconRemoveAds;
      removeAds->countRewardText = countText = Label("Remove Ads Count");
    });
    Step();
  }
  int Custom(int id) const { return kv->analyticsManager->CustomEvent(id); }
};

}  // namespace

TEST(AdsControllerTest, FirstStartOffersComeBackOnTheirTimersWithTheFirstDurations) {
  for (int world : {0, 1}) {
    BoostsWorld w;
    w.store.SetInt(keys::World.name, world);
    w.BuildBoosts();
    EXPECT_EQ(w.autoTapDuration->text(), "90sec.");
    EXPECT_EQ(w.sellX2Duration->text(), "60sec.");
    EXPECT_EQ(w.packPrice->text(), world == 0 ? "3" : "9");
    EXPECT_EQ(w.boosts->isShowAds, world > 0) << "level 1 of the first world shows no interstitials";
    w.engine.time.timeScale = 0.f;  // the offer clock runs on real time
    w.StepSeconds(179.5);
    EXPECT_FALSE(w.packBlock->activeSelf());
    w.StepSeconds(1);
    EXPECT_TRUE(w.packBlock->activeSelf());
    EXPECT_TRUE(w.packReward->activeSelf()) << "no ticket: the pack is paid with an ad";
    EXPECT_FALSE(w.autoTapBlock->activeSelf());
    w.StepSeconds(30);
    EXPECT_TRUE(w.autoTapBlock->activeSelf());
    EXPECT_TRUE(w.sellX2Block->activeSelf());
    EXPECT_FALSE(w.iconTicketAutoTap->activeSelf());
  }
}

TEST(AdsControllerTest, StoredCountersPickTheTableValueClampedToTheLast) {
  struct Case {
    int counter;
    const char* autoTap;
    const char* sellX2;
    const char* pack;
  };
  for (Case c : {Case{1, "100sec.", "70sec.", "4"}, Case{9, "180sec.", "150sec.", "12"},
                 Case{12, "180sec.", "180sec.", "12"}, Case{40, "180sec.", "180sec.", "12"}}) {
    BoostsWorld w;
    w.store.SetInt(keys::AutoBoostLevel.name, c.counter);
    w.store.SetInt(keys::SellX2Level.name, c.counter);
    w.store.SetInt(keys::PackMoneyLevel.name, c.counter);
    w.BuildBoosts();
    EXPECT_EQ(w.autoTapDuration->text(), c.autoTap) << c.counter;
    EXPECT_EQ(w.sellX2Duration->text(), c.sellX2) << c.counter;
    EXPECT_EQ(w.packPrice->text(), c.pack) << c.counter;
  }
}

TEST(AdsControllerTest, AHeldTicketIsSpentInsteadOfAnAd) {
  BoostsWorld w;
  w.store.SetInt(keys::BalanceTickets.name, 1);
  w.BuildBoosts();
  w.iconTicketSaleX2->SetActive(true);
  w.boosts->OnClickAutoTap();
  EXPECT_EQ(w.balance->balanceTickets, 0);
  EXPECT_TRUE(w.ads.shows.empty());
  EXPECT_EQ(w.boosts->timerAutoTap, 90);
  EXPECT_TRUE(w.boosts->isAutoTap);
  EXPECT_EQ(w.autoTapCalls, std::vector<bool>{true});
  EXPECT_TRUE(w.timerTapBlock->activeSelf());
  EXPECT_EQ(w.timerAutoTapText->text(), "90sec.");
  EXPECT_EQ(w.autoTapDuration->text(), "100sec.");
  EXPECT_EQ(w.store.GetInt(keys::AutoBoostLevel.name, 0), 1);
  EXPECT_FALSE(w.iconTicketSaleX2->activeSelf()) << "no ticket left for the double sale";
  EXPECT_EQ(w.Custom(4), 1);
}

TEST(AdsControllerTest, WithoutATicketOnlyAWatchedAdGrants) {
  BoostsWorld w;
  w.BuildBoosts();
  w.boosts->OnClickSellX2();
  ASSERT_EQ(w.ads.shows.size(), 1u);
  w.ads.Close(false);
  EXPECT_EQ(w.boosts->timerSellX2, 0);
  EXPECT_TRUE(w.sellX2Calls.empty());
  EXPECT_EQ(w.store.GetInt(keys::SellX2Level.name, 0), 0);

  w.boosts->OnClickPackMoney();
  w.ads.Close(true);
  EXPECT_EQ(w.balance->balance, 50 + 300);
  EXPECT_EQ(w.store.GetInt(keys::PackMoneyLevel.name, 0), 1);
  EXPECT_EQ(w.packPrice->text(), "4");
  EXPECT_EQ(w.Custom(5), 1);

  w.ads.readyByFormat[AdFormat::Rewarded] = false;
  w.boosts->OnClickSellX2();
  EXPECT_EQ(w.boosts->timerSellX2, 0) << "no ad ready: nothing changes";
}

TEST(AdsControllerTest, BoostRunsDownOnRealTimeAndSwitchesOff) {
  BoostsWorld w;
  w.BuildBoosts();
  w.boosts->OnClickSellX2();
  w.ads.Close(true);
  EXPECT_EQ(w.boosts->timerSellX2, 60);
  EXPECT_EQ(w.sellX2Calls, std::vector<bool>{true});
  EXPECT_EQ(w.Custom(3), 1);
  w.engine.time.timeScale = 0.f;
  w.StepSeconds(30.5);
  EXPECT_EQ(w.boosts->timerSellX2, 30);
  w.StepSeconds(30);
  EXPECT_EQ(w.boosts->timerSellX2, 0);
  EXPECT_EQ(w.sellX2Calls, (std::vector<bool>{true, false}));
  EXPECT_FALSE(w.boosts->isSellX2);
  EXPECT_FALSE(w.timerSellX2Block->activeSelf());
  EXPECT_EQ(w.boosts->timerShowSellX2, AdsController::kShowBoostDelay);
}

TEST(AdsControllerTest, OfferExtendsARunningBoostWithoutRaisingItsCounter) {
  BoostsWorld w;
  w.BuildBoosts();
  w.boosts->OnClickAutoTap();
  w.ads.Close(true);
  ASSERT_EQ(w.store.GetInt(keys::AutoBoostLevel.name, 0), 1);
  w.StepSeconds(10.5);
  w.boosts->OnClickOfferAutoBoost();
  w.ads.Close(true);
  EXPECT_EQ(w.boosts->timerAutoTap, 80 + 300);
  EXPECT_EQ(w.store.GetInt(keys::AutoBoostLevel.name, 0), 1);
  EXPECT_EQ(w.Custom(27), 0);

  // With no boost running the offer starts a long one and counts it.
  w.boosts->OnClickOfferSell2X();
  w.ads.Close(true);
  EXPECT_EQ(w.boosts->timerSellX2, 180);
  EXPECT_EQ(w.boosts->timerShowSellX2, AdsController::kOfferSellX2ShowDelay);
  EXPECT_EQ(w.store.GetInt(keys::SellX2Level.name, 0), 1);
  EXPECT_EQ(w.Custom(28), 1);
}

TEST(AdsControllerTest, FifthViewInOneRunRemovesAds) {
  BoostsWorld w;
  w.store.SetInt(keys::Level.name, 5);
  w.BuildBoosts();
  ASSERT_TRUE(w.boosts->isShowAds);
  for (int i = 1; i <= 5; ++i) {
    w.removeAds->OnRemoveAds();
    w.ads.Close(true);
    EXPECT_EQ(w.store.GetInt(keys::CountRemoveAds.name, 0), i);
    EXPECT_EQ(w.Custom(2), i == 5 ? 1 : 0) << i;
  }
  EXPECT_EQ(w.countText->text(), "Remove Ads  <color=green>5/5</color>");
  EXPECT_EQ(w.Custom(1), 1 + 2 + 3 + 4 + 5);
  EXPECT_EQ(w.store.GetInt(keys::RemoveAds.name, 0), 1);
  EXPECT_TRUE(w.boosts->IsRemoveAds());
  EXPECT_FALSE(w.boosts->isShowAds);
  EXPECT_FALSE(w.ads.bannerShown);
  EXPECT_FALSE(w.bottomSplash->activeSelf());
  EXPECT_FALSE(w.iconRemoveAds->activeSelf());

  // Interstitials and offers are off; rewarded ads still pay for rewards.
  const size_t shows = w.ads.shows.size();
  w.boosts->ShowAdsInterstitial();
  w.boosts->ShowAdsInterstitial();
  w.boosts->ShowSell2OrAutoBoostOffer(1);
  EXPECT_EQ(w.ads.shows.size(), shows);
  EXPECT_FALSE(w.offerAuto->activeSelf());
  EXPECT_FALSE(w.manager->canDisplayInterstitial()) << "not even armed";
  w.boosts->OnClickAutoTap();
  w.ads.Close(true);
  EXPECT_GT(w.boosts->timerAutoTap, 0);
}

TEST(AdsControllerTest, ViewsDoNotCarryOverARestart) {
  MemoryStore kept;
  {
    BoostsWorld w;
    w.BuildBoosts();
    for (int i = 0; i < 4; ++i) {
      w.removeAds->OnRemoveAds();
      w.ads.Close(true);
    }
    kept.SetInt(keys::CountRemoveAds.name, w.store.GetInt(keys::CountRemoveAds.name, 0));
  }
  BoostsWorld w;
  w.store.SetInt(keys::CountRemoveAds.name, kept.GetInt(keys::CountRemoveAds.name, 0));
  w.BuildBoosts();
  w.removeAds->OnRemoveAds();
  w.ads.Close(true);
  EXPECT_EQ(w.removeAds->countRemoveAds, 1);
  EXPECT_EQ(w.store.GetInt(keys::RemoveAds.name, 0), 0);
}

TEST(AdsControllerTest, StoredRemovedAdsHidesTheBannerAndSkipsInterstitials) {
  BoostsWorld w;
  w.store.SetInt(keys::RemoveAds.name, 1);
  w.store.SetInt(keys::World.name, 1);
  w.BuildBoosts();
  EXPECT_FALSE(w.boosts->isShowAds);
  EXPECT_FALSE(w.ads.bannerShown);
  EXPECT_FALSE(w.bottomSplash->activeSelf());
  EXPECT_FALSE(w.iconRemoveAds->activeSelf());
  w.boosts->OnEnableAdInterstitial();
  EXPECT_FALSE(w.boosts->isShowAds);
}

TEST(AdsControllerTest, InterstitialRequestsGoThroughTheFacadeOnceShowingAds) {
  BoostsWorld w;
  w.BuildBoosts();
  w.manager->delayInterstitialOverride = 0.f;
  w.boosts->ShowAdsInterstitial();
  EXPECT_FALSE(w.manager->canDisplayInterstitial()) << "level 1: no interstitials yet";
  w.boosts->OnEnableAdInterstitial();
  EXPECT_TRUE(w.iconRemoveAds->activeSelf());
  w.StepSeconds(game::kAdsConfig.InterstitialInterval + 1);  // the first cool-down, from set-up
  w.boosts->ShowAdsInterstitial();  // arms
  w.boosts->ShowAdsInterstitial();
  ASSERT_EQ(w.ads.shows.size(), 1u);
  EXPECT_EQ(w.ads.shows[0], AdFormat::Interstitial);
}
