/*
 * Drives AdsManager through AdsWorld, whose scripted ad, pre-bid, analytics and storage parts let
 * a test decide when an ad fills, closes or pays. A test sets up the world, calls BuildAds with an
 * optional change to the manager's settings, asks for an ad, moves time with StepSeconds and ends
 * the ad with Close. Whatever the set-up itself should see, such as fillOnLoad or stored values,
 * has to be in place before BuildAds. The tests cover results and callbacks, the freezing of game
 * time, the cool-down between interstitials, revenue reports, the banner, consent and pre-bids.
 */
#include <gtest/gtest.h>

#include <optional>

#include "base/StoredKeys.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "publisher/AdsWorld.h"

using namespace platform;
using adstest::AdsWorld;
using game::AdsManager;

namespace {

// Collects each answer in order, so a test can tell no answer from false and notice a second one.
// The callback captures this, so the object must stay where it is until the last callback has run.
struct Results {
  std::vector<bool> values;
  std::function<void(bool)> Callback() {
    return [this](bool ok) { values.push_back(ok); };
  }
};

}  // namespace

TEST(AdsManagerTest, RewardedResultIsTrueOnlyWhenWatchedToTheEnd) {
  for (bool watched : {true, false}) {
    AdsWorld w;
    w.BuildAds();
    Results r;
    // A value other than 1 shows that closing the ad brings back the earlier time scale and does
    // not simply set it to 1.
    w.engine.time.timeScale = 0.5f;
    EXPECT_TRUE(w.manager->ShowRewarded(r.Callback()));
    EXPECT_TRUE(r.values.empty()) << "the result waits for the ad to close";
    EXPECT_TRUE(w.manager->rewardedVisible);
    EXPECT_EQ(w.engine.time.timeScale, 0.f);
    // Time passes while the ad is open, yet nothing is answered until Close.
    w.StepSeconds(3);
    w.ads.Close(watched);
    EXPECT_EQ(r.values, std::vector<bool>{watched});
    EXPECT_FALSE(w.manager->IsInterstitialOrRewardedVisible());
    EXPECT_EQ(w.engine.time.timeScale, 0.5f);
    // The first load comes from BuildAds, the second from closing the ad, whether or not it was
    // watched to the end.
    EXPECT_EQ(w.ads.loads[AdFormat::Rewarded], 2) << "the next rewarded ad loads at once";
    // Counts the ad as shown in both passes, including the one closed early.
    EXPECT_EQ(w.kv->analyticsManager->session().adCounters.at("RewardedShow"), 1);
  }
}

TEST(AdsManagerTest, RewardedAnswersFalseAtOnceWhenNoneIsReady) {
  AdsWorld w;
  w.ads.fillOnLoad = false;
  w.BuildAds();
  Results r;
  EXPECT_FALSE(w.manager->ShowRewarded(r.Callback()));
  // The caller gets false through the callback as well as the return value, so code that waits
  // only for the callback is not left hanging.
  EXPECT_EQ(r.values, std::vector<bool>{false});
  EXPECT_TRUE(w.ads.shows.empty());
}

TEST(AdsManagerTest, FailedLoadRetriesAfterTwoSecondsOfGameTime) {
  AdsWorld w;
  w.ads.fillOnLoad = false;
  w.BuildAds();
  // Measured after BuildAds, so the test compares against the loads made by the set-up without
  // assuming their number.
  const int first = w.ads.loads[AdFormat::Rewarded];
  w.engine.time.timeScale = 0.f;
  // Longer than the two second wait, so a retry timed by real time would have happened by now.
  w.StepSeconds(3);
  EXPECT_EQ(w.ads.loads[AdFormat::Rewarded], first) << "frozen game: no retry";
  w.engine.time.timeScale = 1.f;
  w.ads.fillOnLoad = true;
  // Just past two seconds at time scale 1. The three frozen seconds before it did not count
  // towards the wait.
  w.StepSeconds(2.1);
  EXPECT_EQ(w.ads.loads[AdFormat::Rewarded], first + 1);
  EXPECT_TRUE(w.manager->IsRewardedAdReady());
}

