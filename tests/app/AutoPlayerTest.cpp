// The autoplayer on the real main scene: every panel a player meets is answered through pointer
// input on what is topmost, and none of them stops the run.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/GameApp.h"
#include "app/SceneIndex.h"
#include "balance/BalanceController.h"
#include "base/RunStats.h"
#include "boosts/AdsController.h"
#include "economy/SpawnerOres.h"
#include "hub/GameManager.h"
#include "minigame/SceneController.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Button.h"
#include "rewards/CasesManager.h"
#include "rewards/FortuneController.h"
#include "rewards/RouletteLevel.h"
#include "sell/CollectCoin.h"
#include "sell/SellAreaLayout.h"
#include "settings/SettingManager.h"
#include "support/Process.h"

using namespace platform;
using game::AutoPlayer;

namespace {

game::AppOptions AutoplayOptions(const std::string& dir, bool ads) {
  game::AppOptions o;
  o.headless = true;
  o.seconds = 1;
  o.autoplay = true;
  o.autoplayAds = ads;
  o.dataDir = dir;
  o.seed = 3;
  return o;
}

template <class T>
T* FindComponent(game::GameApp& app) {
  for (GameObject* root : app.engine().scenes.GetActiveScene()->GetRootGameObjects())
    for (T* c : root->GetComponentsInChildren<T>(true)) return c;
  return nullptr;
}

GameObject* FindBelow(GameObject* g, const std::string& name) {
  if (g->name == name) return g;
  for (Transform* t : g->transform.children())
    if (GameObject* found = FindBelow(t->gameObject, name)) return found;
  return nullptr;
}

/// The object of that name, shown or not.
GameObject* FindAny(game::GameApp& app, const std::string& name) {
  for (GameObject* root : app.engine().scenes.GetActiveScene()->GetRootGameObjects())
    if (GameObject* found = FindBelow(root, name)) return found;
  return nullptr;
}

bool Shown(game::GameApp& app, const std::string& name) {
  GameObject* g = app.engine().scenes.GetActiveScene()->Find(name);
  return g != nullptr;
}

struct PanelCase {
  const char* name;
  bool ads;
  /// Opens the panel the way the game does.
  std::function<void(game::GameApp&)> open;
  /// The object that must be hidden again once the autoplayer has answered.
  const char* panel;
  /// What happens once it shows (may be nothing).
  std::function<void(game::GameApp&)> then;
  /// What answering it must have done.
  std::function<void(game::GameApp&)> check;
};

void ExpectRunning(game::GameApp& app) { EXPECT_EQ(app.engine().time.timeScale, 1.f) << "the game stays frozen"; }

}  // namespace

