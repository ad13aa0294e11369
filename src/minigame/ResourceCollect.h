#pragma once
// The mini game's catch zone at the bottom, with the game's countdown and timer, its purse and
// its own level progress.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/i18n/Tr.h"
#include "platform/scene/SceneCheck.h"

namespace game {

class MovePillar;

class ResourceCollect : public platform::Component {
 public:
  static inline ResourceCollect* Instance = nullptr;

  /// Money (hundredths) to the next mini-game level, by level; past the end the last.
  static constexpr int kProgressMax[] = {250,  350,  500,  750,  1000, 1250, 1500, 1750, 2000,
                                         2500, 3500, 4500, 5000, 6000, 7000, 8000, 9000};
  /// Game time in seconds by level; past the end the last.
  static constexpr int kTimer[] = {40,  50,  60,  70,  80,  85,  90,  95,  100, 105, 110,
                                   120, 130, 140, 150, 160, 170, 180, 190, 200, 210, 220};
  static constexpr int kTimerRedAt = 3;

  void DeclareRequired(platform::RequiredRefs& r) const override {
    OREFALL_NEEDS(r, timerText, balanceText, levelText, progressText, progressSlider, timerToStart,
                  panelFinishGame, rewardTotalMoney, panelTutor, movePillar, finishTitle);
  }

  int level = 0;
  int progressValue = 0;
  int progressMax = 0;
  int balanceMoney = 0;
  int timer = 0;
  int timerStart = 5;
  bool isStart = false;
  /// Picks lost in this game, and how many may be lost without ending it.
  int countPick = 0;
  int countPickMax = 2;
  std::vector<std::string_view> listTagsMoney;
  std::vector<int> listProgressMax;
  /// Game time in seconds by level, past the end the last; kTimer unless the scene sets its own.
  std::vector<int> listTimer;

  // Scene data; missing ones are skipped.
  platform::Ref<platform::Text> timerText;
  platform::Ref<platform::Text> balanceText;
  platform::Ref<platform::Text> levelText;
  platform::Ref<platform::Text> progressText;
  platform::Ref<platform::Slider> progressSlider;
  platform::Ref<platform::Text> timerToStart;
  platform::Ref<platform::GameObject> panelFinishGame;
  platform::Ref<platform::Text> rewardTotalMoney;
  platform::Ref<platform::GameObject> panelTutor;
  platform::Ref<MovePillar> movePillar;
  /// The finish panel's title: it says how the game ended.
  platform::Ref<platform::Text> finishTitle;
  /// The title's words when the game reached a new mini-game level, when the time ran out, and
  /// when the last pick was lost.
  platform::Message titleLevelUp = platform::Message("Level up!");
  platform::Message titleTimeUp = platform::Message("Time's up!");
  platform::Message titleOutOfPicks = platform::Message("Out of picks!");
  /// Centre and radius of the play field: money lying there when the scene goes back to its pool.
  platform::Vector2 fieldCenter{-50.f, 0.f};
  float fieldRadius = 14.f;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(platform::Collider2D* other) override;

  /// The start control.
  void OnStartGame();
  /// Ends the game once: pays the purse and shows the finish panel.
  void StopGame();
  void SetNewLevel();
  /// One second of the countdown and the game timer.
  void TimerStep();
  /// A body entered the zone (the trigger calls it).
  void Catch(platform::GameObject* body);

  void UpdateUITimer();
  void UpdateUIProgress();
  void UpdateUILevel();
  void UpdateUIBalance();

  static int ProgressMaxOf(int level);
  /// The top bar's level: "Level {0}" with room to spell the word out, unlike the main scene's bar.
  static platform::Message LevelText(int shownLevel);
  static int TimerOf(int level);

 private:
  uint64_t routine_ = 0;
  /// The mini-game level when this game began.
  int levelAtStart_ = 0;
  bool hasTimerColor_ = false;
  platform::Color timerColor_;
};

}  // namespace game