TEST(AdsManagerTest, WithoutKeysNothingIsSetUpAndCallersGetTheirAnswerAtOnce) {
  // Declared before the world so that it also captures the line logged during set-up.
  LogCapture log;
  AdsWorld w;
  w.BuildAds([](AdsManager& m) {
    m.config.AndroidInterstitial = m.config.AndroidRewarded = m.config.AndroidBanner = "";
  });
  EXPECT_EQ(log.Count("[Ads] not init"), 1);
  Results r;
  EXPECT_FALSE(w.manager->ShowRewarded(r.Callback()));
  EXPECT_EQ(r.values, std::vector<bool>{false});
  int actions = 0;
  EXPECT_FALSE(w.manager->ShowInterstitial([&] { ++actions; }));
  EXPECT_FALSE(w.manager->ShowInterstitial([&] { ++actions; }));
  // Each action runs although no ad is shown, because the game continues from inside it.
  EXPECT_EQ(actions, 2);
  w.manager->HideBanner(true);
  // One line came from the set-up, so the four calls since then have added only one more between
  // them.
  EXPECT_EQ(log.Count("[Ads] not init"), 2);
  EXPECT_TRUE(w.ads.loads.empty());
}

TEST(AdsManagerTest, FirstInterstitialOnlyArmsThenTheCoolDownRunsOnRealTime) {
  AdsWorld w;
  w.BuildAds([](AdsManager& m) { m.config.InterstitialInterval = 30.f; });
  // Longer than the interval of 30, so the refusal below cannot be due to the cool-down.
  w.StepSeconds(31);
  int actions = 0;
  EXPECT_FALSE(w.manager->ShowInterstitial([&] { ++actions; }));
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(w.ads.shows.empty()) << "first request of a run never shows an ad";

  EXPECT_TRUE(w.manager->ShowInterstitial([&] { ++actions; }));
  EXPECT_EQ(actions, 1) << "the action waits for the ad to close";
  EXPECT_EQ(w.engine.time.timeScale, 0.f);
  w.ads.Close(true);
  EXPECT_EQ(actions, 2);
  EXPECT_EQ(w.engine.time.timeScale, 1.f);
  // The cool-down starts again at the full interval when the ad closes.
  EXPECT_NEAR(w.manager->delayInterstitial(), 30.f, 1e-4);

  // Frozen game: the cool-down still runs down.
  w.engine.time.timeScale = 0.f;
  // One second short of the 30, so a normal request is still refused.
  w.StepSeconds(29);
  EXPECT_FALSE(w.manager->ShowInterstitial(nullptr));
  EXPECT_TRUE(w.manager->ShowInterstitial(nullptr, -1.f, true)) << "force ignores the cool-down";
  w.ads.Close(true);
  // Longer than the whole interval, so it is enough even when counted from the close of the forced
  // ad. The time scale is still 0 here.
  w.StepSeconds(30.5);
  EXPECT_TRUE(w.manager->ShowInterstitial(nullptr));
}

TEST(AdsManagerTest, CoverImageShowsOnlyForANonNegativeDelay) {
  AdsWorld w;
  GameObject* cover = nullptr;
  w.BuildAds([&](AdsManager& m) {
    // Takes the cool-down out of the way, so the shows below can follow each other directly and
    // only the delay argument varies.
    m.delayInterstitialOverride = 0.f;
    cover = w.Create("Cover");
    m.iInterstitial = cover;
  });
  EXPECT_FALSE(cover->activeSelf());
  w.manager->ShowInterstitial(nullptr);  // arms
  EXPECT_TRUE(w.manager->ShowInterstitial(nullptr, -1.f, false));
  EXPECT_FALSE(cover->activeSelf());
  w.ads.Close(true);
  EXPECT_TRUE(w.manager->ShowInterstitial(nullptr, 0.f, false)) << "override 0 disables the cool-down";
  EXPECT_TRUE(cover->activeSelf());
  w.ads.Close(true);
  EXPECT_FALSE(cover->activeSelf());

  // A positive delay waits that long in game time before the ad shows.
  const size_t before = w.ads.shows.size();
  EXPECT_TRUE(w.manager->ShowInterstitial(nullptr, 1.f, false));
  EXPECT_TRUE(cover->activeSelf());
  EXPECT_EQ(w.ads.shows.size(), before);
  // Just past the delay of one second. Until then the cover is up but no new show has reached the
  // ad SDK.
  w.StepSeconds(1.1);
  EXPECT_EQ(w.ads.shows.size(), before + 1);
}

