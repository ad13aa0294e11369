#pragma once
// Scene data of the seven-day reward calendar: the calendar service, the game's side of it and
// the calendar panel.

#include "platform/Forward.h"

namespace game {

class IntegrationDailyRewards;

struct DailyRewardsParts {
  platform::DailyCalendar* calendar = nullptr;
  IntegrationDailyRewards* rewards = nullptr;
  /// The calendar panel (hidden until a day can be claimed).
  platform::GameObject* panel = nullptr;
};

/// Builds the service and the launch counter (always active) and the panel on its own canvas.
DailyRewardsParts BuildDailyRewards(platform::Scene& scene, const platform::Canvas& mainCanvas);

}  // namespace game
