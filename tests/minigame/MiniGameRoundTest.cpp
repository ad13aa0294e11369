// A round of the mini game on the real scenes, played by pointer as a player would: what the
// countdown shows, how long a new player's round lasts, and what the finish says.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/SceneIndex.h"
#include "base/Tags.h"
#include "base/UiKit.h"
#include "minigame/MiniGameLayout.h"
#include "minigame/ResourceCollect.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "support/MainSceneFlow.h"

using namespace platform;
using testsupport::MainSceneFlow;

namespace {

/// Past the tutorial with the mini game open and its free game ready.
std::map<std::string, int> MiniGameSave(int miniLevel = 0, int progress = 0) {
  return {{"Tutorial", 1},
          {"Level", 3},
          {"Slot_6", 5},
          {"MiniGameLevel", miniLevel},
          {"MiniGameProgress", progress}};
}

/// Opens the mini game from the main view and takes the free game; true once its scene shows Start.
bool EnterMiniGame(MainSceneFlow& f) {
  if (!f.TapOn("Mini Game")) return false;
  f.Run(0.8);
  if (!f.TapOn("Play Mini Game")) return false;
  return f.RunUntil(
      [&] { return f.scene()->buildIndex() == game::kMiniGameSceneIndex && f.Find("Start Mini Game"); }, 5);
}

/// A finger on the field: it goes after the lowest pick coming down as it saw it `reaction`
/// seconds ago, no faster than `sweep` world units a second, and never guesses where a pick is
/// going. A sweep of 0 is a finger that holds the pillar still.
class Hand {
 public:
  Hand(double reaction, float sweep) : reaction_(reaction), sweep_(sweep) {}

  /// Plays one frame.
  void Frame(MainSceneFlow& f) {
    Scene* scene = f.scene();
    GameObject* pillar = scene->Find("Pillar");
    GameObject* camObj = scene->Find("MiniGame Camera");
    if (!pillar || !camObj) {
      f.Run(1.0 / 60);
      return;
    }
    const Vector3 p = pillar->transform.position();
    float x = x_.value_or(p.x);
    float seen = sights_.empty() ? x : sights_.back();
    float lowest = std::numeric_limits<float>::max();
    for (std::string_view tag : game::Tags::Shovels)
      for (GameObject* pick : scene->FindGameObjectsWithTag(tag)) {
        auto* rb = pick->GetComponent<Rigidbody2D>();
        const Vector3 at = pick->transform.position();
        if (rb && rb->velocity().y < 0 && at.y < lowest) {
          lowest = at.y;
          seen = at.x;
        }
      }
    sights_.push_back(seen);
    if (sights_.size() > static_cast<size_t>(reaction_ * 60)) sights_.pop_front();
    x += std::clamp(sights_.front() - x, -sweep_ / 60.f, sweep_ / 60.f);
    x_ = x;
    const Vector3 s = camObj->GetComponent<Camera>()->WorldToScreenPoint({x, p.y - 0.8f, 0});
    f.engine().input.QueuePointer(held_ ? PointerAction::Move : PointerAction::Down, {s.x, s.y});
    held_ = true;
    f.Run(1.0 / 60);
  }
  /// Plays until the finish panel shows (at most three minutes); the seconds it took.
  double PlayRound(MainSceneFlow& f) {
    int frames = 0;
    while (!f.Find("Finish Panel") && frames < 180 * 60) {
      Frame(f);
      ++frames;
    }
    if (held_) f.Release({10, 10});
    held_ = false;
    return frames / 60.0;
  }

 private:
  double reaction_;
  float sweep_;
  std::optional<float> x_;
  std::deque<float> sights_;
  bool held_ = false;
};

TEST(MiniGameRoundTest, TheCountdownIsDrawnBeforeThePicksFly) {
  MainSceneFlow f(MiniGameSave());
  ASSERT_TRUE(f.started);
  ASSERT_TRUE(EnterMiniGame(f));
  GameObject* box = f.Find("Countdown");
  ASSERT_NE(box, nullptr);
  const RectInt area = MainSceneFlow::Bounds(box);
  const int before = f.Frame().CountNear(area, game::ui::kGold);
  ASSERT_TRUE(f.TapOn("Start Mini Game"));
  struct Mark {
    double at;  // seconds after Start
    const char* shows;
  };
  double now = 0;
  for (const Mark m : {Mark{0.5, "3"}, Mark{1.5, "2"}, Mark{2.5, "1"}, Mark{3.5, "GO"}, Mark{4.5, ""}}) {
    SCOPED_TRACE(m.at);
    f.Run(m.at - now);
    now = m.at;
    const int gold = f.Frame().CountNear(area, game::ui::kGold);
    if (*m.shows) {
      EXPECT_NE(f.TextsOf("Countdown").find(std::string(m.shows) + "|"), std::string::npos)
          << f.TextsOf("Countdown");
      EXPECT_GT(gold, before + 300) << "the digits are drawn in gold";
    } else {
      EXPECT_LT(gold, before + 100) << "gone once the picks fly";
    }
  }
}

// A player new to the game follows the picks half a second late: the round still lasts most of
// its time, where it used to lose all three picks within seconds.
TEST(MiniGameRoundTest, ANewPlayersRoundLastsMostOfItsTime) {
  std::vector<double> rounds;
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(seed);
    MainSceneFlow f(MiniGameSave(), MainSceneFlow::Options().Seed(seed));
    ASSERT_TRUE(f.started);
    ASSERT_TRUE(EnterMiniGame(f));
    ASSERT_TRUE(f.TapOn("Start Mini Game"));
    rounds.push_back(Hand(0.5, 8.f).PlayRound(f));
  }
  std::sort(rounds.begin(), rounds.end());
  // 4 s of countdown, then 40 s of play and a second to the panel.
  EXPECT_GE(rounds.front(), 18.0) << "no round is over within seconds";
  EXPECT_GE(rounds[rounds.size() / 2], 30.0) << "the middle round lasts most of its time";
}

TEST(MiniGameRoundTest, TheFinishSaysHowTheRoundEnded) {
  struct Case {
    const char* name;
    int miniLevel, progress;
    Hand hand;
    const char* title;
    double seconds;  // of a round played to the end of its time
    bool full;
  };
  const Case cases[] = {
      // Level 12's target (50) lies beyond what one round brings.
      {"played to the end of the time", 12, 0, Hand(0.2, 20.f), "Time's up!",
       game::minigame_layout::kGameSeconds.back() + 5.0, true},
      {"the pillar never moved", 0, 0, Hand(0.2, 0.f), "Out of picks!", 40 + 5, false},
      {"the purse reached the next mini-game level", 0, 240, Hand(0.2, 20.f), "Level up!", 40 + 5, true},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    MainSceneFlow f(MiniGameSave(c.miniLevel, c.progress));
    ASSERT_TRUE(f.started);
    ASSERT_TRUE(EnterMiniGame(f));
    ASSERT_TRUE(f.TapOn("Start Mini Game"));
    const double took = c.hand.PlayRound(f);
    EXPECT_EQ(took >= c.seconds - 0.5, c.full) << took << " s";
    GameObject* title = f.Find("Title");
    ASSERT_NE(title, nullptr) << "the finish panel is up";
    EXPECT_EQ(title->GetComponentInChildren<Text>()->text(), c.title);
    EXPECT_GT(f.Frame().CountNear(MainSceneFlow::Bounds(title), game::ui::kGold), 300) << "drawn in gold";
  }
}

}  // namespace
