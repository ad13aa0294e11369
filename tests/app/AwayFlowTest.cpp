// Earnings while away on the real main scene: starts of the game with time away before them,
// the panel answered by pointer input, and the save as a killed game would leave it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "away/AwayController.h"
#include "away/AwayEarnings.h"
#include "away/AwayTuning.h"
#include "balance/BalanceController.h"
#include "base/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/Process.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;
const DateTime kT0 = DateTime::FromCivil(2026, 12, 23, 9, 0, 0);
constexpr int kStartBalance = 1000;

std::string SaveOf(const std::string& dir) {
  return (fs::path(dir) / "save.db").string();
}

/// A save one pick into the game: a pick in the first pipe, the tutorial done.
void WriteSave(const std::string& dir, const std::string& lastSeen) {
  auto store = SqliteStore::Open(SaveOf(dir));
  ASSERT_NE(store, nullptr);
  for (auto [key, value] :
       {std::pair{"Tutorial", 1}, {"Slot_6", 5}, {"Balance", kStartBalance}, {"CountSession", 1}})
    store->SetInt(key, value);
  if (!lastSeen.empty()) store->SetString(game::keys::AwayLastSeen.name, lastSeen);
}

/// What a game killed now leaves on disk: the save, as the other connection reads it, copied.
void CopySaveAsKilled(const std::string& from, const std::string& to) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(SaveOf(from).c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  const std::string sql = "VACUUM INTO '" + SaveOf(to) + "'";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

/// One start of the real game, headless, on `dir` with its clock at `now`; played by pointer.
class Visit {
 public:
  Visit(const std::string& dir, DateTime now) {
    game::AppOptions o;
    o.headless = true;
    o.seconds = 1;
    o.dataDir = dir;
    o.seed = 5;
    o.startTime = now;
    app_ = std::make_unique<game::GameApp>(o);
    started = app_->Start();
    Run(0.5);
  }
  ~Visit() { app_->Quit(); }

  bool started = false;
  Engine& engine() { return app_->engine(); }
  void Run(double seconds) { app_->RunHeadless(seconds); }
  Scene* scene() { return app_->engine().scenes.GetActiveScene(); }
  GameObject* Find(const char* name) { return scene()->Find(name); }
  static Vector2 Center(GameObject* g) { return g->GetComponent<RectTransform>()->ScreenCenter(); }
  void Tap(Vector2 at) {
    app_->engine().input.QueuePointer(PointerAction::Down, at);
    Run(1.0 / 60);
    app_->engine().input.QueuePointer(PointerAction::Up, at);
    Run(1.0 / 60);
  }
  /// Taps the named control inside the away panel where it is on screen; false when not shown.
  bool TapOn(const char* name) {
    GameObject* g = Find(name);
    if (!g) return false;
    Tap(Center(g));
    return true;
  }
  bool TopmostIs(Vector2 at, GameObject* target) {
    GameObject* hit = EventSystem::current() ? EventSystem::current()->Raycast(at) : nullptr;
    for (Transform* t = hit ? &hit->transform : nullptr; t; t = t->parent())
      if (t->gameObject == target) return true;
    return false;
  }
  bool PanelShown() { return Find("Away Panel") != nullptr; }
  game::AwayController& away() { return *game::AwayController::Instance; }
  int Balance() { return game::BalanceController::Instance->GetBalance(); }
  KeyValueStore& store() { return *app_->store(); }
  /// Coins the game would grant for `seconds` away with its pipes and mine as they are now.
  long long CoinsFor(double seconds) { return game::away::AwayCoinsFor(away().DigRate(), seconds, 0); }
  /// Pixels of the text's colour inside its rectangle on a drawn frame: it is really on screen.
  int DrawnPixels(Text* text) {
    auto r = Renderer::CreateSoftware(540, 960);
    r->SetPortraitColumn(true);
    r->Draw(app_->engine().scenes);
    const std::vector<uint8_t> px = r->ReadPixels();
    const RectInt b = text->gameObject()->GetComponent<RectTransform>()->ScreenBounds();
    int count = 0;
    for (int y = std::max(0, b.y); y < std::min(960, b.y + b.h); ++y)
      for (int x = std::max(0, b.x); x < std::min(540, b.x + b.w); ++x) {
        const size_t i = (static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 4;
        const Color c = text->color;
        if (std::abs(px[i] / 255.f - c.r) + std::abs(px[i + 1] / 255.f - c.g) +
                std::abs(px[i + 2] / 255.f - c.b) <
            0.15f)
          ++count;
      }
    if (const char* shots = std::getenv("OREFALL_SHOT_DIR"))
      r->SavePng(std::string(shots) + "/away_panel.png");
    return count;
  }
  /// Lets the stand-in advertisement run to its end (or not) and closes it.
  void AnswerAd(bool toTheEnd) {
    for (int i = 0; i < 60 * 30 && toTheEnd; ++i) {
      GameObject* close = Find("Close Ad");
      if (close && close->GetComponentInChildren<Text>()->text().find("Skip") == std::string::npos) break;
      Run(1.0 / 60);
    }
    for (int i = 0; i < 20 && Find("Advertisement"); ++i) {
      TapOn("Close Ad");
      Run(0.3);
    }
  }

 private:
  std::unique_ptr<game::GameApp> app_;
};

enum class Answer { Nothing, Collect, Double, DoubleClosedEarly, Kill };

struct Start {
  /// The clock at this start, from kT0.
  double at;
  Answer answer;
  /// Time away this start pays for (s).
  double paidSeconds;
};

struct AwayCase {
  const char* name;
  /// The last-seen time in the save, from kT0.
  double lastSeen;
  std::vector<Start> starts;
};

void PrintTo(const AwayCase& c, std::ostream* os) {
  *os << c.name;
}

class AwayFlowTest : public testing::TestWithParam<AwayCase> {};

TEST_P(AwayFlowTest, PaysTheTimeAwayOnceByThePanelWhateverTheClockDoes) {
  const AwayCase& c = GetParam();
  testsupport::TempDir first, afterKill;
  WriteSave(first.path(), kT0.AddSeconds(c.lastSeen).ToIso());
  std::string dir = first.path();
  long long carried = 0;  // granted by a start that was killed under its panel
  int balance = kStartBalance;
  for (size_t i = 0; i < c.starts.size(); ++i) {
    const Start& s = c.starts[i];
    SCOPED_TRACE("start " + std::to_string(i + 1));
    Visit v(dir, kT0.AddSeconds(s.at));
    ASSERT_TRUE(v.started);
    ASSERT_NE(game::AwayController::Instance, nullptr);
    EXPECT_EQ(v.Balance(), balance) << "nothing is paid before the panel is answered";
    const long long shown = carried + (s.paidSeconds > 0 ? v.CoinsFor(s.paidSeconds) : 0);
    EXPECT_EQ(v.PanelShown(), shown > 0);
    EXPECT_EQ(v.away().pending, shown);
    EXPECT_EQ(v.store().GetInt(game::keys::AwayCoins.name, 0), shown) << "granted: on disk at once";
    if (shown > 0) {
      GameObject* collect = v.Find("Collect");
      ASSERT_NE(collect, nullptr);
      EXPECT_TRUE(v.TopmostIs(Visit::Center(collect), collect)) << "nothing covers the panel";
      EXPECT_GT(v.DrawnPixels(v.away().amountText.Get()), 40) << "the amount is drawn";
    }
    switch (s.answer) {
      case Answer::Nothing:
        break;
      case Answer::Collect:
        ASSERT_TRUE(v.TapOn("Collect"));
        break;
      case Answer::Double:
        ASSERT_TRUE(v.TapOn("Double"));
        v.AnswerAd(true);
        break;
      case Answer::DoubleClosedEarly:
        ASSERT_TRUE(v.TapOn("Double"));
        v.AnswerAd(false);
        EXPECT_TRUE(v.PanelShown()) << "an advertisement closed early pays nothing and keeps the offer";
        ASSERT_TRUE(v.TapOn("Collect"));
        break;
      case Answer::Kill:
        CopySaveAsKilled(dir, afterKill.path());
        dir = afterKill.path();
        carried = shown;
        continue;
    }
    v.Run(0.5);
    const long long paid = s.answer == Answer::Double ? 2 * shown : s.answer == Answer::Nothing ? 0 : shown;
    EXPECT_EQ(v.Balance(), balance + paid);
    EXPECT_FALSE(v.PanelShown() && paid > 0) << "the panel closes once paid";
    EXPECT_EQ(v.store().GetInt(game::keys::AwayCoins.name, 0), paid > 0 ? 0 : shown);
    balance += static_cast<int>(paid);
    carried = paid > 0 ? 0 : shown;
    // The last-seen time never moves back with the clock.
    const auto stored = DateTime::ParseIso(v.store().GetString(game::keys::AwayLastSeen.name, ""));
    ASSERT_TRUE(stored);
    EXPECT_GE(*stored, kT0.AddSeconds(std::max(s.at, c.lastSeen)));
  }
}

constexpr double kMin = 60, kHour = 3600, kDay = 86400;

INSTANTIATE_TEST_SUITE_P(
    Away, AwayFlowTest,
    testing::Values(
        AwayCase{"FourMinutes", -4 * kMin, {{0, Answer::Nothing, 0}}},
        AwayCase{"OneHourCollected", -kHour, {{0, Answer::Collect, kHour}, {kMin, Answer::Nothing, 0}}},
        AwayCase{"EightHours", -8 * kHour, {{0, Answer::Collect, 8 * kHour}}},
        AwayCase{"ThreeDaysPayEightHours", -3 * kDay, {{0, Answer::Collect, 8 * kHour}}},
        // Set back: nothing at once; then the half hour really closed counts (each start plays a second).
        AwayCase{"ClockMovedBack",
                 8 * kHour,
                 {{0, Answer::Nothing, 0}, {30 * kMin, Answer::Collect, 30 * kMin - 1}}},
        AwayCase{"ForwardThenBackThenForwardAgain",
                 0,
                 {{8 * kHour, Answer::Collect, 8 * kHour},
                  {2 * kMin, Answer::Nothing, 0},
                  {8 * kHour + 3 * kMin, Answer::Nothing, 0},
                  // Real time past the trip pays; each start plays a second of it.
                  {9 * kHour, Answer::Collect, 57 * kMin - 1}}},
        AwayCase{"KilledUnderThePanel",
                 -kHour,
                 {{0, Answer::Kill, kHour}, {2 * kMin, Answer::Collect, 0}, {4 * kMin, Answer::Nothing, 0}}},
        AwayCase{"DoubledByAnAdvertisementWatchedToItsEnd", -kHour, {{0, Answer::Double, kHour}}},
        AwayCase{"AdvertisementClosedEarly", -kHour, {{0, Answer::DoubleClosedEarly, kHour}}}),
    [](const testing::TestParamInfo<AwayCase>& info) { return std::string(info.param.name); });

// A browser tab hidden (the app sent to the background) and shown again an hour later: that hour
// counts as time away, paid on the return; the time before the tab was hidden does not.
TEST(AwayBackgroundTest, AnHourInTheBackgroundPaysOnTheReturn) {
  testsupport::TempDir dir;
  WriteSave(dir.path(), kT0.ToIso());
  FakeClock clock;  // outlives the game, which reads it to the end
  Visit v(dir.path(), kT0);
  ASSERT_TRUE(v.started);
  EXPECT_FALSE(v.PanelShown());
  v.Run(30);
  clock.Set(v.engine().clock().Now());
  v.engine().SetClock(&clock);
  v.engine().applicationPause.Invoke(true);
  clock.Advance(3600);
  v.Run(20);  // frames a browser would not run, but a phone might: they do not move the time on
  v.engine().applicationPause.Invoke(false);
  v.Run(0.5);
  ASSERT_TRUE(v.PanelShown());
  EXPECT_EQ(v.away().pending, v.CoinsFor(3600));
  ASSERT_TRUE(v.TapOn("Collect"));
  v.Run(0.5);
  EXPECT_EQ(v.Balance(), kStartBalance + v.CoinsFor(3600));
}

// The headless game as a black box: a session, the clock forward 8 hours, a short session.
TEST(AwayHeadlessTest, TheSummaryCountsTheCoinsPaidForTimeAwayAndTheBalanceHoldsThem) {
  testsupport::TempDir dir;
  auto run = [&](DateTime at, const char* seconds) {
    auto r = testsupport::RunProcess(OREFALL_EXE, {"--headless", "--autoplay", "--seconds", seconds, "--seed",
                                                   "2", "--data", dir.path(), "--start-time", at.ToIso()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return nlohmann::json::parse(testsupport::LastLine(r.out));
  };
  const auto played = run(kT0, "600");
  EXPECT_EQ(played["away_coins"], 0) << "a first start";
  const auto back = run(kT0.AddSeconds(600 + 8 * 3600), "60");
  EXPECT_GT(back["away_coins"], 0) << "autoplay answers the panel";
  EXPECT_GE(back["balance"].get<long long>(), back["away_coins"].get<long long>());
  const auto moved = run(kT0.AddSeconds(600 + 60), "60");
  EXPECT_EQ(moved["away_coins"], 0) << "the clock moved back 8 hours";
}

}  // namespace
