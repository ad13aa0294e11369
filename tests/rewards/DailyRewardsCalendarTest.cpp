// The stand-in of the daily-reward calendar package: which day can be claimed, and when it says so.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/sdk/DailyCalendar.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

// A calendar service alone in a scene, with a list of the days it announces. Building is left to
// Start rather than the constructor, so a test can first set the clock and write an earlier claim,
// which the service reads on its first frame.
struct CalendarFixture : testsupport::SceneFixture {
  DailyCalendar* calendar = nullptr;
  std::vector<int> announced;

  void Start(bool resetOnMissedDay = false) {
    Build([&](Scene& s) {
      calendar = s.CreateGameObject("Calendar")->AddComponent<DailyCalendar>();
      calendar->resetOnMissedDay = resetOnMissedDay;
      // The handler is added during the build, before the step, because the first announcement
      // comes on that first frame.
      calendar->onClaimPrize.Add([this](int day) { announced.push_back(day); });
    });
    Step();
  }
  void Record(int day, const std::string& when) {
    store.SetInt(DailyCalendar::kLastDayKey, day);
    store.SetString(DailyCalendar::kLastClaimKey, when);
  }
};

// Noon leaves room on both sides: a claim at 00:05 is the same date, while one at 23:59 the
// evening before is only about twelve hours old yet belongs to yesterday.
const DateTime kNow = DateTime::FromCivil(2026, 12, 23, 12, 0, 0);

}  // namespace

TEST(DailyRewardsCalendarTest, TheClaimableDayFollowsTheRecord) {
  struct Case {
    const char* name;
    int lastDay;
    std::string lastClaim;
    bool reset;
    std::optional<int> day;
  };
  // The date decides, not the hours passed. A claim of day 3 on an earlier date leads to day 4,
  // day 7 wraps to day 1, and a claim dated in the future blocks the day instead of opening one.
  // Only the reset flag turns a gap of several days into day 1.
  const Case cases[] = {
      {"never claimed", 0, "", false, 1},
      {"claimed this morning", 3, DateTime::FromCivil(2026, 12, 23, 0, 5, 0).ToIso(), false, std::nullopt},
      {"claimed late yesterday", 3, DateTime::FromCivil(2026, 12, 22, 23, 59, 0).ToIso(), false, 4},
      {"day seven yesterday", 7, DateTime::FromCivil(2026, 12, 22, 9, 0, 0).ToIso(), false, 1},
      {"three days ago, the cycle goes on", 3, DateTime::FromCivil(2026, 12, 20, 9, 0, 0).ToIso(), false, 4},
      {"three days ago, the cycle starts over", 3, DateTime::FromCivil(2026, 12, 20, 9, 0, 0).ToIso(), true, 1},
      {"yesterday, with starting over on", 3, DateTime::FromCivil(2026, 12, 22, 9, 0, 0).ToIso(), true, 4},
      {"an unreadable time counts as long past", 3, "last tuesday", false, 4},
      {"a stored day out of range starts over", 12, DateTime::FromCivil(2026, 12, 22, 9, 0, 0).ToIso(), false, 1},
      {"the clock went back", 2, DateTime::FromCivil(2026, 12, 25, 9, 0, 0).ToIso(), false, std::nullopt},
  };
  for (const Case& c : cases) {
    CalendarFixture f;
    f.clock.Set(kNow);
    // A last day of 0 writes nothing, so the first row runs with both keys absent.
    if (c.lastDay) f.Record(c.lastDay, c.lastClaim);
    LogCapture log;
    f.Start(c.reset);
    EXPECT_EQ(f.calendar->ClaimableDay(), c.day) << c.name;
    // The announcement must agree with the claimable day: exactly one call with that day, or no
    // call at all.
    EXPECT_EQ(f.announced, c.day ? std::vector<int>{*c.day} : std::vector<int>{}) << c.name;
  }
}

TEST(DailyRewardsCalendarTest, AClaimIsRecordedOnceADayAndTheNextDayIsAnnouncedWhenItBegins) {
  CalendarFixture f;
  // Two minutes before midnight, so the three seconds stepped below stay within the same date.
  f.clock.Set(DateTime::FromCivil(2026, 12, 23, 23, 58, 0));
  f.Start();
  ASSERT_EQ(f.announced, std::vector<int>{1});
  f.StepSeconds(3);
  EXPECT_EQ(f.announced.size(), 1u) << "announced once, not every look at the clock";

  EXPECT_TRUE(f.calendar->ClaimPrize());
  EXPECT_EQ(f.store.GetInt(DailyCalendar::kLastDayKey, 0), 1);
  EXPECT_EQ(f.store.GetString(DailyCalendar::kLastClaimKey, ""), f.clock.Now().ToIso());
  {
    LogCapture log;
    // The second claim on the same date returns false and leaves the recorded day at 1.
    EXPECT_FALSE(f.calendar->ClaimPrize());
    EXPECT_TRUE(log.Contains("nothing to claim"));
  }
  EXPECT_EQ(f.calendar->lastDay(), 1);

  f.clock.Set(DateTime::FromCivil(2026, 12, 24, 0, 0, 5));
  // The service looks at the clock from time to time, not on each frame; a second and a half is
  // enough for its next look.
  f.StepSeconds(1.5);
  EXPECT_EQ(f.announced, (std::vector<int>{1, 2}));

  // The record outlives the launch.
  CalendarFixture next;
  next.clock.Set(DateTime::FromCivil(2026, 12, 24, 8, 0, 0));
  // The first run announced day 2 but did not claim it. Only claims are recorded, so the next
  // launch announces day 2 again.
  next.Record(f.store.GetInt(DailyCalendar::kLastDayKey, 0), f.store.GetString(DailyCalendar::kLastClaimKey, ""));
  next.Start();
  EXPECT_EQ(next.announced, std::vector<int>{2});
}
