/*
 * Keeps two ad counters and a map of unreported revenue in the key-value store: each getter reads
 * the store and each setter writes straight back. The map is one JSON object in a single text
 * entry, so saving replaces all of it.
 */
#include "publisher/KVDataManager.h"

#include <nlohmann/json.hpp>

#include "base/StoredKeys.h"
#include "platform/core/Log.h"

namespace game {

std::map<std::string, double> KVDataManager::GetDivArodRevenue() const {
  std::map<std::string, double> out;
  const std::string text = ReadText(keys::KVDivArodRevenue);
  if (text.empty()) return out;
  // With exceptions off, a parse error gives a discarded value, which is not an object and so
  // takes the warning path.
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    platform::LogWarning("[KVDataManager] stored revenue is not a JSON object; starting empty");
    return out;
  }
  for (const auto& [key, value] : j.items())
    if (value.is_number()) out[key] = value.get<double>();
  return out;
}

void KVDataManager::SetDivArodRevenue(const std::map<std::string, double>& revenues) {
  WriteText(keys::KVDivArodRevenue, nlohmann::json(revenues).dump());
}

void KVDataManager::IncrementInterstitialsNb() {
  WriteInt(keys::KVInterstitialsNb, ReadInt(keys::KVInterstitialsNb) + 1);
}

void KVDataManager::IncrementRewardedsNb() {
  WriteInt(keys::KVRewardedsNb, ReadInt(keys::KVRewardedsNb) + 1);
}

int KVDataManager::InterstitialsNb() const {
  return ReadInt(keys::KVInterstitialsNb);
}

int KVDataManager::RewardedsNb() const {
  return ReadInt(keys::KVRewardedsNb);
}

}  // namespace game
