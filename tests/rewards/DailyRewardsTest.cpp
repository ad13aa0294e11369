// The calendar panel on a real merge board, with the calendar service deciding the day.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "picks/PicksWorld.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Assets.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/DailyCalendar.h"
#include "platform/ui/Button.h"
#include "rewards/DailyBuilder.h"
#include "rewards/IntegrationDailyRewards.h"

using namespace platform;
using game::IntegrationDailyRewards;
using game::Tags;
namespace keys = game::keys;

namespace {

/// One launch of the game: the board, then the calendar as the main scene builds it.
struct Launch : testsupport::PicksWorld {
  game::DailyRewardsParts daily;

  /// `sessions` earlier launches; the calendar's record says `lastDay` was claimed yesterday.
  explicit Launch(int sessions, int lastDay = 0) {
    // The store is filled before anything is built, because the session count and the calendar
    // record are read while the scene comes up.
    if (sessions > 0) store.SetInt(keys::CountSession.name, sessions);
    if (lastDay > 0) {
      store.SetInt(DailyCalendar::kLastDayKey, lastDay);
      // Sixteen hours before noon is 20:00 the evening before: another calendar day, though less
      // than 24 hours ago.
      store.SetString(DailyCalendar::kLastClaimKey, clock.Now().AddSeconds(-16 * 3600).ToIso());
    }
    store.SetInt(keys::Tutorial.name, 1);
    BuildPipesAndBoard();
    Build([&](Scene& s) { daily = game::BuildDailyRewards(s, *canvas); });
    Step();  // the calendar announces on its first frame
  }

  IntegrationDailyRewards& rewards() { return *daily.rewards; }
  bool PanelShown() const { return daily.panel->activeSelf(); }
  bool Shown(const Ref<GameObject>& g) const { return g.Get() && g.Get()->activeSelf(); }
  int BoardCount(int item) {
    int n = 0;
    for (int c = 0; c < board.board->baseSlots; ++c) n += Held(c) == item ? 1 : 0;
    return n;
  }
  /// The panel's claim control.
  void Claim() {
    // Fires the button's handlers directly, with no pointer input, so a test can claim twice or
    // claim without the service.
    daily.panel->transform.Find("Content")->Find("Claim")->gameObject->GetComponent<Button>()->onClick.Invoke();
  }
};

}  // namespace

TEST(DailyRewardsTest, TheVeryFirstLaunchOpensNoCalendarWhateverIsAnnounced) {
  Launch first(0);
  EXPECT_EQ(first.rewards().GetSessionUser(), 0);
  // GetSessionUser gives the launches before this one, while the stored counter already includes
  // it: 0 and 1 here.
  EXPECT_EQ(first.store.GetInt(keys::CountSession.name, 0), 1);
  EXPECT_FALSE(first.PanelShown()) << "day 1 was announced, but this is the first launch";
  // Even an announcement fired by hand, past the service's own choice of day, leaves the panel
  // shut.
  first.daily.calendar->onClaimPrize.Invoke(3);
  EXPECT_FALSE(first.PanelShown());
}

TEST(DailyRewardsTest, TheSecondLaunchOpensDayThreeWithTheEarlierDaysMarkedAndPaysTheDynamite) {
  Launch l(1, 2);
  EXPECT_EQ(l.rewards().GetSessionUser(), 1);
  EXPECT_EQ(l.store.GetInt(keys::CountSession.name, 0), 2);
  ASSERT_TRUE(l.PanelShown());
  EXPECT_EQ(l.rewards().currentDay, 3);
  const auto& tiles = l.rewards().listRewardUI;
  ASSERT_EQ(tiles.size(), 7u);
  for (size_t i = 0; i < tiles.size(); ++i) {
    // Tile i belongs to day i + 1. With day 3 current, tiles 0 and 1 are marked as past and tile 2
    // is the selected one.
    EXPECT_EQ(l.Shown(tiles[i].blockCloseReward), i < 2) << "tile " << i;
    EXPECT_EQ(l.Shown(tiles[i].selectRewardDay), i == 2) << "tile " << i;
  }

  l.Claim();
  EXPECT_EQ(l.BoardCount(17), 1) << "day 3 pays the dynamite";
  EXPECT_EQ(l.daily.calendar->lastDay(), 3);
  EXPECT_EQ(l.store.GetInt(DailyCalendar::kLastDayKey, 0), 3) << "the service recorded the claim";
  l.Claim();  // again: nothing more
  EXPECT_EQ(l.BoardCount(17), 1);

  // Looks at 1.9 and then 2.1 seconds after the claim, one on each side of the two-second delay.
  l.StepSeconds(1.9);
  EXPECT_TRUE(l.PanelShown());
  l.StepSeconds(0.2);
  EXPECT_FALSE(l.PanelShown()) << "the panel closes two seconds after the claim";
  EXPECT_FALSE(l.daily.calendar->ClaimableDay()) << "one claim a day";
}

