#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "app/GameApp.h"
#include "app/SceneIndex.h"
#include "balance/BalanceController.h"
#include "base/MoneyText.h"
#include "base/ShopPrice.h"
#include "base/StoredKeys.h"
#include "board/GameController.h"
#include "board/Slot.h"
#include "economy/ResourceStorage.h"
#include "economy/SpawnerOres.h"
#include "feedback/WorldText.h"
#include "hub/GameManager.h"
#include "picks/SpawnerPickMain.h"
#include "platform/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/i18n/Localization.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Assets.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneCheck.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "publisher/AdsConfig.h"
#include "publisher/AdsManager.h"
#include "publisher/AnalyticsManager.h"
#include "publisher/KVManager.h"
#include "publisher/PublisherBuilder.h"
#include "rewards/RouletteLevel.h"
#include "rounds/RoundBonus.h"
#include "scenes/MainScene.h"
#include "sell/CollectCoin.h"
#include "settings/SettingManager.h"
#include "settings/SettingsBuilder.h"
#include "shop/ShopController.h"
#include "support/MainSceneFlow.h"
#include "support/Process.h"
#include "support/TextFit.h"

using namespace platform;

using testsupport::MainSceneFlow;

namespace {

int LevelTarget(int level) {
  return game::ShopPrice::GetLvlProgress(level, 0);
}
int LevelPrize(int level) {
  return game::ShopPrice::GetLvlPrize(level, 0);
}

}  // namespace

