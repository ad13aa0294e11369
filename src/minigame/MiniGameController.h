#pragma once
// The way into the mini game from the main scene: its button with the lock (open from level 3),
// the invitation panel, and the cooldown of one free game every ten minutes; outside it a game
// costs a ticket, or a rewarded advertisement when there is no ticket.

#include <cstdint>
#include <functional>
#include <string>

#include "base/SceneInstance.h"
#include "platform/Forward.h"
#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/i18n/Tr.h"
#include "platform/scene/SceneCheck.h"

namespace game {

class SceneController;

class MiniGameController : public SceneInstance<MiniGameController> {
 public:
  static inline MiniGameController* Instance = nullptr;

  /// The mini game opens at this level of the collector.
  static constexpr int kUnlockLevel = 3;
  static constexpr const char* kDescriptionPlay = platform::TrNoop("Play Breakout game to earn coins!");
  static constexpr const char* kDescriptionUnlocked = platform::TrNoop("You unlocked Breakout game!");

  void DeclareRequired(platform::RequiredRefs& r) const override {
    OREFALL_NEEDS(r, panelGameUI, descriptionText, lockBlockIconUI, btnOpenPanelUI, timerText, blockTimer,
                  iconRewardAd, iconTicketSkip, iconFreeGameAvailable, sceneController, showRewarded,
                  analyticsCustomEvent);
  }

  platform::DateTime expireDate;
  int delayMin = 10;
  bool isResetTimer = false;
  int currentLvl = 1;
  bool isAnimError = false;

  // Scene data.
  platform::Ref<platform::GameObject> panelGameUI;
  platform::Ref<platform::Text> descriptionText;
  platform::Ref<platform::GameObject> lockBlockIconUI;
  platform::Ref<platform::GameObject> btnOpenPanelUI;
  platform::Ref<platform::Text> timerText;
  platform::Ref<platform::GameObject> blockTimer;
  platform::Ref<platform::GameObject> iconRewardAd;
  platform::Ref<platform::GameObject> iconTicketSkip;
  platform::Ref<platform::GameObject> iconFreeGameAvailable;
  platform::Ref<SceneController> sceneController;

  // Calls into other parts, wired by the main scene.
  /// The ad service's rewarded advertisement; unset means none is ready (the result is false).
  std::function<void(std::function<void(bool)>)> showRewarded;
  /// The publisher toolkit's custom counter (event id, value).
  std::function<void(int id, int value)> analyticsCustomEvent;

  void Start() override;

  /// The mini-game button.
  void OpenPanelGameUI();
  /// The invitation panel's play control.
  void StartGame();
  /// The announcement after the roulette that closes on the completion of level 2.
  void ShowPanelMiniGame();
  void HideLockBlockUI();
  /// A level was completed: the lock goes from kUnlockLevel on.
  void OnNewLevel(int newLevel);
  /// A game ended (the scene switch calls it on the way back).
  void OnEndGameResetTimer();
  void CheckAvailableGame();
  void UpdateUITimer();

  /// The mini game is loading or on screen.
  bool IsGameOn() const;
  /// A free game is ready now.
  bool IsFreeGameReady() const;
  /// "{minutes}:{seconds:00}" of the time from `now` to `expire` (0:00 once it has passed).
  static std::string CooldownText(platform::DateTime now, platform::DateTime expire);

 private:
  int CollectorLevel() const;
  platform::DateTime Now() const;
  void StoreExpireDate();
  void StartTimerShowReward();
  void SwitchToMiniGame();
  uint64_t routine_ = 0;
};

}  // namespace game