TEST(AutoPlayerTest, AnswersEveryPanelAndTheGameRunsOn) {
  const std::vector<PanelCase> cases = {
      {"roulette, money only: no thanks pays the plain prize", false,
       [](game::GameApp& app) { FindComponent<game::RouletteLevel>(app)->Show(2, 0); }, "Level Completed Panel", nullptr,
       [](game::GameApp& app) {
         EXPECT_EQ(game::RunStats::Get().rouletteClaims, 1);
         EXPECT_EQ(game::RunStats::Get().adsRewarded, 0);
         ExpectRunning(app);
       }},
      {"roulette, with ads: the claim watches an ad", true,
       [](game::GameApp& app) { FindComponent<game::RouletteLevel>(app)->Show(2, 0); }, "Level Completed Panel", nullptr,
       [](game::GameApp& app) {
         EXPECT_EQ(game::RunStats::Get().rouletteClaims, 1);
         EXPECT_GE(game::RunStats::Get().adsRewarded, 1);
         ExpectRunning(app);
       }},
      {"fortune wheel: the free spin, then close", false,
       [](game::GameApp& app) { FindComponent<game::FortuneController>(app)->Show(); }, "Fortune Wheel", nullptr,
       [](game::GameApp& app) {
         EXPECT_EQ(game::RunStats::Get().wheelSpins, 1);
         EXPECT_EQ(game::RunStats::Get().adsRewarded, 0);
         ExpectRunning(app);
       }},
      {"boost offer, money only: declined", false,
       [](game::GameApp& app) { FindComponent<game::AdsController>(app)->ShowSell2OrAutoBoostOffer(0); },
       "Offer Sell X2", nullptr, [](game::GameApp&) { EXPECT_EQ(game::RunStats::Get().adsRewarded, 0); }},
      {"boost offer, with ads: watched to its end", true,
       [](game::GameApp& app) { FindComponent<game::AdsController>(app)->ShowSell2OrAutoBoostOffer(0); },
       "Offer Sell X2", nullptr,
       [](game::GameApp& app) {
         EXPECT_GE(game::RunStats::Get().adsRewarded, 1);
         ExpectRunning(app);
       }},
      {"a pick case's prize", false,
       [](game::GameApp& app) {
         auto* cases = FindComponent<game::CasesManager>(app);
         cases->panelNewPick.Get()->SetActive(true);  // as a case opening shows it
       },
       "New Pick Panel", nullptr, [](game::GameApp&) {}},
      {"new pipe panel left open when the view moves to the sell area", false,
       [](game::GameApp& app) {
         GameObject* plus = FindAny(app, "BuySlot_0");
         ASSERT_NE(plus, nullptr);
         plus->GetComponentInChildren<Button>(true)->onClick.Invoke();
       },
       "BuySlotPanel", [](game::GameApp&) { game::GameManager::Instance->OnMoveDown(false); }, nullptr},
      {"world completed: Continue loads the next world", false,
       [](game::GameApp& app) {
         auto* collector = FindComponent<game::CollectCoin>(app);
         // The last coin of the world lands in the collector.
         collector->progressWorld = collector->maxProgressWorld - 1;
         GameObject* coin = app.engine().scenes.GetActiveScene()->CreateGameObject("Coin");
         coin->tag = "Money100";
         collector->Collect(coin);
       },
       "WorldCompletedPanel", nullptr,
       [](game::GameApp& app) {
         EXPECT_EQ(app.store()->GetInt("World", 0), 1);
         ExpectRunning(app);
       }},
      {"coins earned while away, money only: collected", false,
       [](game::GameApp& app) {
         // As a game killed under the panel left them, found when the game comes back; a few,
         // so the game goes on as it would have.
         app.store()->SetInt("AwayCoins", 20);
         app.engine().applicationPause.Invoke(false);
       },
       "Away Panel", nullptr,
       [](game::GameApp& app) {
         EXPECT_EQ(game::RunStats::Get().awayCoins, 20);
         EXPECT_EQ(game::RunStats::Get().adsRewarded, 0);
         ExpectRunning(app);
       }},
      {"coins earned while away, with ads: doubled for an ad watched to its end", true,
       [](game::GameApp& app) {
         app.store()->SetInt("AwayCoins", 20);
         app.engine().applicationPause.Invoke(false);
       },
       "Away Panel", nullptr,
       [](game::GameApp& app) {
         EXPECT_EQ(game::RunStats::Get().awayCoins, 40);
         EXPECT_GE(game::RunStats::Get().adsRewarded, 1);
         ExpectRunning(app);
       }},
      {"a panel it has no rule for (settings)", false,
       [](game::GameApp& app) { FindComponent<game::SettingManager>(app)->Show(); }, nullptr, nullptr, nullptr},
  };
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    game::GameApp app(AutoplayOptions(dir.path(), c.ads));
    ASSERT_TRUE(app.Start());
    app.RunHeadless(3);
    game::RunStats::Get().Reset();
    c.open(app);
    app.RunHeadless(1.0 / 60);
    if (c.panel) {
      ASSERT_TRUE(Shown(app, c.panel)) << "the panel did not open";
    }
    if (c.then) c.then(app);
    // Every run comes back to the mine view with nothing over it.
    bool backInMine = false;
    for (int second = 0; second < 25; ++second) {
      app.RunHeadless(1);
      if (!Shown(app, "Back To Mine") && (!c.panel || !Shown(app, c.panel))) backInMine = true;
    }
    EXPECT_TRUE(backInMine) << "never back to the mine view";
    if (c.panel) {
      EXPECT_FALSE(Shown(app, c.panel)) << "the panel is still open";
    } else {
      auto* settings = FindComponent<game::SettingManager>(app);
      EXPECT_FALSE(settings->isOpen()) << "the unknown panel is still open";
    }
    if (c.check) c.check(app);
    app.Quit();
  }
}

