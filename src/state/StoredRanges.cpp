#include "state/StoredRanges.h"

#include <algorithm>
#include <limits>

#include "economy/CollectCoin.h"
#include "merge/ShopController.h"
#include "merge/Slot.h"
#include "platform/core/Log.h"
#include "platform/sdk/DailyCalendar.h"
#include "platform/store/KeyValueStore.h"
#include "publisher/KVDataManager.h"
#include "rewards/FortuneController.h"
#include "state/Tags.h"

namespace game {

namespace {

// Counters that only grow stop well short of the 32-bit edge, so one more never wraps.
constexpr int kCounterMax = 2'000'000'000;
constexpr int kWorlds = 2;
constexpr int kCases = 5;
/// The merge board's cells (Slot_0 to Slot_5); the pipes' cells follow them.
constexpr int kBoardCells = 6;
constexpr int kPipeSlots = 3;
constexpr int kBoostLevels = 100;

std::vector<StoredRange> BuildRanges() {
  const int kWorldMax = *std::max_element(CollectCoin::kProgressWorldValues.begin(),
                                          CollectCoin::kProgressWorldValues.end());
  std::vector<StoredRange> t = {
      {std::string(Tags::Balance), 0, kCounterMax},
      {std::string(Tags::BalanceTickets), 0, kCounterMax},
      {std::string(Tags::World), 0, kWorlds - 1},
      {std::string(Tags::Level), 1, kMaxPlayLevel},
      {std::string(Tags::LevelProgress), 0, kCounterMax},
      {std::string(Tags::ExpandZone), 0, ShopController::kMaxLevel},
      {std::string(Tags::Capacity), 0, ShopController::kMaxLevel},
      {std::string(Tags::Speed), 0, ShopController::kMaxLevel},
      {std::string(Tags::LvlItem), 0, ShopController::kMaxPicks},
      {std::string(Tags::LvlUpdateItem), 0, Slot::kMaxItemId},
      {std::string(Tags::MaxLevelMergeItem), 0, Slot::kMaxItemId},
      {std::string(Tags::ProbabilityItemLevel), 0, 100},
      {std::string(Tags::Tutorial), 0, 1},
      {std::string(Tags::TutorialDynamite), 0, 1},
      {std::string(Tags::MiniTutorDynamite), 0, 1},
      {std::string(Tags::EffectTextDollar), 0, 1},
      {std::string(Tags::Haptic), 0, 1},
      {std::string(Tags::Sound), 0, 1},
      {std::string(Tags::Music), 0, 1},
      {std::string(Tags::RemoveAds), 0, 1},
      {std::string(Tags::CountRemoveAds), 0, kCounterMax},
      {std::string(Tags::AutoBoostLevel), 0, kBoostLevels},
      {std::string(Tags::SellX2Level), 0, kBoostLevels},
      {std::string(Tags::PackMoneyLevel), 0, kBoostLevels},
      {std::string(Tags::CountSession), 0, kCounterMax},
      {std::string(Tags::MiniGameLevel), 0, kMaxPlayLevel},
      {std::string(Tags::MiniGameProgress), 0, kCounterMax},
      {std::string(platform::DailyCalendar::kLastDayKey), 0, platform::DailyCalendar::kDays},
      {std::string(KVDataManager::kInterstitialsKey), 0, kCounterMax},
      {std::string(KVDataManager::kRewardedsKey), 0, kCounterMax},
  };
  for (int w = 0; w <= kWorlds; ++w) t.push_back({Tags::WorldKey(w), 0, kWorldMax});
  for (int c = 0; c < kBoardCells; ++c) t.push_back({Tags::SlotKey(c), Slot::kEmptyId, Slot::kMaxItemId});
  for (int s = 0; s < kPipeSlots; ++s) t.push_back({Tags::SlotSpawnKey(s), 0, 1});
  for (int c = 0; c < kCases; ++c) t.push_back({Tags::CaseKey(c), 0, 1});
  return t;
}

}  // namespace

const std::vector<StoredRange>& StoredRanges() {
  static const std::vector<StoredRange> table = BuildRanges();
  return table;
}

const std::vector<StoredUnlock>& StoredUnlocks() {
  // The moment of the last take is never more than one wait ahead of now: the spin's unlock is
  // its spin time plus a wait, a claim unlocks the next day. Capping the unlock itself at now plus
  // one wait would give a free reward for every turn of the clock forward and back.
  static const std::vector<StoredUnlock> table = {
      {std::string(Tags::FreeSpinTime), 2 * FortuneController::kFreeSpinWaitSeconds},
      {std::string(platform::DailyCalendar::kLastClaimKey), platform::DailyCalendar::kClaimAheadSeconds},
  };
  return table;
}

const std::vector<std::string>& StoredTexts() {
  static const std::vector<std::string> table = {std::string(Tags::SaveDestroyTiles),
                                                 std::string(KVDataManager::kRevenueKey), std::string(Tags::Language)};
  return table;
}

platform::DateTime CapUnlock(platform::DateTime unlock, platform::DateTime now, double longestWaitSeconds) {
  const platform::DateTime latest = now.AddSeconds(longestWaitSeconds);
  return unlock > latest ? latest : unlock;
}

int ClampStoredValues(platform::KeyValueStore& store, platform::DateTime now) {
  platform::StoreBatch batch(&store);
  int changed = 0;
  for (const StoredRange& r : StoredRanges()) {
    // Two reads with different defaults tell a stored integer from an absent (or mistyped) key.
    const int a = store.GetInt(r.key, 0);
    const int b = store.GetInt(r.key, 1);
    if (a != b) continue;
    const int clamped = std::clamp(a, r.min, r.max);
    if (clamped == a) continue;
    platform::LogWarning("Save: {} is {}, outside {}..{}; using {}", r.key, a, r.min, r.max, clamped);
    store.SetInt(r.key, clamped);
    ++changed;
  }
  for (const StoredUnlock& u : StoredUnlocks()) {
    const std::string text = store.GetString(u.key, "");
    if (text.empty()) continue;
    const auto parsed = platform::DateTime::ParseIso(text);
    if (!parsed) continue;  // an unreadable date reads as already past where it is used
    const platform::DateTime capped = CapUnlock(*parsed, now, u.longestWaitSeconds);
    if (capped == *parsed) continue;
    platform::LogWarning("Save: {} is {}, further ahead than the clock allows; using {}", u.key, text,
                         capped.ToIso());
    store.SetString(u.key, capped.ToIso());
    ++changed;
  }
  return changed;
}

}  // namespace game
