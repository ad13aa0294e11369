// The device clock moved forward and back: the daily reward, the wheel's free spin and the boosts'
// offers give nothing extra for it, and never lock the player out for long.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "balance/BalanceController.h"
#include "boosts/AdsController.h"
#include "platform/sdk/DailyCalendar.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "rewards/FortuneController.h"
#include "rewards/WheelBuilder.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

constexpr double kHour = 3600.0;
constexpr double kDay = 24 * kHour;
/// From the tests' day (2026-12-23 12:00) to another moment.
double To(int year, int month, int day, int hour = 12) {
  // A past date gives a negative number, so Turn(To(...)) goes there and Turn(-To(...)) comes back
  // to the same second.
  return FakeClock().Now().SecondsUntil(DateTime::FromCivil(year, month, day, hour));
}
// Just past the moment 32-bit seconds run out.
const double k2038 = FakeClock().Now().SecondsUntil(DateTime::FromCivil(2038, 1, 19, 3, 14, 8));

/// One move of a player: take the reward, move the clock, or look whether a reward is there.
struct Move {
  enum Kind { Take, Clock, Expect } kind;
  double seconds = 0;     // Clock: how far (negative: back)
  bool available = false; // Expect
};
Move TakeIt() { return {Move::Take}; }
Move Turn(double s) { return {Move::Clock, s}; }
Move Is(bool available) { return {Move::Expect, 0, available}; }

struct ClockCase {
  const char* name;
  std::vector<Move> moves;
};

/// The game plays each moment in a fresh run that reads the save again, as a player who closes
/// the game to change the clock would.
template <class World>
void Play(const ClockCase& c) {
  // World must load this store in its constructor and write its own back in its destructor; that
  // is the sole link between two runs.
  MemoryStore saved;  // what one run leaves for the next
  DateTime now = FakeClock().Now();
  for (size_t i = 0; i < c.moves.size(); ++i) {
    const Move& m = c.moves[i];
    SCOPED_TRACE(testing::Message() << c.name << ", move " << i);
    if (m.kind == Move::Clock) {
      // Clock moves only add up here and start no run, so two in a row act as one jump.
      now = now.AddSeconds(m.seconds);
      continue;
    }
    // Lives for one move: it is destroyed at the end of the iteration, which saves its state
    // before the next run reads it.
    World w(saved, now);
    if (m.kind == Move::Expect) {
      EXPECT_EQ(w.Available(), m.available);
    } else {
      // A failure here returns from Play and skips the rest of this case, since later moves depend
      // on the take; the other cases still run.
      ASSERT_TRUE(w.Available()) << "nothing to take";
      w.TakeIt();
    }
  }
}

// One run with just the daily calendar. The save is copied in and the clock set before the service
// is built, because its first frame already compares the stored claim with the date.
struct CalendarWorld : testsupport::SceneFixture {
  DailyCalendar* calendar = nullptr;
  CalendarWorld(MemoryStore& saved, DateTime now) {
    store = saved;
    saved_ = &saved;
    clock.Set(now);
    Build([&](Scene& s) { calendar = s.CreateGameObject("Calendar")->AddComponent<DailyCalendar>(); });
    Step();
  }
  // The body runs before the base fixture is torn down, so store still holds what this run wrote.
  ~CalendarWorld() { *saved_ = store; }
  bool Available() {
    calendar->Check();
    return calendar->ClaimableDay().has_value();
  }
  void TakeIt() { calendar->ClaimPrize(); }
  MemoryStore* saved_ = nullptr;
};

// One run with the fortune wheel, built next to a balance and a canvas and opened at once, so that
// Available reads the spin count of an open wheel.
struct WheelWorld : testsupport::SceneFixture {
  game::FortuneController* wheel = nullptr;
  WheelWorld(MemoryStore& saved, DateTime now) {
    store = saved;
    saved_ = &saved;
    clock.Set(now);
    Build([&](Scene& s) {
      s.CreateGameObject("Balance")->AddComponent<game::BalanceController>();
      auto* c = s.CreateGameObject("Canvas")->AddComponent<Canvas>();
      wheel = game::BuildFortuneWheel(s, *c, nullptr);
    });
    Step();
    wheel->Show();
    Step();
  }
  ~WheelWorld() { *saved_ = store; }
  bool Available() const { return wheel->countSpin == 1; }
  void TakeIt() {
    wheel->btnSpin.Get()->onClick.Invoke();
    // The spin is played to its end, because the world is saved and destroyed right after. The
    // bound of 1800 frames, thirty seconds at 60 a second, keeps a spin that does not stop from
    // hanging the test.
    for (int f = 0; f < 30 * 60 && wheel->isStartSpin; ++f) Step();
  }
  MemoryStore* saved_ = nullptr;
};