TEST(AdsManagerTest, RewardedViewRestartsTheCoolDownByTheResetRule) {
  using O = AdsManager::BooleanOverride;
  struct Case {
    bool configReset;
    O override;
    bool resets;
  };
  // All six combinations: True and False decide on their own, and NoOverride leaves the decision
  // to the config.
  for (Case c :
       {Case{true, O::NoOverride, true}, Case{true, O::True, true}, Case{true, O::False, false},
        Case{false, O::NoOverride, false}, Case{false, O::True, true}, Case{false, O::False, false}}) {
    AdsWorld w;
    w.BuildAds([&](AdsManager& m) {
      m.config.InterstitialInterval = 20.f;
      m.config.rewardedResetDelay = c.configReset;
      m.rewardedResetDelayOverride = c.override;
    });
    w.StepSeconds(21);
    // The cool-down must have run out first, or a value left over from the start could pass for a
    // reset.
    ASSERT_LE(w.manager->delayInterstitial(), 0.f);
    w.manager->ShowRewarded(nullptr);
    w.ads.Close(true);
    // A reset leaves the delay close to 20, and without one it stays at 0 or below, so 19
    // separates the two clearly.
    EXPECT_EQ(w.manager->delayInterstitial() > 19.f, c.resets)
        << c.configReset << " " << static_cast<int>(c.override);
  }
}

TEST(AdsManagerTest, SmallRevenuesAddUpBeforeOneImpressionIsReported) {
  AdsWorld w;
  w.BuildAds();
  // Two payments make 0.00008, which is not yet reported; the third banner payment brings 0.00012
  // and triggers one event with the whole sum.
  w.ads.PayRevenue(AdFormat::Banner, 0.00004);
  w.ads.PayRevenue(AdFormat::Banner, 0.00004);
  w.ads.PayRevenue(AdFormat::Rewarded, 0.00004);  // another key: kept apart
  EXPECT_EQ(w.analytics.Count("ad_impression"), 0);
  w.ads.PayRevenue(AdFormat::Banner, 0.00004);
  ASSERT_EQ(w.analytics.Count("ad_impression"), 1);
  const auto& e = w.analytics.events.back();
  std::vector<std::string> names;
  for (const auto& p : e.params) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value",
                                             "currency"}));
  EXPECT_EQ(std::get<std::string>(e.params[0].value), "Scripted");
  EXPECT_EQ(std::get<std::string>(e.params[1].value), "NetA");
  EXPECT_EQ(std::get<std::string>(e.params[2].value), "unit");
  EXPECT_EQ(std::get<std::string>(e.params[3].value), "BANNER");
  EXPECT_NEAR(std::get<double>(e.params[4].value), 0.00012, 1e-12);
  EXPECT_EQ(std::get<std::string>(e.params[5].value), "USD");
  // The session records each of the three banner payments, whether or not it triggered a report.
  EXPECT_EQ(w.kv->analyticsManager->session().ads_banner.size(), 3u);
  // Reporting removes the banner's entry, so only the rewarded amount is still waiting.
  EXPECT_EQ(w.manager->pendingRevenues().size(), 1u);
  EXPECT_EQ(w.manager->pendingRevenues().count("REWARDEDNetADE"), 1u);
}

TEST(AdsManagerTest, UnreportedRevenueSurvivesARestart) {
  // Lives outside the inner block because each AdsWorld has its own store, which is gone when the
  // first world ends.
  platform::MemoryStore kept;
  {
    AdsWorld w;
    w.BuildAds();
    w.ads.PayRevenue(AdFormat::Interstitial, 0.00006);
    kept.SetString(game::keys::KVDivArodRevenue.name, w.store.GetString(game::keys::KVDivArodRevenue.name, ""));
  }
  AdsWorld w;
  // Must come before BuildAds, so that the new manager finds the saved amount when it is set up.
  w.store.SetString(game::keys::KVDivArodRevenue.name, kept.GetString(game::keys::KVDivArodRevenue.name, ""));
  w.BuildAds();
  w.ads.PayRevenue(AdFormat::Interstitial, 0.00006);
  ASSERT_EQ(w.analytics.Count("ad_impression"), 1);
  // Neither payment of 0.00006 is reported alone; the event carries the sum of both runs, 0.00012.
  EXPECT_NEAR(std::get<double>(w.analytics.events.back().params[4].value), 0.00012, 1e-12);
}

