// The rules of earnings while away: the time paid for, read against the clock, and what the
// pipes and the mine say it is worth.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "away/AwayEarnings.h"
#include "away/AwayTuning.h"
#include "mine/TypeTile.h"
#include "platform/core/Log.h"
#include "platform/tilemap/Tile.h"
#include "platform/tilemap/Tilemap.h"
#include "support/SceneFixture.h"

namespace game::away {
namespace {

using platform::DateTime;

// Fixed, so every expected date below can be written out as text and no case depends on the day
// the tests run.
const DateTime kNow = DateTime::FromCivil(2026, 12, 23, 12, 0, 0);

std::string Before(double seconds) {
  return kNow.AddSeconds(-seconds).ToIso();
}

// One start of the game at kNow: the two stored texts going in, the seconds paid, and the two
// texts coming out.
struct ClockCase {
  const char* name;
  std::string stored;
  /// The record kept beside the stored time.
  std::string behind;
  // Under five minutes pays nothing, five minutes pays in full, and the sum stops at eight hours:
  // three days away still give 28800.
  double paidSeconds;
  /// What to store after the start: the last-seen time and the record beside it ("" none).
  std::string storedAfter;
  // Empty once the clock has reached the stored time, since the record matters only while the
  // clock stands behind it.
  std::string behindAfter;
  /// One warning names the stored text.
  bool warned = false;
};

// googletest finds this by argument-dependent lookup, so it must stay in ClockCase's namespace;
// without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const ClockCase& c, std::ostream* os) {
  *os << c.name;
}

class AwayClockTest : public testing::TestWithParam<ClockCase> {};

TEST_P(AwayClockTest, PaysTheTimeAwayWithinItsBoundsAndNeverLowersTheStoredTime) {
  const ClockCase& c = GetParam();
  // Has to exist before ReadLastSeen runs, as the warning counted at the end is logged during the
  // calls that follow.
  platform::LogCapture log;
  const LastSeen seen = ReadLastSeen(c.stored, c.behind, kNow);
  EXPECT_DOUBLE_EQ(SecondsToPay(seen, kNow), c.paidSeconds);
  const LastSeen after = LastSeenToStore(seen, kNow);
  EXPECT_EQ(after.at.ToIso(), c.storedAfter);
  // The record is written against the time being stored, not the one read. That pairing is what
  // lets a later start ignore a record left over from another stored time.
  EXPECT_EQ(after.behind ? BehindRecord(*after.behind, after.at) : "", c.behindAfter);
  EXPECT_EQ(log.Count("Away: the stored last-seen time"), c.warned ? 1 : 0);
}

// kNow is 2026-12-23T12:00:00.
const std::string kLater = "2026-12-23T20:00:00";
// A record reads "where the clock stood for the stored time it belongs to".
const std::string kNowSeen = "2026-12-23T12:00:00 for " + kLater;

// While the clock is behind the stored time, pay runs from the record: noted at 11:00, now 12:00,
// gives 3600 and moves the record to 12:00. A record at 14:00 stays there, or the hours up to
// 14:00 could be paid again. Once the clock is past the stored time, that time counts instead:
// stored 11:00 with a record of 10:00 gives 3600, not 7200.
INSTANTIATE_TEST_SUITE_P(
    Away, AwayClockTest,
    testing::Values(
        ClockCase{"FirstStart", "", "", 0, kNow.ToIso(), ""},
        ClockCase{"FourMinutesAway", Before(4 * 60), "", 0, kNow.ToIso(), ""},
        ClockCase{"FiveMinutesAway", Before(5 * 60), "", 5 * 60, kNow.ToIso(), ""},
        ClockCase{"OneHourAway", Before(3600), "", 3600, kNow.ToIso(), ""},
        ClockCase{"EightHoursAway", Before(8 * 3600), "", 8 * 3600, kNow.ToIso(), ""},
        ClockCase{"ThreeDaysAwayPaysEightHours", Before(3 * 86400), "", 8 * 3600, kNow.ToIso(), ""},
        // The clock set back eight hours: nothing now, the later time kept, where the clock stands noted.
        ClockCase{"ClockSetBackPaysNothing", kLater, "", 0, kLater, kNowSeen},
        ClockCase{"AnHourClosedAfterTheClockWasSetBack", kLater, "2026-12-23T11:00:00 for " + kLater, 3600,
                  kLater, kNowSeen},
        ClockCase{"SetBackAgainPastWhereItStood", kLater, "2026-12-23T14:00:00 for " + kLater, 0, kLater,
                  "2026-12-23T14:00:00 for " + kLater},
        ClockCase{"ARecordForAnotherStoredTimeCountsForNothing", kLater,
                  "2026-12-23T11:00:00 for 2026-12-23T19:00:00", 0, kLater, kNowSeen},
        ClockCase{"ARecordThatIsNotADateCountsForNothing", kLater, "soon for " + kLater, 0, kLater, kNowSeen},
        ClockCase{"PastTheStoredTimeAgainTheRecordGoes", Before(3600),
                  "2026-12-23T10:00:00 for " + Before(3600), 3600, kNow.ToIso(), ""},
        // A clock once a year ahead does not lock time away out for a year.
        ClockCase{"AYearAheadOnceCountsFromTheTripBack", "2027-12-23T12:00:00",
                  "2026-12-23T10:00:00 for 2027-12-23T12:00:00", 2 * 3600, "2027-12-23T12:00:00",
                  "2026-12-23T12:00:00 for 2027-12-23T12:00:00"},
        ClockCase{"NotADate", "yesterday", "", 0, kNow.ToIso(), "", true},
        ClockCase{"DateWithAZoneIsNotOurs", "2026-12-23T11:00:00Z", "", 0, kNow.ToIso(), "", true}),
    [](const testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

// A player moves the clock forward, starts, moves it back and forward again: the time between the
// real clock and the trip is paid once; only time closed with the clock going on pays again.
TEST(AwayClockTest, RepeatedTripsOfTheClockPayNothingTwice) {
  std::string stored = Before(3600), behind;
  double paid = 0;
  // Each call is one start at kNow plus the offset, and it leaves its stored texts for the next
  // call, so the expectations below depend on their order.
  auto start = [&](double offset) {
    const DateTime now = kNow.AddSeconds(offset);
    const LastSeen seen = ReadLastSeen(stored, behind, now);
    const double s = SecondsToPay(seen, now);
    paid += s;
    const LastSeen after = LastSeenToStore(seen, now);
    stored = after.at.ToIso();
    behind = after.behind ? BehindRecord(*after.behind, after.at) : "";
    return s;
  };
  EXPECT_EQ(start(0), 3600) << "an hour really away";
  EXPECT_EQ(start(8 * 3600), 8 * 3600) << "forward: the clock is believed, up to the cap";
  EXPECT_EQ(start(60), 0) << "back";
  EXPECT_EQ(start(8 * 3600), 0) << "forward to the same time again";
  // The start before this one reached the stored 20:00 and so dropped the record; 09:00 is noted
  // afresh here. Had the old 12:01 record survived, the start at 11:00 below would pay nothing.
  EXPECT_EQ(start(-3 * 3600), 0) << "further back";
  // Too short to pay, yet the record still moves on to 09:01, so that minute is lost rather than
  // saved up.
  EXPECT_EQ(start(-3 * 3600 + 60), 0) << "a minute later";
  // From 09:01 to 11:00 is 7140 seconds.
  EXPECT_EQ(start(-3600), 7140) << "two hours closed, the clock going on, less the minute already counted";
  EXPECT_EQ(start(-5 * 3600), 0) << "back past where it stood";
  // The record stayed at 11:00 through the trip to 07:00, so 11:10 pays only 600.
  EXPECT_EQ(start(-3600 + 600), 600) << "ten minutes past where it stood";
  // 21:00 is past the stored 20:00, so pay runs from there; counted from the 11:10 record it would
  // have hit the eight-hour cap.
  EXPECT_EQ(start(8 * 3600 + 3600), 3600) << "an hour past the trip";
  EXPECT_EQ(paid, 3600 + 8 * 3600 + 7140 + 600 + 3600);
}

TEST(AwayCoinsTest, CoinsStayWithinBoundsAndTheRoundBonusRaisesThem) {
  EXPECT_EQ(AwayCoinsFor(0, 3600, 0), 0);
  EXPECT_EQ(AwayCoinsFor(50, 0, 0), 0);
  EXPECT_EQ(AwayCoinsFor(50, -60, 0), 0);
  EXPECT_EQ(AwayCoinsFor(-50, 3600, 0), 0);
  // NaN compares false with everything, so a plain "rate <= 0" test would let it through to the
  // conversion into whole coins.
  EXPECT_EQ(AwayCoinsFor(std::nan(""), 3600, 0), 0);
  EXPECT_EQ(AwayCoinsFor(1e12, kMaxAwaySeconds, 100), kMaxAwayCoins);
  const long long plain = AwayCoinsFor(50, 3600, 0);
  EXPECT_GT(plain, 0);
  // The bonus is a percentage added on top: 100 doubles the coins.
  EXPECT_EQ(AwayCoinsFor(50, 3600, 100), 2 * plain);
  EXPECT_EQ(AwayCoinsFor(50, 3600, -40), plain) << "no bonus below 0";
}

// Only ratios to one pipe's rate are checked, not the rate itself, so retuning the digging speed
// leaves this test valid as long as the rate stays proportional to pipe speed and ore worth.
TEST(AwayDigTest, OnlyOrdinaryPicksDigAndEachPipeAddsItsShare) {
  const double one = DigRatePerSecond({{3, 0.05}}, 20);
  EXPECT_GT(one, 0);
  EXPECT_DOUBLE_EQ(DigRatePerSecond({{3, 0.05}, {3, 0.05}}, 20), 2 * one);
  EXPECT_DOUBLE_EQ(DigRatePerSecond({{3, 0.10}}, 20), 2 * one) << "a faster pipe";
  EXPECT_DOUBLE_EQ(DigRatePerSecond({{3, 0.05}}, 40), 2 * one) << "richer ore";
  EXPECT_DOUBLE_EQ(DigRatePerSecond({{3, 0.05}, {-1, 0.05}, {17, 0.05}, {18, 0.05}}, 20), one)
      << "an empty cell, the dynamite and the fire ball dig nothing while away";
  EXPECT_EQ(DigRatePerSecond({}, 20), 0);
  EXPECT_EQ(DigRatePerSecond({{3, 0.05}}, 0), 0);
  // The negative speed must count as nothing, not be subtracted from the other pipes' share.
  EXPECT_EQ(DigRatePerSecond({{99, 0.05}, {3, -1}}, 20), 0) << "nothing that is not a pick";
}

// Builds an ore map and a lock map in a bare scene. The fixture owns the tiles, and the maps are
// given plain pointers to them.
class AwayOreTest : public testsupport::SceneFixture, public testing::Test {
 protected:
  void SetUp() override {
    for (TypeTile type : {TypeTile::Gold, TypeTile::Diamond, TypeTile::Coal, TypeTile::None}) {
      auto t = std::make_unique<platform::TileOre>();
      t->typeOre = static_cast<int>(type);
      t->health = 100;
      tiles.push_back(std::move(t));
    }
    Build([&](platform::Scene&) {
      ore = Create("Ore")->AddComponent<platform::Tilemap>();
      lock = Create("Lock")->AddComponent<platform::Tilemap>();
    });
  }
  // Gives null for a type SetUp did not make, and a null tile empties a cell, so a new type used
  // in a test must be added to SetUp's list first.
  const platform::TileOre* Tile(TypeTile type) const {
    for (const auto& t : tiles)
      if (t->typeOre == static_cast<int>(type)) return t.get();
    return nullptr;
  }
  std::vector<std::unique_ptr<platform::TileOre>> tiles;
  platform::TileOre lockTile;
  platform::Tilemap* ore = nullptr;
  platform::Tilemap* lock = nullptr;
};

// The last argument of MeanOreMoney picks the world, and with it which of the two prices noted
// beside each tile counts.
TEST_F(AwayOreTest, TheOreLeftInTheOpenZoneSetsItsWorthAndADugOutMineYieldsDirt) {
  ore->SetTile({0, 0, 0}, Tile(TypeTile::Gold));      // Money20 / Money50
  ore->SetTile({1, 0, 0}, Tile(TypeTile::Coal));      // Money5 / Money20
  ore->SetTile({2, 0, 0}, Tile(TypeTile::None));      // a boulder: never dug
  ore->SetTile({0, -1, 0}, Tile(TypeTile::Diamond));  // locked below
  lock->SetTile({0, -1, 0}, &lockTile);
  // The boulder is left out of the count as well as the sum: 25 over 2 cells is 12.5, not 25 over
  // 3.
  EXPECT_DOUBLE_EQ(MeanOreMoney(*ore, lock, 0), (20 + 5) / 2.0);
  EXPECT_DOUBLE_EQ(MeanOreMoney(*ore, lock, 1), (50 + 20) / 2.0);
  EXPECT_DOUBLE_EQ(MeanOreMoney(*ore, nullptr, 0), (20 + 5 + 25) / 3.0) << "no lock map: all is open";
  ore->SetTile({0, 0, 0}, nullptr);
  ore->SetTile({1, 0, 0}, nullptr);
  // Only the boulder is left in the open, and the locked diamond must not lend its 25.
  EXPECT_DOUBLE_EQ(MeanOreMoney(*ore, lock, 0), 1) << "dug out: the locked rows drop Dirt (Money1)";
  EXPECT_DOUBLE_EQ(MeanOreMoney(*ore, lock, 1), 5) << "Dirt pays Money5 in the second world";
}

}  // namespace
}  // namespace game::away