TEST(MainSceneFlowTest, CompletingALevelOpensTheRouletteThatStopsTheWorldAndPaysOnePrize) {
  enum class Answer {
    NoThanks,
    ClaimWithTicket,
    ClaimThroughAd,
    NoThanksThenClaim,
    NoThanksThenClaimWithTicket
  };
  struct Case {
    const char* name;
    int level;
    Answer answer;
    /// The offer that follows the roulette (null: none).
    const char* followUp;
  };
  const Case cases[] = {
      {"declined", 1, Answer::NoThanks, nullptr},
      {"claimed with a ticket", 1, Answer::ClaimWithTicket, nullptr},
      {"claimed by watching the advertisement", 1, Answer::ClaimThroughAd, nullptr},
      {"declined, then claim pressed before it closes", 1, Answer::NoThanksThenClaim, nullptr},
      {"declined, then claim pressed with a ticket", 1, Answer::NoThanksThenClaimWithTicket, nullptr},
      {"level 3 done: the double-sale offer follows", 3, Answer::NoThanks, "Offer Sell X2"},
      {"level 4 done: the auto-tap offer follows", 4, Answer::NoThanks, "Offer Auto Tap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool ticket =
        c.answer == Answer::ClaimWithTicket || c.answer == Answer::NoThanksThenClaimWithTicket;
    MainSceneFlow f({{"Tutorial", 1},
                     {"Slot_6", 5},
                     {"Level", c.level},
                     {"LevelProgress", LevelTarget(c.level) - 1},
                     {"BalanceTickets", ticket ? 1 : 0}});
    ASSERT_TRUE(f.started);
    ASSERT_NE(f.Roulette(), nullptr) << "the roulette is there from the scene's start";
    EXPECT_FALSE(f.RouletteShown());
    ASSERT_TRUE(f.CollectOre(10));
    const int before = f.Balance();
    // Coins of the sale land before and after the roulette; the collector adds each to the world's
    // progress too, so what the balance gained beyond that is the prize.
    auto collected = [] {
      return game::CollectCoin::Instance ? game::CollectCoin::Instance->progressWorld : 0;
    };
    const int collectedBefore = collected();
    f.PourAll();
    ASSERT_TRUE(f.RunUntil([&] { return f.RouletteShown(); }, 15)) << "the sale completes the level";
    f.Run(0.5);
    EXPECT_EQ(f.TimeScale(), 0.f);
    f.Run(0.8);
    switch (c.answer) {
      case Answer::NoThanks:
        EXPECT_TRUE(f.TapOn("No Thanks"));
        break;
      case Answer::ClaimWithTicket:
        EXPECT_TRUE(f.TapOn("Claim"));
        break;
      case Answer::ClaimThroughAd:
        EXPECT_TRUE(f.TapOn("Claim"));
        f.Run(0.2);
        EXPECT_NE(f.Find("Advertisement"), nullptr);
        f.DismissAd();
        EXPECT_EQ(f.Find("Advertisement"), nullptr);
        break;
      case Answer::NoThanksThenClaim:
      case Answer::NoThanksThenClaimWithTicket:
        EXPECT_TRUE(f.TapOn("No Thanks"));
        f.Run(0.2);
        EXPECT_TRUE(f.TapOn("Claim"));
        break;
    }
    ASSERT_TRUE(f.RunUntil([&] { return !f.RouletteShown(); }, 5));
    f.Run(2.5);
    const int prize = f.Balance() - before - (collected() - collectedBefore);
    const int plain = LevelPrize(c.level) / 10 * 10;
    if (c.answer == Answer::ClaimWithTicket || c.answer == Answer::ClaimThroughAd) {
      EXPECT_GE(prize, plain) << "the multiplied prize";
      EXPECT_LE(prize, 3 * LevelPrize(c.level));
      EXPECT_EQ(game::BalanceController::Instance->GetBalanceTickets(), 0);
      EXPECT_EQ(game::KVManager::instance->analyticsManager->CustomEvent(2), 1) << "a paid claim is counted";
    } else {
      EXPECT_GE(prize, plain) << "the plain prize";
      EXPECT_LT(prize, plain + LevelPrize(c.level) / 2) << "one prize only";
      EXPECT_EQ(game::BalanceController::Instance->GetBalanceTickets(), ticket ? 1 : 0) << "no ticket spent";
    }
    EXPECT_EQ(f.TimeScale(), 1.f);
    EXPECT_EQ(game::CollectCoin::Instance->GetLevel(), c.level + 1);
    if (c.followUp) {
      EXPECT_NE(f.Find(c.followUp), nullptr) << c.followUp << " is shown";
    }
  }
}

/// An integer of the save as a second program reads it from the file: what a kill would leave.
int OnDisk(const std::string& dir, const char* key) {
  sqlite3* db = nullptr;
  sqlite3_open_v2((std::filesystem::path(dir) / "save.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
  const int value = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return value;
}

// The coins flying to the balance are the picture of a prize already saved: a kill while they
// fly loses none of it.
TEST(MainSceneFlowTest, ARoulettePrizeIsOnDiskWholeWhileItsCoinsStillFly) {
  MainSceneFlow f({{"Tutorial", 1}, {"Slot_6", 5}, {"Level", 1}, {"LevelProgress", LevelTarget(1) - 1}});
  ASSERT_TRUE(f.started);
  ASSERT_TRUE(f.CompleteLevelBySale());
  f.Run(1.3);
  const int before = OnDisk(f.dir(), "Balance");
  const int collectedBefore = game::CollectCoin::Instance->progressWorld;
  ASSERT_TRUE(f.TapOn("No Thanks"));
  f.Run(2.0 / 60);
  const int plain = LevelPrize(1) / 10 * 10;
  EXPECT_EQ(OnDisk(f.dir(), "Balance"), before + plain) << "the whole prize, at once";
  ParticleSystem* coins = f.Roulette()->psMoney.Get();
  ASSERT_NE(coins, nullptr);
  EXPECT_GT(coins->particleCount(), 0) << "the coins still fly";
  ASSERT_TRUE(f.RunUntil([&] { return !f.RouletteShown() && coins->particleCount() == 0; }, 5));
  f.Run(1.0);
  game::BalanceController* balance = game::BalanceController::Instance;
  EXPECT_EQ(balance->balanceText.Get()->text(), game::MoneyToK(balance->GetBalance()))
      << "the label has counted up to the balance";
  // The sale's last coins land once the world runs again; the collector counts them.
  const int sold = game::CollectCoin::Instance->progressWorld - collectedBefore;
  EXPECT_EQ(balance->GetBalance() - before - sold, plain)
      << "the prize once: the coins' arrival pays nothing more";
}

TEST(MainSceneFlowTest, CompletingTheWorldPutsContinueOnTopInEitherViewAndItReloadsIntoTheSecondWorld) {
  struct Case {
    const char* name;
    /// Back to the mine while the last money is still falling.
    bool backToMine;
  };
  for (const Case& c : {Case{"in the sell view", false}, Case{"after going back to the mine", true}}) {
    SCOPED_TRACE(c.name);
    MainSceneFlow f({{"Tutorial", 1},
                     {"Slot_6", 4},
                     {"Slot_2", 3},
                     {"LvlItem", 2},
                     {"World_0", game::CollectCoin::GetProgressWorldValue(0) - 1}});
    ASSERT_TRUE(f.started);
    ASSERT_TRUE(f.CollectOre(10));
    f.PourAll();
    if (c.backToMine) {
      EXPECT_TRUE(f.TapOn("Back To Mine"));
    }
    ASSERT_TRUE(f.RunUntil([&] { return f.Find("WorldCompletedPanel") != nullptr; }, 15));
    f.Run(0.5);
    EXPECT_EQ(f.hub()->isMoveDown, !c.backToMine);
    f.Shot(c.backToMine ? "world_completed_mine.png" : "world_completed_sell.png");
    EXPECT_EQ(f.TimeScale(), 0.f);
    EXPECT_EQ(f.Find("Bonus Line"), nullptr) << "the first world makes ore pay no more";
    GameObject* next = f.Find("Continue");
    ASSERT_NE(next, nullptr);
    const Vector2 mid = f.Center(next);
    // Every part of the button is on top, and nothing else of the game takes a press.
    for (Vector2 d : {Vector2{0, 0}, Vector2{-80, 0}, Vector2{80, 0}, Vector2{0, -20}, Vector2{0, 20}})
      EXPECT_TRUE(f.TopmostIs(mid + d, next)) << d.x << "," << d.y;
    for (const char* other : {"Buy Pick", "Sell", "Back To Mine", "Settings", "Upgrade Pick"})
      if (GameObject* g = f.Find(other)) {
        EXPECT_FALSE(f.TopmostIs(f.Center(g), g)) << other << " is covered";
      }
    const int balance = f.Balance();
    f.Tap(mid);
    ASSERT_TRUE(f.RunUntil(
        [&] {
          return game::CollectCoin::Instance && f.Find("WorldCompletedPanel") == nullptr &&
                 game::CollectCoin::Instance->GetWorldId() == 1;
        },
        2));
    f.Run(0.5);
    EXPECT_EQ(game::CollectCoin::Instance->GetLevel(), 1);
    EXPECT_EQ(f.TimeScale(), 1.f) << "the new world runs";
    EXPECT_GE(f.Balance(), balance) << "the coins stay";
    KeyValueStore* store = f.engine().store();
    EXPECT_EQ(store->GetInt("Slot_2", -1), -1) << "the board does not carry over";
    EXPECT_EQ(store->GetInt("Slot_6", -1), 5) << "the new world starts with the first pick in the pipe";
    EXPECT_EQ(store->GetInt("LvlItem", 0), 0);
    EXPECT_EQ(store->GetInt("World_0", 0), 0);
    EXPECT_TRUE(f.engine().scenes.lastSceneCheck().empty());
  }
}

// Money still falling as the player goes into the mini game fills the level or the world there:
// its roulette or world panel would stop time over the mini game, which then never starts. The
// completion waits for the main scene and shows on the way back.
TEST(MainSceneFlowTest, ALevelOrWorldFilledDuringTheMiniGameCompletesOnTheWayBack) {
  struct Case {
    const char* name;
    bool world;
  };
  for (const Case c : {Case{"a level", false}, Case{"the world", true}}) {
    SCOPED_TRACE(c.name);
    std::map<std::string, int> save = {{"Tutorial", 1}, {"Slot_6", 5}, {"Level", 3}, {"RemoveAds", 1}};
    if (c.world) {
      save["World_0"] = game::CollectCoin::GetProgressWorldValue(0) - 1;
    } else {
      save["LevelProgress"] = LevelTarget(3) - 1;
    }
    MainSceneFlow f(save);
    ASSERT_TRUE(f.started);
    ASSERT_TRUE(f.CollectOre(10));
    if (!f.hub()->isMoveDown) f.TapOn("Sell");
    f.Run(0.2);
    // A few ores poured, then straight back up and into the mini game.
    f.Press(MainSceneFlow::kPourPoint);
    f.Run(0.3);
    f.Release(MainSceneFlow::kPourPoint);
    ASSERT_TRUE(f.TapOn("Back To Mine"));
    ASSERT_TRUE(f.TapOn("Mini Game"));
    f.Run(0.2);
    ASSERT_TRUE(f.TapOn("Play Mini Game"));
    ASSERT_FALSE(f.RouletteShown()) << "the money must still be falling when the mini game opens";
    ASSERT_GT(game::SpawnerOres::Instance->GetMoneySell(), 0);
    ASSERT_TRUE(f.RunUntil([&] { return f.scene()->buildIndex() == game::kMiniGameSceneIndex; }, 5));
    game::CollectCoin* collector = game::CollectCoin::Instance;
    ASSERT_TRUE(f.RunUntil([&] { return game::SpawnerOres::Instance->GetMoneySell() <= 0; }, 20));
    EXPECT_FALSE(f.RouletteShown());
    EXPECT_EQ(f.Find("WorldCompletedPanel"), nullptr);
    EXPECT_EQ(f.TimeScale(), 1.f) << "nothing stops the mini game's time";
    EXPECT_EQ(collector->GetLevel(), 3) << "held until the way back";
    ASSERT_TRUE(f.TapOn("Start Mini Game"));
    ASSERT_TRUE(f.RunUntil([&] { return f.Find("Collect Mini Game") != nullptr; }, 90))
        << "the mini game runs to its end";
    ASSERT_TRUE(f.TapOn("Collect Mini Game"));
    f.Run(0.5);
    if (c.world) {
      EXPECT_TRUE(f.RunUntil([&] { return f.Find("WorldCompletedPanel") != nullptr; }, 5));
    } else {
      EXPECT_TRUE(f.RunUntil([&] { return f.RouletteShown(); }, 5));
      EXPECT_EQ(game::CollectCoin::Instance->GetLevel(), 4);
    }
    EXPECT_EQ(f.TimeScale(), 0.f);
  }
}

TEST(MainSceneFlowTest, TheSellView) {
  // A save at level 4: the wheel and remove-ads icons are both shown in the mine view.
  MainSceneFlow f({{"Tutorial", 1}, {"Slot_6", 5}, {"Level", 4}});
  ASSERT_TRUE(f.started);
  EXPECT_NE(f.Find("Remove Ads"), nullptr);
  ASSERT_TRUE(f.CollectOre(10));
  EXPECT_TRUE(f.TapOn("Sell"));
  f.Run(1);
  ASSERT_TRUE(f.hub()->isMoveDown);
  EXPECT_EQ(f.Find("Remove Ads"), nullptr) << "remove-ads is not offered in the sell view";
  EXPECT_NE(f.Find("Sell Hint"), nullptr) << "the first visit shows how to pour";
  f.Shot("sell_view_first_visit.png");

  // Holding the Mine button (and sliding off it) pours nothing.
  const int stored = f.Stored();
  GameObject* mine = f.Find("Back To Mine");
  ASSERT_NE(mine, nullptr);
  f.Press(f.Center(mine));
  f.Run(1);
  f.MoveTo(f.Center(mine) + Vector2{0, -300});
  f.Run(0.5);
  f.Release(f.Center(mine) + Vector2{0, -300});
  EXPECT_EQ(f.Stored(), stored);
  EXPECT_TRUE(f.hub()->isMoveDown);

  // The wheel icon leaves the level prize readable.
  GameObject* wheel = f.Find("Fortune Wheel Icon");
  GameObject* prize = f.Find("PrizeText");
  ASSERT_TRUE(wheel && prize);
  auto* wheelRect = wheel->GetComponent<RectTransform>();
  const Vector2 prizeAt = f.Center(prize);
  for (Vector2 d : {Vector2{0, 0}, Vector2{-60, 0}, Vector2{60, 0}})
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(*wheelRect, prizeAt + d)) << d.x;

  // Nor does the mini game's corner button cover the level or the world it names.
  for (const char* label : {"Level", "WorldTitle"}) {
    SCOPED_TRACE(label);
    GameObject* shown = f.Find(label);
    ASSERT_NE(shown, nullptr);
    GameObject* mini = f.Find("Mini Game");
    if (mini) {
      EXPECT_FALSE(
          RectTransform::RectangleContainsScreenPoint(*mini->GetComponent<RectTransform>(), f.Center(shown)));
    }
  }

  // A press in the sell area pours; the hint goes once the ore flows, and the view returns.
  f.PourAll();
  EXPECT_EQ(f.Stored(), 0);
  EXPECT_EQ(f.Find("Sell Hint"), nullptr);
  EXPECT_TRUE(f.RunUntil([&] { return !f.hub()->isMoveDown; }, 12)) << "back to the mine after the sale";
  EXPECT_NE(f.Find("Remove Ads"), nullptr);
  EXPECT_NE(f.Find("Mini Game"), nullptr) << "the mini game's button is back in the mine view";

  // Later sales return too, and the hint is not shown again.
  for (int sale = 0; sale < 3; ++sale) {
    SCOPED_TRACE(sale);
    ASSERT_TRUE(f.CollectOre(6 + 4 * sale));
    EXPECT_TRUE(f.TapOn("Sell"));
    f.Run(0.5);
    EXPECT_EQ(f.Find("Sell Hint"), nullptr);
    f.PourAll();
    EXPECT_TRUE(f.RunUntil([&] { return !f.hub()->isMoveDown; }, 12));
    EXPECT_EQ(f.Stored(), 0);
  }
}

// The coins of a sale are on disk at the end of every frame: what a physics step's handlers write
// goes in one commit at the end of the step, and nothing waits in memory for a later frame.
TEST(MainSceneFlowTest, ASalesBalanceIsOnDiskAtTheEndOfEveryFrame) {
  MainSceneFlow f({{"Tutorial", 1}, {"Slot_6", 5}, {"Level", 4}});
  ASSERT_TRUE(f.started);
  auto* store = dynamic_cast<SqliteStore*>(f.engine().store());
  ASSERT_NE(store, nullptr);
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open_v2((std::filesystem::path(f.dir()) / "save.db").c_str(), &reader,
                            SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  auto onDisk = [&] {
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(reader, "SELECT value FROM kv WHERE key = 'Balance'", -1, &q, nullptr);
    const int value = q && sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : -1;
    sqlite3_finalize(q);
    return value;
  };
  const int before = game::BalanceController::Instance->balance;
  ASSERT_TRUE(f.CollectOre(10));
  ASSERT_TRUE(f.TapOn("Sell"));
  f.Run(0.5);
  f.Press(MainSceneFlow::kPourPoint);
  int changes = 0, last = before;
  for (int i = 0; i < 900 && (f.Stored() > 0 || game::SpawnerOres::Instance->countSellMoney > 0); ++i) {
    f.Run(1.0 / 60);
    const int shown = game::BalanceController::Instance->balance;
    ASSERT_EQ(store->PendingCount(), 0u) << "frame " << i;
    // A save that never changed its balance holds no row for it yet.
    if (shown != before) {
      ASSERT_EQ(onDisk(), shown) << "frame " << i;
    }
    changes += shown != last ? 1 : 0;
    last = shown;
  }
  f.Release(MainSceneFlow::kPourPoint);
  sqlite3_close(reader);
  EXPECT_GT(last, before) << "the sale paid";
  EXPECT_GE(changes, 5) << "coins landed over several frames";
}

TEST(MainSceneFlowTest, AQuickDragTakesThePickUnderThePress) {
  for (int steps : {1, 2, 3, 8}) {
    SCOPED_TRACE(steps);
    MainSceneFlow f({{"Tutorial", 1}, {"Slot_0", 2}, {"Slot_1", 4}, {"Slot_6", -1}});
    ASSERT_TRUE(f.started);
    game::Slot* from = f.Cell(0);
    game::Slot* to = f.Cell(6);
    ASSERT_TRUE(from && to);
    const Vector2 a = from->GetComponent<RectTransform>()->ScreenCenter();
    const Vector2 b = to->GetComponent<RectTransform>()->ScreenCenter();
    f.Press(a);
    for (int i = 1; i <= steps; ++i) f.MoveTo(a + (b - a) * (static_cast<float>(i) / steps));
    f.Release(b);
    f.Run(0.2);
    EXPECT_EQ(to->HeldId(), 2) << "the pressed cell's pick, not its neighbour's";
    EXPECT_EQ(from->HeldId(), -1);
    EXPECT_EQ(f.Cell(1)->HeldId(), 4);
  }
}

TEST(MainSceneFlowTest, TheBoostsAreOfferedOnTheirTimersFromTheFirstStart) {
  MainSceneFlow f({});
  ASSERT_TRUE(f.started);
  // The money pack comes at 180 s (and shrinks away a while later), the other two at 210 s.
  struct Offer {
    const char* name;
    double at;
  };
  double now = 0;
  for (Offer o : {Offer{"Money Pack", 182}, Offer{"Auto Tap", 212}, Offer{"Sell X2", 212}}) {
    SCOPED_TRACE(o.name);
    if (o.at > now) f.Run(o.at - now);
    now = std::max(now, o.at);
    GameObject* g = f.Find(o.name);
    ASSERT_NE(g, nullptr) << "shown";
    const Vector2 at = f.Center(g);
    EXPECT_TRUE(at.x > 0 && at.x < 540 && at.y > 0 && at.y < 960) << "on screen";
    EXPECT_TRUE(f.TopmostIs(at, g)) << "not covered";
  }
}

TEST(MainSceneFlowTest, PrivacyOpensTheGamesOwnPageInTheLanguageShown) {
  struct Case {
    const char* language;
    /// Under the assets.
    const char* page;
    /// What the page says in that language: its language and a few of its words.
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"en", "privacy/index.html", {"lang=\"en\"", "stays on this device", "sends nothing"}},
      {"de", "privacy/de/index.html", {"lang=\"de\"", "bleibt auf diesem Gerät", "sendet nichts"}},
      {"pt_BR", "privacy/pt_BR/index.html", {"lang=\"pt-BR\"", "fica neste aparelho", "não envia nada"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    MainSceneFlow f({{"Tutorial", 1}});
    ASSERT_TRUE(f.started);
    Localization& languages = Localization::Get();
    ASSERT_EQ(languages.language(), "en");
    EXPECT_TRUE(f.TapOn("Settings"));
    f.Run(0.3);
    // The flag on the panel, tapped until the language shows: the page follows at once.
    GameObject* flagButton = f.Find("Language");
    ASSERT_NE(flagButton, nullptr);
    for (size_t taps = 0; languages.language() != c.language && taps < languages.Languages().size(); ++taps) {
      ASSERT_TRUE(f.TopmostIs(f.Center(flagButton), flagButton));
      f.Tap(f.Center(flagButton));
      f.Run(0.1);
    }
    ASSERT_EQ(languages.language(), c.language);

    LogCapture log;
    EXPECT_TRUE(f.TapOn("Privacy"));
    f.Run(0.3);
    const std::filesystem::path page = Assets::Dir() / c.page;
    ASSERT_TRUE(std::filesystem::is_regular_file(page)) << page;
    const std::string url = game::PrivacyPageUrl();
    // The game's own page, shipped in its files.
    EXPECT_EQ(url.rfind("file://", 0), 0u) << url;
    EXPECT_TRUE(url.ends_with("/assets/" + std::string(c.page))) << url;
    EXPECT_EQ(log.Count(url), 1) << "headless, the browser is only named in the log";
    EXPECT_EQ(log.Count("Browser:"), 1) << "one page, opened once";
    EXPECT_EQ(log.Count("no privacy page"), 0) << "no fallback";
    // The settings' own fallback link is the same one address.
    ASSERT_NE(game::SettingManager::Instance, nullptr);
    ASSERT_TRUE(game::SettingManager::Instance->privacyUrl);
    EXPECT_EQ(game::SettingManager::Instance->privacyUrl(), url);

    // What it keeps and where, under the names the files and events really have.
    std::ifstream in(page);
    // Spaces and line breaks as a browser reads them: one space.
    const std::string text = std::regex_replace(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
        std::regex("\\s+"), " ");
    for (const char* name :
         {"save.db", "analytics.jsonl", "level_start", "level_end", "ad_impression", "--data"})
      EXPECT_NE(text.find(name), std::string::npos) << name;
    for (const std::string& said : c.said) EXPECT_NE(text.find(said), std::string::npos) << said;
    ASSERT_TRUE(languages.SetLanguage("en"));
  }
}

/// What a label's layout draws, without the spaces and breaks the box chose.
std::string DrawnWords(Text* t) {
  std::string out;
  for (const TextSegment& seg : t->CurrentLayout().segments)
    for (char c : seg.text)
      if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

/// A text as a layout draws it: markup dropped, no spaces or breaks.
std::string Words(const std::string& text) {
  std::string out = std::regex_replace(text, std::regex("</?color[^>]*>"), "");
  out.erase(std::remove_if(out.begin(), out.end(),
                           [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
            out.end());
  return out;
}

TEST(MainSceneFlowTest, TheSettingsFlagSwitchesTheLanguageAndEveryTextOnScreenRelabelsAtOnce) {
  MainSceneFlow f({{"Tutorial", 1}, {"Balance", 250000}});
  ASSERT_TRUE(f.started);
  Localization& languages = Localization::Get();
  ASSERT_EQ(languages.language(), "en");
  const std::vector<std::string> codes = languages.Languages();
  ASSERT_EQ(codes.size(), 8u) << "every shipped catalogue loads";
  ASSERT_TRUE(f.TapOn("Settings"));
  f.Run(0.5);
  GameObject* flagButton = f.Find("Language");
  ASSERT_TRUE(flagButton && flagButton->activeInHierarchy()) << "more than one language: the switch shows";
  Image* flag = flagButton->GetComponent<Image>();
  EXPECT_EQ(flag->sprite, Assets::Get().atlas().Find("flag_en"));

  // Every label on screen that shows words, as it is laid out to be drawn.
  auto onScreen = [&] {
    std::map<std::string, Text*> labels;
    for (GameObject* root : f.scene()->GetRootGameObjects())
      for (Text* t : root->GetComponentsInChildren<Text>())
        if (t->message()) labels[testsupport::ObjectPath(t->gameObject())] = t;
    return labels;
  };
  auto drawn = [&] {
    std::map<std::string, std::string> out;
    for (const auto& [path, t] : onScreen()) out[path] = DrawnWords(t);
    return out;
  };
  const std::map<std::string, std::string> english = drawn();
  for (const char* under : {"Settings Panel/Title/Label", "Shop/Capacity/Title/Label",
                            "Upgrade Pick/Title/Label", "Shop/Buy Pick/Price/Label"})
    EXPECT_TRUE(
        std::any_of(english.begin(), english.end(), [&](const auto& e) { return e.first.ends_with(under); }))
        << under << " is on screen";
  game::WorldText* saleSign = f.Find("SalePoint")->GetComponentInChildren<game::WorldText>();
  ASSERT_NE(saleSign, nullptr);

  // One tap a language, round to English again.
  for (size_t i = 1; i <= codes.size(); ++i) {
    const std::string& code = codes[i % codes.size()];
    SCOPED_TRACE(code);
    ASSERT_TRUE(f.TopmostIs(f.Center(flagButton), flagButton));
    f.Tap(f.Center(flagButton));
    EXPECT_EQ(languages.language(), code);
    EXPECT_EQ(game::ReadText(game::keys::Language), code) << "saved at once";
    EXPECT_EQ(flag->sprite, Assets::Get().atlas().Find("flag_" + code));
    const PoCatalog* catalog = languages.CatalogFor(code);
    const std::map<std::string, Text*> labels = onScreen();
    const std::map<std::string, std::string> now = drawn();
    EXPECT_EQ(now.size(), english.size()) << "the same labels on screen";
    int relabelled = 0;
    for (const auto& [path, t] : labels) {
      EXPECT_EQ(now.at(path), Words(t->message()->ResolveIn(catalog))) << path << " draws the new language";
      if (english.count(path) && english.at(path) != now.at(path)) ++relabelled;
    }
    // German keeps Sound, Zone and Vibration; no language keeps more than half of them.
    if (code != "en") {
      EXPECT_GT(relabelled * 2, static_cast<int>(english.size())) << "the panel's and the mine's";
    }
    ASSERT_NE(saleSign->message(), nullptr);
    EXPECT_EQ(saleSign->text(), saleSign->message()->ResolveIn(catalog)) << "the sell area's sign too";
  }
  EXPECT_EQ(drawn(), english) << "back in English, every label draws as it did";
}

TEST(MainSceneFlowTest, TheFirstLevelStartOfASceneReachesTheEventsFile) {
  MainSceneFlow f({{"Tutorial", 1}, {"Level", 6}});
  ASSERT_TRUE(f.started);
  f.Run(0.5);
  std::ifstream in(std::filesystem::path(f.dir()) / "analytics.jsonl");
  std::string first;
  ASSERT_TRUE(std::getline(in, first)) << "no events written";
  auto j = nlohmann::json::parse(first);
  EXPECT_EQ(j["event"], "level_start");
  EXPECT_EQ(j["params"]["level"], 6);
}

TEST(MainSceneFlowTest, TheNewPipeOfferClosesWhenAFullStorageTakesTheViewDown) {
  MainSceneFlow f({{"Tutorial", 1}, {"Slot_6", 5}, {"Balance", 100000}});
  ASSERT_TRUE(f.started);
  auto* pipes = f.scene()->FindObjectOfType<game::SpawnerPickMain>();
  ASSERT_TRUE(pipes && !pipes->listBtnBuySlot.empty());
  // Fill the storage, then open the offer while the full warning plays.
  for (int i = 0; i < 600 && f.Stored() < game::ResourceStorage::Instance->maxCapacity; ++i) {
    f.Tap(MainSceneFlow::kMinePoint);
    f.Run(0.05);
  }
  ASSERT_FALSE(f.hub()->isMoveDown);
  f.Tap(f.Center(pipes->listBtnBuySlot.front().btnBuy->gameObject()));
  f.Run(0.1);
  ASSERT_NE(f.Find("BuySlotPanel"), nullptr);
  ASSERT_TRUE(f.RunUntil([&] { return f.hub()->isMoveDown; }, 10));
  f.Run(0.2);
  EXPECT_EQ(f.Find("BuySlotPanel"), nullptr);
  EXPECT_EQ(f.Find("BuySlotShade"), nullptr);
}

TEST(MainSceneFlowTest, TheFirstDynamiteBlastShowsTheHintUntilATapCollectsOre) {
  MainSceneFlow f(
      {{"Tutorial", 1}, {"Slot_6", game::GameController::kDynamiteId}, {"Slot_0", 5}, {"Capacity", 20}});
  ASSERT_TRUE(f.started);
  ASSERT_TRUE(f.RunUntil([&] { return f.Find("Dynamite Hint") != nullptr; }, 40))
      << "no hint after the blast";
  EXPECT_EQ(f.engine().store()->GetInt("TutorialDynamite", 0), 1);
  // A pick goes into the emptied pipe and digs; the first tap that collects its ore ends the hint.
  f.Press(f.Center(f.Cell(0)->gameObject()));
  for (int i = 1; i <= 6; ++i)
    f.MoveTo(f.Center(f.Cell(0)->gameObject()) +
             (f.Center(f.Cell(6)->gameObject()) - f.Center(f.Cell(0)->gameObject())) * (i / 6.f));
  f.Release(f.Center(f.Cell(6)->gameObject()));
  ASSERT_EQ(f.Cell(6)->HeldId(), 5);
  f.Run(3);
  ASSERT_NE(f.Find("Dynamite Hint"), nullptr);
  const int before = f.Stored();
  for (int i = 0; i < 100 && f.Stored() == before; ++i) {
    f.Tap(MainSceneFlow::kMinePoint);
    f.Run(0.05);
  }
  EXPECT_GT(f.Stored(), before);
  EXPECT_EQ(f.Find("Dynamite Hint"), nullptr);
}

TEST(MainSceneFlowTest, ThePickUpgradeFollowsTheLevelUpWithoutARestart) {
  struct Case {
    const char* name;
    int upgrades;  ///< pick-level upgrades already bought
    int level;     ///< the level the sale completes
    int required;  ///< the level the next upgrade asks for
  };
  const Case cases[] = {
      {"the level-up reaches the first requirement", 0, 4, 5},
      {"the level-up reaches the second requirement", 1, 9, 10},
      {"the level-up falls short of the requirement", 1, 4, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainSceneFlow f({{"Tutorial", 1},
                     {"Slot_6", 5},
                     {"Level", c.level},
                     {"LevelProgress", LevelTarget(c.level) - 1},
                     {"LvlUpdateItem", c.upgrades},
                     {"Balance", 100000}});
    ASSERT_TRUE(f.started);
    const std::string locked = "Lvl " + std::to_string(c.required) + " Required";
    EXPECT_NE(f.TextsOf("Upgrade Pick").find(locked), std::string::npos) << f.TextsOf("Upgrade Pick");
    ASSERT_TRUE(f.CompleteLevelBySale());
    f.Run(1.3);
    EXPECT_TRUE(f.TapOn("No Thanks"));
    ASSERT_TRUE(f.RunUntil([&] { return !f.RouletteShown(); }, 5));
    f.Run(2.5);
    ASSERT_EQ(game::CollectCoin::Instance->GetLevel(), c.level + 1);
    ASSERT_TRUE(f.RunUntil([&] { return !f.hub()->isMoveDown; }, 12)) << "back in the mine";
    f.Run(0.5);
    f.CloseOffers();
    GameObject* upgrade = f.Find("Upgrade Pick");
    ASSERT_NE(upgrade, nullptr);
    ASSERT_TRUE(f.TopmostIs(f.Center(upgrade), upgrade)) << "nothing covers the button";
    const bool unlocked = c.level + 1 >= c.required;
    const std::string shown = f.TextsOf("Upgrade Pick");
    EXPECT_EQ(shown.find(locked) == std::string::npos, unlocked) << shown;
    EXPECT_TRUE(f.TapOn("Upgrade Pick"));
    f.Run(0.3);
    EXPECT_EQ(f.engine().store()->GetInt("LvlUpdateItem", -1), c.upgrades + (unlocked ? 1 : 0))
        << "a press buys the upgrade exactly when it is open";
  }
}

namespace {

/// Plays of the give tick: the click clip at its own source's volume.
int GiveTicks(const RecordingAudioBackend& rec) {
  int n = 0;
  for (const AudioPlayRecord& p : rec.plays)
    if (p.clip == "BtnClick" && std::abs(p.volume - 0.75f) < 1e-3f) ++n;
  return n;
}

}  // namespace

TEST(MainSceneFlowTest, OreTapsTheRoulettePrizeAndTheWheelPrizePlayTheGiveTick) {
  struct Case {
    const char* name;
    std::map<std::string, int> save;
    /// Brings the game to the moment before the sounds are listened to.
    std::function<bool(MainSceneFlow&)> before;
    /// What the player does then; false when it could not be done.
    std::function<bool(MainSceneFlow&)> act;
  };
  const Case cases[] = {
      {"tapping ore in the mine",
       {{"Tutorial", 1}, {"Slot_6", 5}},
       [](MainSceneFlow& f) {
         f.Run(2);
         return true;
       },
       [](MainSceneFlow& f) { return f.CollectOre(3); }},
      {"the roulette's prize coming in",
       {{"Tutorial", 1}, {"Slot_6", 5}, {"Level", 2}, {"LevelProgress", LevelTarget(2) - 1}},
       [](MainSceneFlow& f) {
         if (!f.CompleteLevelBySale()) return false;
         f.Run(1.3);
         return true;
       },
       [](MainSceneFlow& f) {
         const int before = f.Balance();
         if (!f.TapOn("No Thanks")) return false;
         f.Run(3);
         return f.Balance() > before;
       }},
      {"the wheel's money prize coming in",
       {{"Tutorial", 1}, {"Level", 4}, {"BalanceTickets", 6}},
       [](MainSceneFlow& f) {
         if (!f.TapOn("Fortune Wheel Icon")) return false;
         f.Run(0.5);
         return f.Find("Spin") != nullptr;
       },
       [](MainSceneFlow& f) {
         // The dial may stop on a pick; spin again (on tickets) until it pays money.
         const int before = f.Balance();
         for (int spin = 0; spin < 6 && f.Balance() == before; ++spin) {
           if (!f.TapOn("Spin")) return false;
           f.Run(6);
         }
         f.Run(2);
         return f.Balance() > before;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainSceneFlow f(c.save);
    ASSERT_TRUE(f.started);
    ASSERT_TRUE(c.before(f));
    RecordingAudioBackend& rec = f.RecordSounds();
    ASSERT_TRUE(c.act(f));
    EXPECT_GE(GiveTicks(rec), 1) << "the give tick";
    EXPECT_EQ(rec.CountPlays("GiveOre"), 0) << "not the sell machine's sound";
  }
}

TEST(MainSceneFlowTest, OnlyAPaidRouletteClaimSendsItsCounter) {
  struct Case {
    const char* name;
    int tickets;
    bool declineFirst;
    int counted;
  };
  const Case cases[] = {
      {"claimed with a ticket", 1, false, 1},
      {"claimed by watching the advertisement", 0, false, 1},
      {"declined", 0, true, 0},
      {"declined, then claim pressed with a ticket", 1, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainSceneFlow f({{"Tutorial", 1},
                     {"Slot_6", 5},
                     {"Level", 1},
                     {"LevelProgress", LevelTarget(1) - 1},
                     {"BalanceTickets", c.tickets}});
    ASSERT_TRUE(f.started);
    ASSERT_TRUE(f.CompleteLevelBySale());
    f.Run(1.3);
    if (c.declineFirst) {
      EXPECT_TRUE(f.TapOn("No Thanks"));
      f.Run(0.2);
    }
    f.TapOn("Claim");
    f.Run(0.2);
    f.DismissAd();
    ASSERT_TRUE(f.RunUntil([&] { return !f.RouletteShown(); }, 5));
    f.Run(2.5);
    EXPECT_EQ(game::KVManager::instance->analyticsManager->CustomEvent(2), c.counted);
  }
}

TEST(MainSceneFlowTest, TheSceneCheckNamesAReferenceTheBuilderLeftUnset) {
  struct Case {
    const char* name;
    /// Undoes one link the builder made.
    std::function<void(Scene&)> unset;
    MissingRef expected;
  };
  const Case cases[] = {
      {"a hook",
       [](Scene& s) { s.FindObjectOfType<game::ShopController>(true)->collectCoinLevel = nullptr; },
       {"ShopController", "", "collectCoinLevel"}},
      {"an object reference",
       [](Scene& s) { s.FindObjectOfType<game::RouletteLevel>(true)->btnNoThanks = nullptr; },
       {"RouletteLevel", "", "btnNoThanks"}},
      {"the privacy page's address",
       [](Scene& s) { s.FindObjectOfType<game::AdsManager>(true)->privacyUrl = nullptr; },
       {"AdsManager", "", "privacyUrl"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainSceneFlow f({{"Tutorial", 1}});
    ASSERT_TRUE(f.started);
    ASSERT_TRUE(f.engine().scenes.lastSceneCheck().empty());
    f.engine().scenes.Register(game::kMainSceneIndex, "Main", [&](Scene& s) {
      game::BuildMainScene(s);
      c.unset(s);
    });
    LogCapture log;
    ASSERT_NE(f.engine().scenes.LoadScene(game::kMainSceneIndex), nullptr);
    const std::vector<MissingRef>& missing = f.engine().scenes.lastSceneCheck();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].component, c.expected.component);
    EXPECT_EQ(missing[0].field, c.expected.field);
    EXPECT_FALSE(missing[0].object.empty());
    const std::string line =
        missing[0].component + " on '" + missing[0].object + "' needs " + missing[0].field;
    EXPECT_EQ(log.CountLevel(spdlog::level::err), 1);
    EXPECT_EQ(log.Count(line), 1) << "the error line names component, object and field";
  }
}

TEST(MainSceneFlowTest, EverySaleEndsBackInTheMineWithNoMoneyLeftOut) {
  struct Case {
    const char* name;
    /// Ore in each sale; 0 fills the storage.
    int ore;
  };
  const Case cases[] = {
      {"small sales", 8},
      {"full storages: money flung over a wall is still paid", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Three zone rows open: four full storages need more than the top rows' soft ore.
    MainSceneFlow f({{"Tutorial", 1}, {"Slot_6", 5}, {"Slot_0", 5}, {"Level", 4}, {"ExpandZone", 3}});
    ASSERT_TRUE(f.started);
    const int ore = c.ore > 0 ? c.ore : game::ResourceStorage::Instance->maxCapacity;
    for (int sale = 0; sale < 4; ++sale) {
      SCOPED_TRACE(sale);
      f.DismissAd();
      ASSERT_TRUE(f.CollectOre(ore));
      const int before = f.Balance();
      // A sale may complete the level: the player declines the roulette and pours what the
      // roulette's stop left in the storage.
      bool back = false;
      for (int pour = 0; pour < 3 && !back; ++pour) {
        f.PourAll();
        back = f.RunUntil(
            [&] {
              if (f.RouletteShown()) f.TapOn("No Thanks");
              return (!f.hub()->isMoveDown && !f.RouletteShown()) || (f.Stored() > 0 && !f.RouletteShown());
            },
            20);
        back = back && !f.hub()->isMoveDown;
      }
      ASSERT_TRUE(back) << "back to the mine";
      f.CloseOffers();
      EXPECT_EQ(game::SpawnerOres::Instance->CountMoneyOut(), 0);
      EXPECT_EQ(game::SpawnerOres::Instance->countSellMoney, 0);
      EXPECT_GE(f.Balance() - before, ore) << "every body of the sale paid";
    }
  }
}

// Three pipes one tile apart: each cell's touch area reaches past the drawn cell, and where two
// areas overlap the nearer cell takes the finger, for a drop and for a press alike.
TEST(MainSceneFlowTest, APipeCellTakesTheFingerAtTheEdgeOfItsTouchAreaAndTheNearerCellWinsBetweenTwo) {
  struct Case {
    const char* where;
    int cell;        // the pipe cell the point is measured from
    Vector2 offset;  // reference pixels from its centre (y up); drawn cells are 120 x 140
    int expected;    // the pipe cell that takes the finger, -1 none
  };
  const Case cases[] = {
      {"the drawn centre", 7, {0, 0}, 7},
      {"past the drawn top, in the gap under the bar", 7, {0, 86}, 7},
      {"past the drawn bottom, over the timer bar", 7, {0, -86}, 7},
      {"between two cells, nearer the right one's left edge", 7, {-55, 0}, 7},
      {"between two cells, past the middle", 7, {-65, 0}, 6},
      {"between two cells on the right, past the middle", 7, {66, 40}, 8},
      {"the outer edge of the leftmost cell's area", 6, {-72, 0}, 6},
      {"the outer corner of the leftmost cell's area", 6, {-72, 86}, 6},
      {"beyond the leftmost cell's area", 6, {-82, 0}, -1},
      {"above the area", 7, {0, 96}, -1},
  };
  const auto PointOf = [](game::Slot* cell, Vector2 offset) {
    return RectTransform::WorldToScreenPoint(cell->transform()->TransformPoint({offset.x, offset.y, 0}));
  };
  for (const bool press : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(press ? "press at " : "drop at ") + c.where);
      // A drop brings board cell 0's pick; a press lifts the pick of the pipe cell it reaches.
      std::map<std::string, int> save = {{"Tutorial", 1},
                                         {"SlotSpawn_0", 1},
                                         {"SlotSpawn_1", 1},
                                         {"Slot_0", press ? -1 : 2},
                                         {"Slot_6", press ? 5 : -1},
                                         {"Slot_7", press ? 6 : -1},
                                         {"Slot_8", press ? 7 : -1}};
      MainSceneFlow f(save);
      ASSERT_TRUE(f.started);
      game::Slot* board = f.Cell(0);
      game::Slot* anchor = f.Cell(c.cell);
      ASSERT_TRUE(board && anchor && f.Cell(8)->gameObject()->activeInHierarchy());
      const Vector2 a = press ? PointOf(anchor, c.offset) : f.Center(board->gameObject());
      const Vector2 b = press ? f.Center(board->gameObject()) : PointOf(anchor, c.offset);
      f.Press(a);
      for (int i = 1; i <= 8; ++i) f.MoveTo(a + (b - a) * (i / 8.f));
      f.Release(b);
      f.Run(0.2);
      for (int id = 6; id <= 8; ++id) {
        const int before = press ? id - 1 : -1;
        const bool taken = id == c.expected;
        EXPECT_EQ(f.Cell(id)->HeldId(), taken ? (press ? -1 : 2) : before) << "pipe cell " << id;
      }
      const int onBoard = c.expected < 0 ? (press ? -1 : 2) : (press ? c.expected - 1 : -1);
      EXPECT_EQ(board->HeldId(), onBoard) << "board cell 0";
    }
  }
}

// A completed second world makes ore pay more for good: the world panel says so, and back in the
// new round the bonus stands beside the balance. Neither shows before.
TEST(MainSceneFlowTest, CompletingTheSecondWorldSaysWhatOrePaysFromNowOnAndTheBalanceShowsIt) {
  MainSceneFlow f({{"Tutorial", 1},
                   {"World", 1},
                   {"Slot_6", 8},
                   {"Slot_2", 7},
                   {"LvlItem", 2},
                   {"World_1", game::CollectCoin::GetProgressWorldValue(1) - 1}});
  ASSERT_TRUE(f.started);
  ASSERT_NE(game::RoundBonus::Instance, nullptr);
  EXPECT_EQ(f.Find("Bonus Badge"), nullptr) << "no bonus yet";
  ASSERT_TRUE(f.CollectOre(10));
  f.PourAll();
  ASSERT_TRUE(f.RunUntil([&] { return f.Find("WorldCompletedPanel") != nullptr; }, 15));
  f.Run(0.5);
  f.Shot("world_completed_bonus.png");
  EXPECT_NE(f.Find("HeaderNew"), nullptr);
  GameObject* line = f.Find("Bonus Line");
  ASSERT_NE(line, nullptr);
  Text* text = line->GetComponentInChildren<Text>();
  EXPECT_EQ(text->text(), "Ore pays +10 % from now on");
  EXPECT_GT(f.DrawnPixelsOf(text), 60) << "the line is drawn on the panel, not under something";
  EXPECT_EQ(f.engine().store()->GetInt("WorldRounds", 0), 1) << "stored as the world completes";
  ASSERT_TRUE(f.TapOn("Continue"));
  ASSERT_TRUE(f.RunUntil(
      [&] { return game::CollectCoin::Instance && f.Find("WorldCompletedPanel") == nullptr; }, 2));
  f.Run(0.5);
  // The day's reward may open over the top bar on the way in.
  if (f.TapOn("Claim")) f.Run(3);
  f.Shot("round_bonus_badge.png");
  GameObject* badge = f.Find("Bonus Badge");
  ASSERT_NE(badge, nullptr) << "the bonus stands beside the balance";
  Text* badgeText = badge->GetComponentInChildren<Text>();
  EXPECT_EQ(badgeText->text(), "+10 %");
  EXPECT_GT(f.DrawnPixelsOf(badgeText), 30);
  EXPECT_EQ(game::RoundBonus::Instance->Percent(), 10);
}

// The balance report counts worlds from the save's writes: the first world completed and every
// repeat of the second (whose world number stays 1) is one row, and reloading into the next
// round is none.
TEST(MainSceneFlowTest, EveryWorldCompletedIsOneEventTheSecondWorldsRepeatsIncluded) {
  struct Case {
    const char* name;
    int world;
  };
  for (const Case& c : {Case{"the first world", 0}, Case{"the second world again", 1}}) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir out;
    const std::string events = out.path() + "/events.csv";
    {
      MainSceneFlow f(
          {{"Tutorial", 1},
           {"Slot_6", 4},
           {"World", c.world},
           {"World_" + std::to_string(c.world), game::CollectCoin::GetProgressWorldValue(c.world) - 1}},
          MainSceneFlow::Options().Events(events));
      ASSERT_TRUE(f.started);
      ASSERT_TRUE(f.CollectOre(10));
      f.PourAll();
      ASSERT_TRUE(f.RunUntil([&] { return f.Find("WorldCompletedPanel") != nullptr; }, 15));
      ASSERT_TRUE(f.TapOn("Continue"));
      ASSERT_TRUE(
          f.RunUntil([&] { return game::CollectCoin::Instance && !f.Find("WorldCompletedPanel"); }, 2));
      f.Run(1);
    }
    std::ifstream in(events);
    std::vector<std::string> worlds;
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line))
      if (line.find(",world,") != std::string::npos) worlds.push_back(line.substr(line.find(",world,") + 1));
    // kind,detail (the world completed),value (the world now played),level,world,...
    ASSERT_EQ(worlds.size(), 1u);
    EXPECT_EQ(worlds[0].substr(0, worlds[0].find(',', 8)), "world," + std::to_string(c.world) + ",1");
  }
}