TEST(AdsManagerTest, BannerShowsAfterSetUpAndItsBackdropFollowsTheOverride) {
  using O = AdsManager::BooleanOverride;
  AdsWorld w;
  Image* backdrop = nullptr;
  w.BuildAds([&](AdsManager& m) {
    m.config.TransparentBannerBackground = true;
    backdrop = w.Create("Banner Backdrop")->AddComponent<Image>();
    m.iBanner = backdrop;
  });
  EXPECT_TRUE(w.ads.bannerShown);
  EXPECT_TRUE(backdrop->gameObject()->activeSelf());
  EXPECT_EQ(backdrop->color.a, 0.f);
  w.manager->SetBannerTransparencyOverride(O::False);
  // The override wins over the transparent setting in the config, and it takes effect on a banner
  // that is already showing.
  EXPECT_EQ(backdrop->color.a, 1.f);
  w.manager->HideBanner(true);
  EXPECT_FALSE(w.ads.bannerShown);
  EXPECT_FALSE(backdrop->gameObject()->activeSelf());
}

TEST(AdsManagerTest, ConsentOpensThePrivacyPageOutsideTheConsentRegion) {
  for (bool region : {false, true}) {
    AdsWorld w;
    w.ads.configuration.consentRegion = region;
    // Stays empty unless openUrl is called, which tells no call from a call with an empty address.
    std::optional<std::string> opened;
    w.BuildAds([&](AdsManager& m) {
      m.privacyUrl = [] { return std::string("https://privacy.test/"); };
      m.openUrl = [&](const std::string& u) { opened = u; };
    });
    w.manager->DisplayGDPR();
    // Exactly one of the two happens: the consent screen inside the region, the privacy page
    // outside it.
    EXPECT_EQ(opened.has_value(), !region);
    if (opened) {
      EXPECT_EQ(*opened, "https://privacy.test/");
    }
    EXPECT_EQ(w.ads.consentScreens, region ? 1 : 0);
  }
}

TEST(AdsManagerTest, FirstLoadWaitsForAPreBidWhoseAnswerOrErrorGoesToTheMediationSdk) {
  AdsWorld w;
  w.BuildAds([](AdsManager& m) {
    m.config.prebidAppId = "app";
    m.config.prebidRewardedSlot = "slot-r";
    m.config.prebidBannerSlot = "slot-b";
  });
  EXPECT_EQ(w.prebid.appId, "app");
  // Two requests for three formats, because the interstitial has no slot configured.
  ASSERT_EQ(w.prebid.requests.size(), 2u);
  EXPECT_EQ(w.prebid.requests[0].slot, "slot-b");
  EXPECT_EQ(w.prebid.requests[0].height, 50);
  EXPECT_EQ(w.prebid.requests[1].slot, "slot-r");
  EXPECT_EQ(w.prebid.requests[1].width, 320);
  EXPECT_EQ(w.prebid.requests[1].height, 480);
  EXPECT_EQ(w.ads.loads[AdFormat::Rewarded], 0) << "the load waits for the bid";
  EXPECT_EQ(w.ads.loads[AdFormat::Interstitial], 1) << "no slot: straight to mediation";
  EXPECT_FALSE(w.ads.bannerCreated);

  w.prebid.requests[0].done({true, "bid-b"});
  // A failed bid must not block the ad: the error text is handed on and the load goes ahead as it
  // does after a successful bid.
  w.prebid.requests[1].done({false, "timeout"});
  EXPECT_TRUE(w.ads.bannerCreated);
  EXPECT_EQ(w.ads.loads[AdFormat::Rewarded], 1);
  EXPECT_EQ(w.ads.extras, (std::vector<std::string>{"local-banner|prebid_response|bid-b",
                                                    "local-rewarded|prebid_error|timeout"}));

  // Later loads skip the pre-bid.
  w.manager->ShowRewarded(nullptr);
  w.ads.Close(true);
  // The second rewarded load, started by closing the ad, has made no new request.
  EXPECT_EQ(w.prebid.requests.size(), 2u);
  EXPECT_EQ(w.ads.loads[AdFormat::Rewarded], 2);
}