// Each row starts on 2026-12-23 at noon. In the second, the player claims on the 23rd, turns to
// the 24th, claims again and goes back: the real 24th then gives nothing and the 25th is open, so
// the early claim was only borrowed from the next day. After a claim a month ahead or in 2038, the
// reward is back on the second day after the return.
const std::vector<ClockCase> kCalendar = {
    {"honest days", {TakeIt(), Is(false), Turn(kDay), Is(true), TakeIt(), Is(false)}},
    {"forward a day and back gives nothing more by the next real day",
     {TakeIt(), Turn(kDay), TakeIt(), Turn(-kDay), Is(false), Turn(kDay), Is(false), Turn(kDay), Is(true)}},
    {"forward and back without taking changes nothing",
     {TakeIt(), Turn(30 * kDay), Is(true), Turn(-30 * kDay), Is(false), Turn(kDay), Is(true)}},
    {"forward a month, take, back: the lock-out is two days at most, not a month",
     {TakeIt(), Turn(30 * kDay), TakeIt(), Turn(-30 * kDay), Is(false), Turn(kDay), Is(false), Turn(kDay),
      Is(true)}},
    {"moving back alone opens nothing", {TakeIt(), Turn(-3 * kDay), Is(false), Turn(-400 * kDay), Is(false)}},
    {"back two days and to today again, over and over, gives nothing before the next day",
     {TakeIt(), Turn(-2 * kDay), Is(false), Turn(2 * kDay), Is(false), Turn(-2 * kDay), Is(false),
      Turn(2 * kDay), Is(false), Turn(-2 * kDay), Is(false), Turn(2 * kDay), Is(false), Turn(kDay),
      Is(true)}},
    {"a trip to 1970 and back gives nothing before the next day",
     {TakeIt(), Turn(To(1970, 1, 2)), Is(false), Turn(-To(1970, 1, 2)), Is(false), Turn(kDay), Is(true)}},
    {"a jump to 2038 and back loses no claim",
     {TakeIt(), Turn(kDay), Turn(k2038), Is(true), Turn(-k2038), Is(true), TakeIt(), Is(false), Turn(kDay),
      Is(true)}},
    {"a claim in 2038, then back: the lock-out is two days at most",
     {TakeIt(), Turn(k2038), TakeIt(), Turn(-k2038), Is(false), Turn(kDay), Is(false), Turn(kDay), Is(true)}},
    {"a clock in the year 9999 stores a claim it reads back",
     {Turn(To(9999, 12, 31, 22)), TakeIt(), Is(false), Turn(kDay), Is(true), TakeIt(), Is(false), Turn(kHour),
      Is(false)}},
};

// The wait is four hours, and rows add a second because the exact moment of the unlock is still
// closed. In the second row the spin at 4 h 1 s moves the unlock to 8 h 1 s; back at the start,
// the checks at 4 h 1 s and 8 h 1 s find nothing and the one at 8 h 2 s finds a spin.
const std::vector<ClockCase> kWheel = {
    {"honest waits", {TakeIt(), Is(false), Turn(4 * kHour + 1), Is(true)}},
    {"forward four hours and back gives nothing more by the next real unlock",
     {TakeIt(), Turn(4 * kHour + 1), TakeIt(), Turn(-4 * kHour - 1), Is(false), Turn(4 * kHour + 1),
      Is(false), Turn(4 * kHour), Is(false), Turn(1), Is(true)}},
    {"forward a year, spin, back: the lock-out is two waits at most",
     {TakeIt(), Turn(365 * kDay), TakeIt(), Turn(-365 * kDay), Is(false), Turn(8 * kHour + 1), Is(true)}},
    {"moving back alone opens nothing", {TakeIt(), Turn(-kHour), Is(false), Turn(-30 * kDay), Is(false)}},
    {"back two days and to today again gives nothing before the real unlock",
     {TakeIt(), Turn(-2 * kDay), Is(false), Turn(2 * kDay), Is(false), Turn(-2 * kDay), Is(false),
      Turn(2 * kDay), Is(false), Turn(4 * kHour + 1), Is(true)}},
    {"a trip to 1970 and back gives nothing before the real unlock",
     {TakeIt(), Turn(To(1970, 1, 2)), Is(false), Turn(-To(1970, 1, 2)), Is(false), Turn(4 * kHour + 1),
      Is(true)}},
    {"a jump to 2038 and back loses no free spin",
     {TakeIt(), Turn(4 * kHour + 1), Turn(k2038), Is(true), Turn(-k2038), Is(true), TakeIt(), Is(false)}},
    {"a clock in the year 9999 stores an unlock it reads back",
     {Turn(To(9999, 12, 31, 22)), TakeIt(), Is(false), Turn(kHour), Is(false), Turn(3 * kHour + 1),
      Is(true)}},
};

TEST(DeviceClockTest, DailyRewardGivesNothingExtraAndNeverLocksOutForLong) {
  for (const ClockCase& c : kCalendar) Play<CalendarWorld>(c);
}

TEST(DeviceClockTest, FreeSpinGivesNothingExtraAndNeverLocksOutForLong) {
  for (const ClockCase& c : kWheel) Play<WheelWorld>(c);
}

TEST(DeviceClockTest, BoostOffersRunOnPlayTimeNotTheDeviceClock) {
  testsupport::SceneFixture f;
  game::AdsController* boosts = nullptr;
  f.Build([&](Scene& s) { boosts = s.CreateGameObject("Boosts")->AddComponent<game::AdsController>(); });
  f.Step();
  const int before = boosts->timerShowAutoTap;
  f.clock.Set(f.clock.Now().AddSeconds(365 * kDay));
  f.Step(60);
  // From a year ahead to a year behind the start, so a timer tied to the clock would jump in both
  // directions.
  f.clock.Set(f.clock.Now().AddSeconds(-2 * 365 * kDay));
  f.Step(60);
  // Two runs of 60 frames make two seconds, and the countdown falls by one each second.
  EXPECT_EQ(before - boosts->timerShowAutoTap, 2) << "two seconds of play, whatever the clock says";
}

}  // namespace
