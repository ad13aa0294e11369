/*
 * Turns the count of completed rounds into a percentage and applies it to coin values. Awake loads
 * the count and publishes the instance that the static pay calls go through; OnRoundCompleted
 * raises and stores it. Paying keeps leftover fractions between coins, while previewing leaves
 * that state alone.
 */
#include "rounds/RoundBonus.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/GameStore.h"
#include "base/Saturating.h"
#include "base/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "rounds/RoundTuning.h"

namespace game {

void RoundBonus::Awake() {
  Instance = this;
  rounds = std::clamp(ReadInt(keys::WorldRounds), keys::WorldRounds.min, keys::WorldRounds.max);
  carry_ = 0;
  if (platform::GameObject* line = worldPanelLine.Get()) line->SetActive(false);
  ShowBadge();
}

void RoundBonus::OnDestroy() {
  // A newer bonus may already have taken the slot, so only the current holder clears it.
  if (Instance == this) Instance = nullptr;
}

int RoundBonus::PercentFor(int rounds) {
  if (rounds <= 0) return 0;
  // Comparing before multiplying keeps a huge count from overflowing: 7 rounds give 70, 10 or more
  // give 100.
  return rounds >= rounds::kCapPercent / rounds::kStepPercent ? rounds::kCapPercent
                                                              : rounds * rounds::kStepPercent;
}

int RoundBonus::Pay(int value) {
  const int percent = Percent();
  if (percent == 0 || value <= 0) return value;
  // At 30 %, two coins of 5 pay 6 and then 7: 650 leaves 50 in the carry, and 650 + 50 makes 700.
  const long long total = static_cast<long long>(value) * (100 + percent) + carry_;
  carry_ = static_cast<int>(total % 100);
  return static_cast<int>(std::min<long long>(total / 100, std::numeric_limits<int>::max()));
}

int RoundBonus::Preview(int value) const {
  const int percent = Percent();
  if (percent == 0 || value <= 0) return value;
  return static_cast<int>(std::min<long long>(static_cast<long long>(value) * (100 + percent) / 100,
                                              std::numeric_limits<int>::max()));
}

void RoundBonus::OnRoundCompleted() {
  const int before = Percent();
  rounds = SatAdd(rounds, 1);
  WriteInt(keys::WorldRounds, rounds);
  const int now = Percent();
  // Going from 9 to 10 rounds is still a rise (90 to 100); from 10 to 11 nothing changes, which
  // selects the second wording.
  if (platform::Text* text = worldPanelText.Get())
    // xgettext:no-c-format
    text->SetMessage(now > before ? platform::Message("Ore pays +{0} % from now on").Args(now)
                                  : platform::Message("Ore pays +{0} %, the most it can").Args(now));
  if (platform::GameObject* line = worldPanelLine.Get()) line->SetActive(true);
}

void RoundBonus::ShowBadge() {
  const int percent = Percent();
  if (platform::Text* text = badgeText.Get()) text->SetText(fmt::format("+{} %", percent));
  if (platform::GameObject* g = badge.Get()) g->SetActive(percent > 0);
}

}  // namespace game
