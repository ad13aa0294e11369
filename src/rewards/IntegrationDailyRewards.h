#pragma once
// The game's side of the seven-day reward calendar: counts the launches, opens the calendar when
// the calendar service announces a claimable day (never on the very first launch), marks the days
// already claimed, pays the day's reward on the claim control and closes the panel.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneCheck.h"
#include "platform/scene/Template.h"
#include "platform/sdk/DailyCalendar.h"

namespace game {

/// One day tile of the calendar.
struct RewardItemUI {
  /// The tile's prize picture.
  platform::Ref<platform::GameObject> item;
  /// The mark of a day already claimed.
  platform::Ref<platform::GameObject> blockCloseReward;
  /// The highlight of the claimable day.
  platform::Ref<platform::GameObject> selectRewardDay;
};

class IntegrationDailyRewards : public platform::Component {
 public:
  static inline IntegrationDailyRewards* Instance = nullptr;

  static constexpr int kDays = 7;
  /// What a day pays: money (hundredths) or a pick item.
  struct DayReward {
    int money = 0;
    int idItem = -1;
  };
  static constexpr std::array<DayReward, kDays> kRewards = {{
      {0, 1},
      {200, -1},
      {0, 17},
      {0, 18},
      {0, 8},
      {2500, -1},
      {0, 15},
  }};

  void DeclareRequired(platform::RequiredRefs& r) const override { OREFALL_NEEDS(r, panelDailyReward); }
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Launches before this one.
  int countSession = 0;
  /// The claimable day announced, 1..7 (0 before any).
  int currentDay = 0;
  bool isClick = false;

  // Scene data.
  std::vector<RewardItemUI> listRewardUI;
  platform::Ref<platform::GameObject> panelDailyReward;
  platform::Template psConffetti;

  /// The calendar service's announcement of a claimable day.
  void OnClaimPrizeDailyRewards(int day);
  /// The claim control.
  void GetReward();
  /// Marks the tiles for a 0-based day index: earlier days claimed, that day highlighted.
  void UpdateRewardUI(int dayId);
  void AnimGetRewardUI(int dayId);
  int GetSessionUser() const { return countSession; }

 private:
  void Subscribe();
  void Unsubscribe();
  uint64_t handler_ = 0;
  /// The calendar the handler was added to (it may be destroyed first).
  platform::Ref<platform::DailyCalendar> calendar_;
};

}  // namespace game
