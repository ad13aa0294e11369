/*
 * Keeps the ad revenue dictionary and two ad counters in the key-value store. Nothing is cached:
 * each call goes to the store afresh, and without a store the reads give empty or 0 and the writes
 * do nothing.
 */
#include "publisher/KVDataManager.h"

#include "state/GameStore.h"

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace game {


std::map<std::string, double> KVDataManager::GetDivArodRevenue() const {
  std::map<std::string, double> out;
  platform::KeyValueStore* s = Store();
  if (!s) return out;
  const std::string text = s->GetString(kRevenueKey, "");
  if (text.empty()) return out;
  // With exceptions off, broken text parses to a discarded value, which is not an object either,
  // so broken text and a non-object value both end in the warning.
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    platform::LogWarning("[KVDataManager] stored revenue is not a JSON object; starting empty");
    return out;
  }
  for (const auto& [key, value] : j.items())
    if (value.is_number()) out[key] = value.get<double>();
  return out;
}

// Replaces the whole saved dictionary; an entry not in `revenues` is gone afterwards.
void KVDataManager::SetDivArodRevenue(const std::map<std::string, double>& revenues) {
  if (platform::KeyValueStore* s = Store()) s->SetString(kRevenueKey, nlohmann::json(revenues).dump());
}

void KVDataManager::IncrementInterstitialsNb() {
  if (platform::KeyValueStore* s = Store()) s->SetInt(kInterstitialsKey, s->GetInt(kInterstitialsKey, 0) + 1);
}

void KVDataManager::IncrementRewardedsNb() {
  if (platform::KeyValueStore* s = Store()) s->SetInt(kRewardedsKey, s->GetInt(kRewardedsKey, 0) + 1);
}

int KVDataManager::InterstitialsNb() const {
  platform::KeyValueStore* s = Store();
  return s ? s->GetInt(kInterstitialsKey, 0) : 0;
}

int KVDataManager::RewardedsNb() const {
  platform::KeyValueStore* s = Store();
  return s ? s->GetInt(kRewardedsKey, 0) : 0;
}

}  // namespace game
