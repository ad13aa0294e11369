#pragma once
// The level-completed panel: a pointer swings over four multiplier zones; the player claims the
// multiplied prize (a ticket, else a rewarded advertisement) or, after a second, takes the plain
// prize. The prize is paid whole at once; money flying to the balance as particles (one per
// fixed step) is its picture.
// The component sits on an object that stays awake from the scene's start (so `Instance` is
// there for the collector); what it shows and hides is its `panel`.

#include <functional>
#include <vector>

#include "base/SceneInstance.h"
#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneCheck.h"

namespace game {

enum class WorldId { World1 = 0, World2 = 1, World3 = 2 };

/// An extra reward for completing a level of a world: tickets or a pick item.
struct RewardItem {
  const platform::Sprite* img = nullptr;
  int level = 0;
  WorldId worldId = WorldId::World1;
  int count = 0;
  int idItem = 0;
  bool isTicket = true;
};

class RouletteLevel : public SceneInstance<RouletteLevel> {
 public:
  static inline RouletteLevel* Instance = nullptr;

  void DeclareRequired(platform::RequiredRefs& r) const override {
    OREFALL_NEEDS(r, panel, pointer, prizeMoneyText, rouletteMoneyText, btnNoThanks, contentBlock, bgBlack,
                  moneyAttractor, psMoney, panelTicketReward, panelItemReward, iconAdsReward,
                  iconTicketReward, showRewarded, followUp, analyticsCustomEvent);
  }
  void Update() override;
  void OnDisable() override;

  int prizeMoney = 0;
  float prizeMoneyRoulette = 0.f;
  /// The new level (one above the level completed) and the world it belongs to.
  int currentLevel = 1;
  int worldIndex = 0;
  bool isClick = false;
  float timerShowNoThanks = 1.f;
  bool isShowNoThanks = false;
  bool isClickNoThanks = false;
  float timerHidePanel = 1.f;
  bool isUnpause = false;
  std::vector<RewardItem> listRewardItems;

  // Scene data.
  /// The level-completed panel itself (backdrop and content), hidden between showings.
  platform::Ref<platform::GameObject> panel;
  platform::Ref<platform::GameObject> pointer;
  platform::Ref<platform::Text> prizeMoneyText;
  platform::Ref<platform::Text> rouletteMoneyText;
  platform::Ref<platform::GameObject> btnNoThanks;
  platform::Ref<platform::GameObject> contentBlock;
  platform::Ref<platform::Image> bgBlack;
  /// The backdrop's colour when faded in (a plain image, tinted dark).
  platform::Color backdropColor{0.03f, 0.04f, 0.08f, 0.78f};
  platform::Ref<platform::ParticleAttractor> moneyAttractor;
  platform::Ref<platform::ParticleSystem> psMoney;
  platform::Ref<platform::ParticleSystem> psConfetti;
  platform::Ref<platform::GameObject> panelTicketReward;
  platform::Ref<platform::Text> prizeTicketRewardText;
  platform::Ref<platform::GameObject> panelItemReward;
  platform::Ref<platform::Image> prizeItemRewardImage;
  platform::Ref<platform::Text> prizeItemRewardCountText;
  platform::Ref<platform::GameObject> iconAdsReward;
  platform::Ref<platform::GameObject> iconTicketReward;

  /// The ad service's rewarded advertisement; unset means none is ready (the result is false).
  std::function<void(std::function<void(bool)>)> showRewarded;
  /// Follow-up panels after levels 2, 3 and 4 (mini game, double sale, auto-tap offers).
  std::function<void(int currentLevel)> followUp;
  /// Analytics counter event (a paid claim sends id 2, value 1).
  std::function<void(int id, int value)> analyticsCustomEvent;

  /// Opens the panel for the completion that moved the collector to `level` in `world`.
  void Show(int level, int world);
  bool IsShown() const;
  /// Hides the panel and lets the game run again.
  void Hide();
  void OnStopRouletteReward();
  void OnClickNoThanks();
  void CalcBonus();
  void AnimMoneyToBalance(int money);
  void OnUnPause();

  /// The multiplier of a swing angle in degrees (0..180).
  static float MultiplierForSwing(float a);
  /// The step each money particle stands for in a payout (the prize is paid in whole steps).
  static int StepDivide(int money);

 private:
  void FillPrize();
  const RewardItem* FindReward() const;
  void GiveReward();
  void Pay(int money);
  void Open();
  /// The claim is waiting for a rewarded advertisement's answer.
  bool waitingForAd_ = false;
  int showing_ = 0;
};

}  // namespace game