TEST(DailyRewardsTest, EachDayPaysItsReward) {
  struct Case {
    int day, money, item;
  };
  // Each row is day, money, item, with -1 for a day that pays no item. Item days carry money 0, so
  // a day that paid both would fail.
  for (Case c : {Case{1, 0, 1}, Case{2, 200, -1}, Case{3, 0, 17}, Case{4, 0, 18}, Case{5, 0, 8},
                 Case{6, 2500, -1}, Case{7, 0, 15}}) {
    // The record says the day before was claimed, which makes c.day the one announced. For day 1
    // that is 0, so no record is written and the cycle begins.
    Launch l(3, c.day - 1);
    ASSERT_EQ(l.rewards().currentDay, c.day);
    const int before = l.balance->GetBalance();
    // Only the difference counts, as the board may already hold some of these items.
    const int itemsBefore = c.item >= 0 ? l.BoardCount(c.item) : 0;
    l.Claim();
    EXPECT_EQ(l.balance->GetBalance() - before, c.money) << "day " << c.day;
    if (c.item >= 0) {
      EXPECT_EQ(l.BoardCount(c.item) - itemsBefore, 1) << "day " << c.day;
    }
  }
}

TEST(DailyRewardsTest, BadAnnouncementsAndAMissingServiceAreTolerated) {
  Launch l(5, 0);
  ASSERT_TRUE(l.PanelShown());  // day 1
  l.daily.calendar->onClaimPrize.Invoke(8);
  EXPECT_EQ(l.rewards().currentDay, 1) << "a day above seven is ignored";
  l.daily.calendar->onClaimPrize.Invoke(6);
  EXPECT_EQ(l.rewards().currentDay, 6);

  // The service is gone: the claim still pays the last day announced.
  Destroy(l.daily.calendar->gameObject());
  // The step lets the destruction take effect, so that Instance is cleared before the claim.
  l.Step();
  ASSERT_EQ(DailyCalendar::Instance, nullptr);
  const int before = l.balance->GetBalance();
  l.Claim();
  // 2500 is the reward of day 6, the last valid announcement; the refused 8 left no trace.
  EXPECT_EQ(l.balance->GetBalance() - before, 2500);
}

TEST(DailyRewardsTest, EveryActivationCountsASessionAndOnlyAnActiveComponentListens) {
  Launch l(4, 7);  // yesterday was day 7: the cycle starts over
  EXPECT_EQ(l.rewards().currentDay, 1);
  l.Claim();
  l.StepSeconds(2.5);
  GameObject* g = l.rewards().gameObject();
  g->SetActive(false);
  // Four earlier launches and this one; hiding the component does not count.
  EXPECT_EQ(l.store.GetInt(keys::CountSession.name, 0), 5);
  l.daily.calendar->onClaimPrize.Invoke(2);
  EXPECT_FALSE(l.PanelShown()) << "a hidden component has removed its handler";
  g->SetActive(true);
  // The second activation repeats the launch's bookkeeping: it reads 5 and stores 6.
  EXPECT_EQ(l.rewards().GetSessionUser(), 5);
  EXPECT_EQ(l.store.GetInt(keys::CountSession.name, 0), 6);
  EXPECT_EQ(l.daily.calendar->onClaimPrize.size(), 1u) << "one handler, not one per activation";
}

TEST(DailyRewardsTest, ANewDayWhileTheGameRunsOpensTheCalendarAgain) {
  Launch l(2, 4);
  ASSERT_EQ(l.rewards().currentDay, 5);
  l.Claim();
  l.StepSeconds(2.5);
  ASSERT_FALSE(l.PanelShown());
  l.StepSeconds(3);
  EXPECT_FALSE(l.PanelShown()) << "nothing more today";
  // Half a minute past midnight, about twelve hours after the claim: the date decides, not a full
  // 24 hours.
  l.clock.Set(DateTime::FromCivil(2026, 12, 24, 0, 0, 30));
  // Nothing calls the service here; it notices the new date by itself while frames run.
  l.StepSeconds(1.5);
  ASSERT_TRUE(l.PanelShown());
  EXPECT_EQ(l.rewards().currentDay, 6);
  const int before = l.balance->GetBalance();
  l.Claim();
  EXPECT_EQ(l.balance->GetBalance() - before, 2500);
}

TEST(DailyRewardsTest, ThePanelDrawsWithTheGamesArt) {
  // A look at the panel for people (OREFALL_SHOT_DIR); the check is only that the art is all there.
  Assets assets;
  // Capture starts before the sprites load, so messages from loading and from drawing both count.
  LogCapture log;
  ASSERT_TRUE(assets.LoadSprites(Assets::Dir() / "sprites"));
  Launch l(1, 2);
  ASSERT_TRUE(l.PanelShown());
  std::unique_ptr<Renderer> renderer = Renderer::CreateSoftware(540, 960);
  l.Step();
  renderer->Draw(l.engine.scenes);
  if (const char* dir = std::getenv("OREFALL_SHOT_DIR")) renderer->SavePng(std::string(dir) + "/daily.png");
  EXPECT_FALSE(log.Contains("not found")) << "a sprite the panel names is missing";
}