// Coins still landing as the mini game opens can complete a level: its roulette then stands over
// the mini game, which cannot start under it. The autoplayer answers the roulette first.
TEST(AutoPlayerTest, PlaysTheSameInEveryLanguage) {
  // It reads what a button means, not its words: a seeded run watching every advertisement (whose
  // close button it waits for) plays in German and Turkish as in English.
  std::string english;
  for (const char* lang : {"en", "de", "tr"}) {
    SCOPED_TRACE(lang);
    testsupport::TempDir dir;
    game::AppOptions o = AutoplayOptions(dir.path(), true);
    o.lang = lang;
    game::GameApp app(o);
    ASSERT_TRUE(app.Start());
    app.RunHeadless(300);
    EXPECT_GE(game::RunStats::Get().adsRewarded, 1) << "advertisements were watched to their end";
    const std::string summary = app.SummaryLine(0);
    if (english.empty())
      english = summary;
    else
      EXPECT_EQ(summary, english);
    app.Quit();
  }
  platform::Localization::Get().SetLanguage("en");
}

TEST(AutoPlayerTest, ARouletteOverTheMiniGameIsAnswered) {
  for (bool ads : {false, true}) {
    SCOPED_TRACE(ads ? "with ads" : "money only");
    testsupport::TempDir dir;
    game::GameApp app(AutoplayOptions(dir.path(), ads));
    ASSERT_TRUE(app.Start());
    app.RunHeadless(3);
    auto* switcher = FindComponent<game::SceneController>(app);
    ASSERT_NE(switcher, nullptr);
    switcher->ChangeSceneToMiniGame();
    app.RunHeadless(1);
    ASSERT_EQ(app.engine().scenes.GetActiveScene()->buildIndex(), game::kMiniGameSceneIndex);
    game::RunStats::Get().Reset();
    ASSERT_NE(game::RouletteLevel::Instance, nullptr);
    game::RouletteLevel::Instance->Show(2, 0);
    app.RunHeadless(20);
    EXPECT_EQ(game::RunStats::Get().rouletteClaims, 1);
    ExpectRunning(app);
    app.Quit();
  }
}

TEST(AutoPlayerTest, ASecondSessionClaimsTheDailyRewardAndSellsOre) {
  testsupport::TempDir dir;
  {
    game::GameApp first(AutoplayOptions(dir.path(), false));
    ASSERT_TRUE(first.Start());
    first.RunHeadless(30);
    first.Quit();
  }
  game::GameApp second(AutoplayOptions(dir.path(), false));
  ASSERT_TRUE(second.Start());
  second.RunHeadless(2);
  ASSERT_TRUE(Shown(second, "Daily Rewards")) << "a second session opens with the daily rewards";
  second.RunHeadless(180);
  EXPECT_FALSE(Shown(second, "Daily Rewards"));
  EXPECT_EQ(game::RunStats::Get().dailyClaims, 1);
  EXPECT_GT(game::RunStats::Get().oresSold, 0) << "stood still after the daily rewards";
  second.Quit();
}

TEST(AutoPlayerTest, SaleMoneyNeverLandsUpInTheMine) {
  // Coins cloned by a gate from a coin the collector had just taken back used to drop from the
  // pool's parking place onto the mine, where no sale collects them.
  for (unsigned seed : {3u, 4u}) {
    SCOPED_TRACE(seed);
    testsupport::TempDir dir;
    game::AppOptions o = AutoplayOptions(dir.path(), true);
    o.seed = seed;
    game::GameApp app(o);
    ASSERT_TRUE(app.Start());
    int strays = 0;
    for (int probe = 0; probe < 24 && strays == 0; ++probe) {
      app.RunHeadless(2.5);
      const game::SpawnerOres* spawner = game::SpawnerOres::Instance;
      if (!spawner) continue;
      for (const Transform* t : spawner->transform()->children()) {
        const GameObject* g = t->gameObject;
        const Vector3 at = t->position();
        // The mini game lies far to the left; the sell area ends well below the mine.
        if (g->activeSelf() && g->layer == spawner->layerMaskMoney && at.x > -20.f &&
            at.y > game::sell_layout::kWallTopY + 5.f) {
          ++strays;
          ADD_FAILURE() << g->tag << " at " << at.x << "," << at.y << " after " << (probe + 1) * 2.5 << " s";
        }
      }
    }
  }
}
