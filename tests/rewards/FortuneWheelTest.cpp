/*
 * Spins a prize wheel frame by frame in a small scene and checks who pays for the spin, where the
 * dial stops and what reaches the balance. A test builds a fixture, prepares the store, the clock
 * or the world number, and only then opens the panel, because the free spin and the labels are
 * worked out when it is shown. A spin starts from the button or from SpinFortune, isStartSpin
 * stays true while the dial turns, and the prize is paid by the time it clears. The last tests
 * stretch the same path to the merge board and to very long frames.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "balance/BalanceController.h"
#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "picks/PicksWorld.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "rewards/FortuneController.h"
#include "rewards/WheelBuilder.h"
#include "support/SceneFixture.h"

using namespace platform;
using game::FortuneController;
using game::Tags;
namespace keys = game::keys;

namespace {

/// The panel as the game builds it, with a balance, in a small scene.
struct WheelFixture : testsupport::SceneFixture {
  FortuneController* wheel = nullptr;
  game::BalanceController* balance = nullptr;
  // Read through the collectorWorldId callback, so a test may change it after the fixture is
  // built, as long as it does so before Open.
  int world = 0;
  std::vector<std::pair<int, int>> analytics;
  int adsAsked = 0;

  // The seed goes to the base fixture; tests that loop over seeds use it to see different draws
  // and stop offsets.
  explicit WheelFixture(uint64_t seed = 1) : SceneFixture(seed) {
    Build([&](Scene& s) {
      balance = s.CreateGameObject("Balance")->AddComponent<game::BalanceController>();
      GameObject* canvas = s.CreateGameObject("Canvas");
      auto* c = canvas->AddComponent<Canvas>();
      wheel = game::BuildFortuneWheel(s, *c, nullptr);
      // Both callbacks capture this, so the fixture has to stay where it was constructed while the
      // wheel lives.
      wheel->collectorWorldId = [this] { return world; };
      wheel->analyticsCustomEvent = [this](int id, int value) { analytics.emplace_back(id, value); };
    });
    Step();
  }

  // The extra frame lets the shown panel settle before a test reads it, and it runs even though
  // showing the panel sets the time scale to 0.
  void Open() {
    wheel->Show();
    Step();
  }
  // Looks at the object's own flag and not at its parents, so an icon can count as shown while the
  // panel around it is hidden. An empty reference counts as not shown.
  bool Shown(const Ref<GameObject>& g) const { return g.Get() && g.Get()->activeSelf(); }
  bool SpinUsable() const { return wheel->btnSpin.Get()->interactable; }
  /// Steps until the dial stops (at most 30 s); returns the seconds it turned.
  double SpinToStop() {
    // The cap is 30 * 60 = 1800 frames, and 120 frames come back as 2.0 seconds. At the cap the
    // loop gives up with isStartSpin still true, so a caller that depends on the stop checks the
    // flag itself.
    int frames = 0;
    while (wheel->isStartSpin && frames < 30 * 60) {
      Step();
      ++frames;
    }
    return frames / 60.0;
  }
  /// The next spin draws `index`.
  void Rig(int index) {
    // Leaves a single nonzero entry, so the draw has nothing else to land on. It has to come
    // before SpinFortune, which draws the prize as it starts.
    wheel->accumulate.fill(0.f);
    wheel->accumulate[static_cast<size_t>(index)] = 1.f;
  }
};

}  // namespace

TEST(FortuneWheelTest, ANewPlayerHasAFreeSpinThenWaitsFourHours) {
  WheelFixture f;
  f.Open();
  EXPECT_EQ(f.engine.time.timeScale, 0.f) << "the world stands still while the panel is open";
  EXPECT_EQ(f.wheel->countSpin, 1);
  EXPECT_FALSE(f.Shown(f.wheel->timeBlockFreeSpinText));
  EXPECT_FALSE(f.Shown(f.wheel->iconAds));
  EXPECT_FALSE(f.Shown(f.wheel->iconTicket));

  // Taken before the press, because the stored unlock moment is compared exactly: the press time
  // plus 4 * 3600 = 14400 seconds.
  const DateTime spunAt = f.clock.Now();
  f.wheel->btnSpin.Get()->onClick.Invoke();  // the real button: free
  EXPECT_TRUE(f.wheel->isStartSpin);
  EXPECT_FALSE(f.SpinUsable());
  EXPECT_EQ(f.store.GetString(keys::FreeSpinTime.name, ""), spunAt.AddSeconds(4 * 3600).ToIso());
  EXPECT_TRUE(f.Shown(f.wheel->timeBlockFreeSpinText));
  EXPECT_EQ(f.wheel->timeFreeSpinText.Get()->text(), "3h 59m");
  EXPECT_TRUE(f.Shown(f.wheel->iconAds)) << "no ticket: the next spin costs an advertisement";
  EXPECT_TRUE(f.analytics.empty()) << "a free spin is not a paid one";
  f.SpinToStop();
  EXPECT_TRUE(f.SpinUsable());

  // Shown again an hour and a half later: still waiting.
  f.wheel->Close();
  EXPECT_EQ(f.engine.time.timeScale, 1.f);
  // Ninety minutes off four hours leaves at most 2 h 30 min; minutes are cut and not rounded, so
  // anything just below that reads 2h 29m.
  f.clock.Advance(90 * 60);
  f.Open();
  EXPECT_EQ(f.wheel->countSpin, 0);
  EXPECT_EQ(f.wheel->timeFreeSpinText.Get()->text(), "2h 29m");

  // The free state is read only when the panel is shown.
  f.clock.Set(spunAt.AddSeconds(4 * 3600 + 1));
  f.Step();
  EXPECT_EQ(f.wheel->countSpin, 0);
  f.wheel->Close();
  f.Open();
  EXPECT_EQ(f.wheel->countSpin, 1);
  EXPECT_FALSE(f.Shown(f.wheel->timeBlockFreeSpinText));
}

// Only a readable moment that still lies ahead blocks the free spin. A past, empty or unreadable
// value grants it, so a damaged save cannot lock the player out.
TEST(FortuneWheelTest, TheStoredUnlockMomentDecidesTheFreeSpin) {
  struct Case {
    const char* name;
    std::string stored;
    int countSpin;
  };
  const DateTime now = DateTime::FromCivil(2026, 12, 23, 12, 0, 0);
  const Case cases[] = {
      {"empty", "", 1},
      {"an hour ago", now.AddSeconds(-3600).ToIso(), 1},
      {"in a minute", now.AddSeconds(60).ToIso(), 0},
      {"not a date", "soon", 1},
      {"a date in another form", "23/12/2026 14:00:00", 1},
  };
  for (const Case& c : cases) {
    WheelFixture f;
    f.clock.Set(now);
    f.store.SetString(keys::FreeSpinTime.name, c.stored);
    // Capturing starts before Open, since the stored text is read, and complained about, while the
    // panel is being shown.
    LogCapture log;
    f.Open();
    EXPECT_EQ(f.wheel->countSpin, c.countSpin) << c.name;
    // The message is expected exactly for text that is there but does not parse: "soon" and the
    // slashed date. An empty value is a new player and stays silent.
    EXPECT_EQ(log.Contains("unreadable"), !c.stored.empty() && !DateTime::ParseIso(c.stored)) << c.name;
    EXPECT_EQ(f.Shown(f.wheel->timeBlockFreeSpinText), c.countSpin == 0) << c.name;
    if (c.countSpin == 0) {
      EXPECT_EQ(f.wheel->timeFreeSpinText.Get()->text(), "0h 0m") << c.name;
    }
  }
}

TEST(FortuneWheelTest, WithoutAFreeSpinATicketPaysElseAnAdvertisementMust) {
  WheelFixture f;
  // An unlock moment one hour ahead takes the free spin away, which leaves the ticket and the
  // advertisement as the ways to pay.
  f.store.SetString(keys::FreeSpinTime.name, f.clock.Now().AddSeconds(3600).ToIso());
  f.balance->AddTicket(1);
  f.Open();
  EXPECT_TRUE(f.Shown(f.wheel->iconTicket));
  EXPECT_FALSE(f.Shown(f.wheel->iconAds));

  bool adResult = false;
  // Holds the completion callback, so the test decides when the advertisement ends and with what
  // result.
  std::function<void(bool)> pendingAd;
  f.wheel->showRewarded = [&](std::function<void(bool)> done) {
    ++f.adsAsked;
    pendingAd = std::move(done);
  };
  // The ticket is taken when the dial starts, not when it stops, so the balance and the icons are
  // checked before the spin is over.
  f.wheel->SpinFortune();
  EXPECT_TRUE(f.wheel->isStartSpin);
  EXPECT_EQ(f.balance->GetBalanceTickets(), 0);
  EXPECT_EQ(f.adsAsked, 0) << "a ticket stands in for the advertisement";
  EXPECT_EQ(f.analytics, (std::vector<std::pair<int, int>>{{6, 1}}));
  EXPECT_TRUE(f.Shown(f.wheel->iconAds)) << "the ticket is gone: the next spin costs an advertisement";
  f.wheel->SpinFortune();  // the dial still turns: nothing more is spent or asked
  EXPECT_EQ(f.adsAsked, 0);
  f.SpinToStop();

  // No ticket: an advertisement that fails leaves the wheel idle and takes nothing.
  f.wheel->SpinFortune();
  // A fatal check, because calling pendingAd without a request behind it would throw.
  ASSERT_EQ(f.adsAsked, 1);
  EXPECT_FALSE(f.SpinUsable()) << "one advertisement at a time";
  f.wheel->SpinFortune();
  EXPECT_EQ(f.adsAsked, 1);
  // adResult is false: the button comes back, the dial stays still and no second paid spin is
  // reported.
  pendingAd(adResult);
  EXPECT_FALSE(f.wheel->isStartSpin);
  EXPECT_TRUE(f.SpinUsable());
  EXPECT_EQ(f.analytics.size(), 1u);

  // One that is watched spins the wheel and counts as a paid spin.
  f.wheel->SpinFortune();
  ASSERT_EQ(f.adsAsked, 2);
  pendingAd(true);
  EXPECT_TRUE(f.wheel->isStartSpin);
  EXPECT_EQ(f.analytics.size(), 2u);
  EXPECT_EQ(f.store.GetString(keys::FreeSpinTime.name, ""), f.wheel->unlockDate.ToIso())
      << "a paid spin leaves the free spin's moment alone";

  // No ad service at all: nothing happens.
  WheelFixture g;
  g.store.SetString(keys::FreeSpinTime.name, g.clock.Now().AddSeconds(3600).ToIso());
  g.Open();
  g.wheel->SpinFortune();
  EXPECT_FALSE(g.wheel->isStartSpin);
  EXPECT_TRUE(g.SpinUsable());
}

TEST(FortuneWheelTest, TheDrawnPrizeStopsUnderThePointerAfterTheFastPhaseAndIsPaid) {
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    WheelFixture f(seed);
    f.Open();
    const int before = f.balance->GetBalance();
    f.wheel->SpinFortune();
    // The prize is known as soon as the spin starts; the dial is then brought to rest at it.
    const int prize = f.wheel->idxPrize;
    const double turned = f.SpinToStop();
    ASSERT_FALSE(f.wheel->isStartSpin) << "seed " << seed << ": the dial never stopped";
    EXPECT_GE(turned, 1.9) << "seed " << seed << ": stopped in the fast phase";
    const float z = f.wheel->WheelAngle();
    // Eight prizes share 360 degrees, so prize i sits at 45 * i. With prize 3 and an offset of 5
    // the dial may rest from 130 to 140. For prize 0 the range is -5 to 5, so a stop just short of
    // zero must read as negative and not as 358.
    EXPECT_GE(z, 45.f * prize - f.wheel->offsetAngel) << "seed " << seed;
    EXPECT_LE(z, 45.f * prize + f.wheel->offsetAngel) << "seed " << seed;
    EXPECT_GE(f.wheel->offsetAngel, 2.f);
    EXPECT_LE(f.wheel->offsetAngel, 9.f);
    EXPECT_EQ(f.balance->GetBalance() - before, FortuneController::PrizeMoney(prize, 0)) << "seed " << seed;
    f.StepSeconds(1.0);
    EXPECT_EQ(f.wheel->WheelAngle(), z) << "the dial rests where it stopped";
  }
}

// The factor is 3 from the second world on and does not grow again: prize 3 pays 250 * 3 = 750 in
// world 2. Prizes 1 and 7 are not money and pay 0 in both worlds.
TEST(FortuneWheelTest, MoneyPrizesAreThreeTimesLargerInTheSecondWorld) {
  struct Case {
    int world, prize, paid;
  };
  for (Case c : {Case{0, 4, 1000}, Case{1, 4, 3000}, Case{0, 0, 2000}, Case{1, 0, 6000}, Case{2, 3, 750},
                 Case{0, 1, 0}, Case{1, 7, 0}}) {
    WheelFixture f;
    f.world = c.world;
    f.Open();
    f.Rig(c.prize);
    const int before = f.balance->GetBalance();
    f.wheel->SpinFortune();
    f.SpinToStop();
    EXPECT_EQ(f.wheel->idxPrize, c.prize);
    EXPECT_EQ(f.balance->GetBalance() - before, c.paid) << "world " << c.world << " prize " << c.prize;
  }

  // The labels of the later worlds; the first keeps the built ones.
  const std::array<const char*, 6> later = {"15", "7.5", "30", "7.5", "15", "60"};
  const std::array<const char*, 6> first = {"5", "2.5", "10", "2.5", "5", "20"};
  for (int world : {0, 1}) {
    WheelFixture f;
    f.world = world;
    f.Open();
    for (size_t i = 0; i < 6; ++i)
      EXPECT_EQ(f.wheel->slotTexts[i].Get()->text(), world ? later[i] : first[i]) << "slot " << i + 1;
  }
}

TEST(FortuneWheelTest, HidingTheTurningWheelEndsTheSpinWithoutAPrize) {
  WheelFixture f;
  f.Open();
  const int before = f.balance->GetBalance();
  f.wheel->SpinFortune();
  // One second is still inside the fast phase, so the panel closes on a turning dial.
  f.StepSeconds(1.0);
  f.wheel->Close();
  EXPECT_EQ(f.engine.time.timeScale, 1.f);
  f.StepSeconds(5.0);
  EXPECT_EQ(f.balance->GetBalance(), before);
  f.Open();
  EXPECT_FALSE(f.wheel->isStartSpin);
  EXPECT_EQ(f.wheel->WheelAngle(), 0.f) << "the next showing starts at rest";
  EXPECT_TRUE(f.SpinUsable());
  EXPECT_EQ(f.wheel->countSpin, 0) << "the free spin was used when the dial started";
}

TEST(FortuneWheelTest, PrizesComeUpByTheirWeights) {
  WheelFixture f;
  std::array<int, FortuneController::kPrizeCount> seen{};
  constexpr int kDraws = 40000;
  for (int i = 0; i < kDraws; ++i) {
    // Puts each draw in the same state, without a free spin. RunWheelFortune is called directly,
    // so no draw has to wait for the dial.
    f.wheel->countSpin = 0;
    f.wheel->RunWheelFortune();
    ++seen[static_cast<size_t>(f.wheel->idxPrize)];
  }
  // These are shares of 39: 1, 3, 6, 7, 4, 7, 6 and 5, so prize 0 has 1 / 39 = 2.56 percent. Over
  // 40000 draws the largest share strays by about 0.19 points as one standard deviation, which
  // leaves 0.7 well clear of chance.
  const std::array<double, FortuneController::kPrizeCount> expected = {2.56, 7.69, 15.38, 17.95,
                                                                       10.26, 17.95, 15.38, 12.82};
  for (size_t i = 0; i < seen.size(); ++i)
    EXPECT_NEAR(100.0 * seen[i] / kDraws, expected[i], 0.7) << "prize " << i;
}

// Whole days are dropped, not turned into hours: 26 hours and 120 seconds read "2h 2m". Seconds
// are cut off, and a wait already over reads as zero.
TEST(FortuneWheelTest, WaitTextShowsTheHoursAndMinutesComponents) {
  struct Case {
    double seconds;
    const char* text;
  };
  for (Case c : {Case{0, "0h 0m"}, Case{-30, "0h 0m"}, Case{59, "0h 0m"}, Case{3 * 3600 + 59 * 60 + 59, "3h 59m"},
                 Case{4 * 3600, "4h 0m"}, Case{26 * 3600 + 120, "2h 2m"}})
    EXPECT_EQ(FortuneController::WaitText(c.seconds).Resolve(), c.text) << c.seconds;
}

TEST(FortuneWheelTest, ThePickPrizesLandOnTheMergeBoard) {
  struct Case {
    int prize, item;
  };
  for (Case c : {Case{FortuneController::kFireBallPrize, 18}, Case{FortuneController::kDynamitePrize, 17}}) {
    testsupport::PicksWorld w;
    // Stored before the board is built, so that the board starts with this value in place.
    w.store.SetInt(keys::Tutorial.name, 1);
    w.BuildPipesAndBoard();
    FortuneController* wheel = nullptr;
    w.Build([&](Scene& s) { wheel = game::BuildFortuneWheel(s, *w.canvas, nullptr); });
    wheel->Show();
    w.Step();
    wheel->accumulate.fill(0.f);
    wheel->accumulate[static_cast<size_t>(c.prize)] = 1.f;
    const int before = w.balance->GetBalance();
    wheel->SpinFortune();
    for (int i = 0; i < 30 * 60 && wheel->isStartSpin; ++i) w.Step();
    // Counts over the whole board, so an item placed twice fails as surely as one that never
    // arrives. The unchanged balance shows that a pick is not paid in money as well.
    int onBoard = 0;
    for (int cell = 0; cell < w.board.board->baseSlots; ++cell) onBoard += w.Held(cell) == c.item ? 1 : 0;
    EXPECT_EQ(onBoard, 1) << "prize " << c.prize;
    EXPECT_EQ(w.balance->GetBalance(), before);
  }
}

TEST(FortuneWheelTest, LongFramesStillStopOnTheDrawnPrize) {
  // Frames of 85 ms: the slow dial turns about 7.7 degrees a frame, wider than the narrowest window.
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    WheelFixture f(seed);
    f.Open();
    f.wheel->SpinFortune();
    // 400 frames of 85 ms are 34 seconds. With an offset of 2 the window is only 4 degrees wide,
    // so a dial that moves 7.7 degrees a frame could jump over it if only the angle at the end of
    // a frame were tested.
    for (int i = 0; i < 400 && f.wheel->isStartSpin; ++i) f.engine.Frame(0.085f);
    ASSERT_FALSE(f.wheel->isStartSpin) << "seed " << seed << ": the dial never stopped";
    const float z = f.wheel->WheelAngle();
    const int prize = f.wheel->idxPrize;
    // The 0.01 leaves room for float rounding when the dial is set right on the edge of its
    // window.
    EXPECT_GE(z, 45.f * prize - f.wheel->offsetAngel - 0.01f) << "seed " << seed;
    EXPECT_LE(z, 45.f * prize + f.wheel->offsetAngel + 0.01f) << "seed " << seed;
  }
}
