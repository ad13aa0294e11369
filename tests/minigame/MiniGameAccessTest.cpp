/*
 * Checks the way from the main scene into the mini game and back: the free game and its cooldown,
 * tickets, advertisements, the lock and the invitation panel. AccessWorld.Start fills the store,
 * registers the real mini-game scene and wires the controller to plain objects, with lambdas in
 * place of advertisements and analytics; its object pointers are null until that call. Tests then
 * act through the controller, step a few frames for the scene to load or unload, and read the
 * store, icons and balance. Cooldowns follow the fake clock while icons and text refresh on
 * stepped time, so a test of the running timer moves both.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/SceneIndex.h"
#include "balance/BalanceController.h"
#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "hub/GameManager.h"
#include "minigame/MiniGameController.h"
#include "minigame/MiniGameScene.h"
#include "minigame/SceneController.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

using platform::DateTime;
using platform::GameObject;

/// The main scene's side of the mini game with plain objects for its icons, a hub, a balance and a
/// scripted advertisement; the real mini-game scene is in the build list.
struct AccessWorld : testsupport::SceneFixture {
  MiniGameController* mini = nullptr;
  SceneController* switcher = nullptr;
  GameManager* hub = nullptr;
  BalanceController* balance = nullptr;
  GameObject *panel = nullptr, *lock = nullptr, *button = nullptr, *block = nullptr, *adIcon = nullptr,
             *ticketIcon = nullptr, *freeIcon = nullptr, *mainCanvas = nullptr, *mainCamera = nullptr;
  platform::Text *description = nullptr, *timer = nullptr;
  /// What the next advertisement answers; how many were asked for; analytics events sent.
  bool adResult = false;
  // An advertisement that is not ready is answered like a skipped one: the request is counted and
  // the callback gets false.
  bool adReady = true;
  int adsRequested = 0;
  std::vector<std::pair<int, int>> events;

  /// `level` and `tickets` are stored before anything wakes; `stored` is TimeAvaibleMiniGame.
  void Start(int level, int tickets, const std::string& stored = "") {
    store.SetInt(keys::Level.name, level);
    store.SetInt(keys::BalanceTickets.name, tickets);
    // An empty time leaves the key as it is: unset, as on a new installation, or with whatever the
    // caller has put into the store.
    if (!stored.empty()) store.SetString(keys::TimeAvaibleMiniGame.name, stored);
    engine.scenes.Register(kMiniGameSceneIndex, "MiniGame", BuildMiniGameScene);
    Build([&](platform::Scene& s) {
      hub = s.CreateGameObject("Hub")->AddComponent<GameManager>();
      balance = s.CreateGameObject("Balance")->AddComponent<BalanceController>();
      mainCanvas = s.CreateGameObject("Canvas");
      mainCamera = s.CreateGameObject("Main Camera");
      switcher = s.CreateGameObject("Switch")->AddComponent<SceneController>();
      switcher->canvasMain = mainCanvas;
      switcher->cameraMain = mainCamera;
      button = s.CreateGameObject("Button");
      lock = s.CreateGameObject("Lock", &button->transform);
      freeIcon = s.CreateGameObject("Free", &button->transform);
      freeIcon->SetActive(false);
      block = s.CreateGameObject("Block");
      timer = block->AddComponent<platform::Text>();
      panel = s.CreateGameObject("Panel");
      description = panel->AddComponent<platform::Text>();
      // The panel starts hidden, but tests can still read these icons: activeSelf is the object's
      // own flag and does not follow the parent.
      adIcon = s.CreateGameObject("Ad", &panel->transform);
      ticketIcon = s.CreateGameObject("Ticket", &panel->transform);
      panel->SetActive(false);
      mini = s.CreateGameObject("MiniGameController")->AddComponent<MiniGameController>();
      mini->panelGameUI = panel;
      mini->descriptionText = description;
      mini->lockBlockIconUI = lock;
      mini->btnOpenPanelUI = button;
      mini->timerText = timer;
      mini->blockTimer = block;
      mini->iconRewardAd = adIcon;
      mini->iconTicketSkip = ticketIcon;
      mini->iconFreeGameAvailable = freeIcon;
      mini->sceneController = switcher;
      // Answers before the call returns, so a test needs no wait for the advertisement. It
      // captures this, so the world must stay where it was built.
      mini->showRewarded = [this](std::function<void(bool)> done) {
        ++adsRequested;
        done(adReady && adResult);
      };
      mini->analyticsCustomEvent = [this](int id, int value) { events.emplace_back(id, value); };
    });
    Step();
  }

  bool MiniGameLoaded() const { return engine.scenes.GetSceneByBuildIndex(kMiniGameSceneIndex) != nullptr; }
  std::string Stored() { return store.GetString(keys::TimeAvaibleMiniGame.name, ""); }
  /// The scene's own finish control, as a player taps it.
  void ReturnFromMiniGame() {
    // Uses the controller inside the mini-game scene, not switcher, and then steps three frames
    // for the scene to unload. A failed ASSERT leaves only this helper; the calling test goes on.
    platform::Scene* mg = engine.scenes.GetSceneByBuildIndex(kMiniGameSceneIndex);
    ASSERT_NE(mg, nullptr);
    SceneController* inMini = mg->FindObjectOfType<SceneController>(true);
    ASSERT_NE(inMini, nullptr);
    inMini->ChangeSceneToMain();
    Step(3);
  }
};

TEST(MiniGameCooldownTest, TextShowsMinutesAndTwoDigitSeconds) {
  const DateTime now = DateTime::FromCivil(2026, 12, 23, 12, 0, 0);
  struct Case {
    double left;
    const char* text;
  };
  // 545 is 9 * 60 + 5, so 9:05: seconds are padded and minutes are not. A time already past reads
  // 0:00 and does not go negative.
  const Case cases[] = {{545, "9:05"}, {600, "10:00"}, {59, "0:59"}, {60, "1:00"},
                        {1, "0:01"},   {0, "0:00"},    {-5, "0:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    EXPECT_EQ(MiniGameController::CooldownText(now, now.AddSeconds(c.left)), c.text);
  }
}

TEST(MiniGameAccessTest, PlayControlPaysWithTheFreeGameATicketOrAWatchedAdvertisement) {
  enum class Paid { Free, Ticket, Ad, Nothing };
  struct Case {
    const char* name;
    bool cooling;
    int tickets;
    bool adReady, adResult;
    Paid paid;
  };
  // The rows fix the order of payment: the free game comes before a ticket, and a ticket before an
  // advertisement. With none of them the game stays shut.
  const Case cases[] = {
      {"free game ready, ticket kept", false, 1, true, true, Paid::Free},
      {"cooling down with a ticket", true, 1, true, true, Paid::Ticket},
      {"cooling down, advertisement watched", true, 0, true, true, Paid::Ad},
      {"cooling down, advertisement skipped", true, 0, true, false, Paid::Nothing},
      {"cooling down, no advertisement ready", true, 0, false, false, Paid::Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AccessWorld w;
    const std::string stored = c.cooling ? w.clock.Now().AddSeconds(300).ToIso() : "";
    w.Start(3, c.tickets, stored);
    w.adReady = c.adReady;
    w.adResult = c.adResult;
    const std::string storedBefore = w.Stored();
    w.mini->OpenPanelGameUI();
    w.mini->StartGame();
    w.Step(4);
    const bool entered = c.paid != Paid::Nothing;
    EXPECT_EQ(w.MiniGameLoaded(), entered);
    EXPECT_EQ(w.hub->isPauseScene, entered);
    EXPECT_EQ(w.mainCanvas->activeSelf(), !entered) << "the main canvas hides while the mini game runs";
    EXPECT_EQ(w.balance->balanceTickets, c.paid == Paid::Ticket ? c.tickets - 1 : c.tickets);
    // An advertisement that is not ready still counts as asked for; with a ticket in hand none is
    // requested.
    EXPECT_EQ(w.adsRequested, c.cooling && c.tickets == 0 ? 1 : 0);
    EXPECT_EQ(w.events, (c.paid == Paid::Ad ? std::vector<std::pair<int, int>>{{30, 1}}
                                            : std::vector<std::pair<int, int>>{}));
    // Set for the free game alone. Its cooldown is stored as the game starts, noon plus 10
    // minutes, and is stored again on return.
    EXPECT_EQ(w.mini->isResetTimer, c.paid == Paid::Free);
    if (c.paid == Paid::Free) {
      EXPECT_EQ(w.Stored(), DateTime::FromCivil(2026, 12, 23, 12, 10, 0).ToIso())
          << "stored as the game starts";
    } else {
      EXPECT_EQ(w.Stored(), storedBefore) << "a paid or refused game leaves the cooldown alone";
    }
    if (!entered) {
      EXPECT_TRUE(w.panel->activeSelf()) << "the invitation stays for another try";
    }
  }
}

// The cooldown is stored twice. Starting at noon stores 12:10, and the return at 12:03 replaces it
// with 12:13, so the wait counts from the end of the game.
TEST(MiniGameAccessTest, FreeGameAtNoonReturnedAtThreePastIsNextReadyAtThirteenPast) {
  AccessWorld w;
  w.Start(3, 0);
  EXPECT_TRUE(w.mini->IsFreeGameReady());
  EXPECT_TRUE(w.freeIcon->activeSelf()) << "a new installation at level 3 has its free game";
  EXPECT_FALSE(w.block->activeSelf());
  w.mini->StartGame();
  w.Step(3);
  ASSERT_TRUE(w.MiniGameLoaded());
  w.clock.Set(DateTime::FromCivil(2026, 12, 23, 12, 3, 0));
  w.ReturnFromMiniGame();
  EXPECT_FALSE(w.MiniGameLoaded()) << "the mini-game scene is unloaded on return";
  EXPECT_FALSE(w.hub->isPauseScene);
  EXPECT_TRUE(w.mainCanvas->activeSelf());
  EXPECT_TRUE(w.mainCamera->activeSelf());
  EXPECT_EQ(w.Stored(), DateTime::FromCivil(2026, 12, 23, 12, 13, 0).ToIso());
  // The fake clock moves only when told to; the refresh runs every second of real time.
  w.clock.Advance(2);
  // 2 seconds after 12:03 leave 10:00 - 0:02 = 9:58. The clock is moved before the stepping,
  // because the refresh works out the text from it.
  w.StepSeconds(1.1);
  EXPECT_TRUE(w.block->activeSelf());
  EXPECT_TRUE(w.adIcon->activeSelf()) << "no ticket: the play control shows the advertisement";
  EXPECT_FALSE(w.freeIcon->activeSelf());
  EXPECT_EQ(w.timer->text(), "9:58");
  // A ticket bought meanwhile: the icon switches at the next refresh, and the text keeps counting.
  w.balance->AddTicket(1);
  w.clock.Advance(1);
  w.StepSeconds(1.0);
  EXPECT_TRUE(w.ticketIcon->activeSelf());
  EXPECT_FALSE(w.adIcon->activeSelf());
  EXPECT_EQ(w.timer->text(), "9:57");
  w.clock.Set(DateTime::FromCivil(2026, 12, 23, 12, 13, 1));
  w.StepSeconds(1.1);
  EXPECT_TRUE(w.mini->IsFreeGameReady());
  EXPECT_FALSE(w.block->activeSelf());
  EXPECT_TRUE(w.freeIcon->activeSelf());
}

TEST(MiniGameAccessTest, TicketGameLeavesTheCooldownCounting) {
  AccessWorld w;
  // 400 seconds from noon is 12:06:40. The return at 12:02 leaves that time alone, and 2 seconds
  // later 6:40 - 2:02 = 4:38 is left.
  w.Start(3, 1, w.clock.Now().AddSeconds(400).ToIso());
  w.mini->StartGame();
  w.Step(3);
  ASSERT_TRUE(w.MiniGameLoaded());
  w.clock.Advance(120);
  w.ReturnFromMiniGame();
  EXPECT_EQ(w.Stored(), DateTime::FromCivil(2026, 12, 23, 12, 6, 40).ToIso());
  w.clock.Advance(2);
  w.StepSeconds(1.0);
  EXPECT_EQ(w.timer->text(), "4:38");
}

TEST(MiniGameAccessTest, ButtonShakesBelowLevelThreeAndOpensTheInvitationFromIt) {
  struct Case {
    int level;
    bool opens;
  };
  for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{7, true}}) {
    SCOPED_TRACE(c.level);
    AccessWorld w;
    w.Start(c.level, 0);
    EXPECT_EQ(w.lock->activeSelf(), !c.opens);
    w.mini->OpenPanelGameUI();
    EXPECT_EQ(w.panel->activeSelf(), c.opens);
    EXPECT_EQ(w.mini->isAnimError, !c.opens);
    if (c.opens) {
      EXPECT_EQ(w.description->text(), "Play Breakout game to earn coins!");
    } else {
      // The button is looked at twice: a few frames in it must be tilted, and 0.4 seconds later it
      // must stand straight again with the flag cleared.
      w.Step(3);
      EXPECT_NE(w.button->transform.localEulerAngles().z, 0.f) << "the button shakes";
      w.StepSeconds(0.4);
      EXPECT_FALSE(w.mini->isAnimError);
      EXPECT_NEAR(w.button->transform.localEulerAngles().z, 0.f, 1e-3f);
    }
  }
}

TEST(MiniGameAccessTest, UnlockAnnouncementAndLockHiddenByTheCollector) {
  AccessWorld w;
  w.Start(2, 0);
  ASSERT_TRUE(w.lock->activeSelf());
  // At level 2 OpenPanelGameUI would refuse. These two calls work all the same, so their caller
  // decides when the game is unlocked, and the panel gets the unlock text instead of the
  // invitation.
  w.mini->HideLockBlockUI();
  w.mini->ShowPanelMiniGame();
  EXPECT_FALSE(w.lock->activeSelf());
  EXPECT_TRUE(w.panel->activeSelf());
  EXPECT_EQ(w.description->text(), "You unlocked Breakout game!");
}

TEST(MiniGameAccessTest, BadStoredTimesFallBackToASafeCooldown) {
  struct Case {
    const char* stored;
    bool freeReady;
    const char* timer;
  };
  // Unreadable text and a past time both count as ready. 12:04:30 leaves 4:30 from noon. A time
  // centuries away is cut to 20:00, two cooldowns of 10 minutes, so a bad value cannot shut the
  // free game for good.
  const Case cases[] = {
      {"tomorrow at noon", true, "0:00"},
      {"2026-12-23T11:59:00", true, "0:00"},
      {"2026-12-23T12:04:30", false, "4:30"},
      {"2999-01-01T00:00:00", false, "20:00"},  // never more than two cooldowns away
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    AccessWorld w;
    w.Start(3, 0, c.stored);
    EXPECT_EQ(w.mini->IsFreeGameReady(), c.freeReady);
    EXPECT_EQ(w.freeIcon->activeSelf(), c.freeReady);
    EXPECT_EQ(w.timer->text(), c.timer);
  }
}

// The device clock moved forward and back between runs: no free game more than honest play gives
// by the same real time, and never a lock-out longer than two cooldowns.
TEST(MiniGameAccessTest, ClockTurnedForwardAndBackGivesNoExtraFreeGame) {
  constexpr double kMin = 60.0;
  struct Move {
    // Take plays the free game and returns, Turn moves the clock while the game is closed, and
    // Expect starts the game just to ask whether a free one is ready.
    enum Kind { Take, Turn, Expect } kind;
    double seconds = 0;
    bool ready = false;
  };
  const auto take = Move{Move::Take};
  const auto turn = [](double s) { return Move{Move::Turn, s}; };
  const auto is = [](bool ready) { return Move{Move::Expect, 0, ready}; };
  struct Case {
    const char* name;
    std::vector<Move> moves;
  };
  // In the second row the later game is taken with the clock at 10:01 past the start, so its
  // cooldown ends at 20:01. After the turn back, the checks fall at 0:00, 10:01, 20:01 and 20:02,
  // and only the last is ready. The last row plays five minutes before the end of year 9999: ten
  // minutes more cross into a five-digit year, and the cooldown must still survive being stored
  // and read.
  const std::vector<Case> cases = {
      {"honest waits", {take, is(false), turn(10 * kMin + 1), is(true)}},
      {"forward a cooldown and back: the next game waits for the real time",
       {take, turn(10 * kMin + 1), take, turn(-10 * kMin - 1), is(false), turn(10 * kMin + 1), is(false),
        turn(10 * kMin), is(false), turn(1), is(true)}},
      {"forward a year, play, back: the lock-out is two cooldowns at most",
       {take, turn(365 * 24 * 60 * kMin), take, turn(-365 * 24 * 60 * kMin), is(false), turn(20 * kMin + 1),
        is(true)}},
      {"moving back alone opens nothing",
       {take, turn(-60 * kMin), is(false), turn(-30 * 24 * 60 * kMin), is(false)}},
      {"back two days and to today again gives nothing before the real cooldown",
       {take, turn(-2 * 24 * 60 * kMin), is(false), turn(2 * 24 * 60 * kMin), is(false),
        turn(-2 * 24 * 60 * kMin), is(false), turn(2 * 24 * 60 * kMin), is(false), turn(10 * kMin + 1),
        is(true)}},
      {"a clock in the year 9999 stores a cooldown it reads back",
       {turn(DateTime::FromCivil(2026, 12, 23, 12, 0, 0)
                 .SecondsUntil(DateTime::FromCivil(9999, 12, 31, 23, 55, 0))),
        take, is(false), turn(5 * kMin), is(false), turn(5 * kMin + 1), is(true)}},
  };
  for (const Case& c : cases) {
    platform::MemoryStore saved;  // what one run leaves for the next, as a player who closes the game would
    DateTime now = DateTime::FromCivil(2026, 12, 23, 12, 0, 0);
    for (size_t i = 0; i < c.moves.size(); ++i) {
      const Move& m = c.moves[i];
      SCOPED_TRACE(testing::Message() << c.name << ", move " << i);
      if (m.kind == Move::Turn) {
        // No world is built for a turn, so the game does not see the clock move; it finds the new
        // time at its next start.
        now = now.AddSeconds(m.seconds);
        continue;
      }
      AccessWorld w;
      w.clock.Set(now);
      // Clock and store must be in place before Start wakes the controller. Start writes level and
      // tickets again but, given no time, leaves the saved cooldown alone.
      w.store = saved;
      w.Start(3, 0);
      if (m.kind == Move::Expect) {
        EXPECT_EQ(w.mini->IsFreeGameReady(), m.ready);
      } else {
        ASSERT_TRUE(w.mini->IsFreeGameReady()) << "no free game to take";
        w.mini->StartGame();
        w.Step(3);
        ASSERT_TRUE(w.MiniGameLoaded());
        w.ReturnFromMiniGame();
      }
      // Saved after an Expect too, since merely starting the game may change what the next run
      // reads.
      saved = w.store;
    }
  }
}

TEST(MiniGameSceneSwitchTest, EnteringAndLeavingRepeatedlyKeepsOneSceneAndNoObjectsBehind) {
  AccessWorld w;
  w.Start(3, 50);
  // Counted before the first game: each return has to bring the main scene back to this number, so
  // objects left behind show up.
  const size_t mainObjects = w.scene->objectCount();
  size_t miniObjects = 0;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    w.mini->StartGame();
    w.mini->StartGame();  // a second tap while it loads pays nothing more
    // A third request before any frame has passed. Together with the second tap it must still end
    // in one mini-game scene, two scenes in all.
    w.switcher->ChangeSceneToMiniGame();
    w.Step(4);
    ASSERT_EQ(w.engine.scenes.sceneCount(), 2);
    platform::Scene* mg = w.engine.scenes.GetSceneByBuildIndex(kMiniGameSceneIndex);
    ASSERT_NE(mg, nullptr);
    EXPECT_EQ(w.engine.scenes.GetActiveScene(), mg);
    if (round == 0) miniObjects = mg->objectCount();
    EXPECT_EQ(mg->objectCount(), miniObjects) << "every game starts from a fresh scene";
    w.ReturnFromMiniGame();
    EXPECT_EQ(w.engine.scenes.sceneCount(), 1);
    EXPECT_EQ(w.engine.scenes.GetActiveScene(), w.scene);
    EXPECT_EQ(w.scene->objectCount(), mainObjects);
  }
  // The clock never moves, so the cooldown from round 0 covers the other three rounds: 50 - 3 =
  // 47. Had the second taps paid, more tickets would be gone.
  EXPECT_EQ(w.balance->balanceTickets, 50 - 3) << "the first game was free, then one ticket each";
}

}  // namespace
}  // namespace game
