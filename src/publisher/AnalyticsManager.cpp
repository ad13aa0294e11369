/*
 * Counts session activity and passes events to the sdk, holding them in a bounded list until
 * collection is enabled. OnCollectionEnabled then sends the kept events in the order they were
 * logged, and later ones go straight through; without an sdk they are dropped.
 */
#include "publisher/AnalyticsManager.h"

#include <string>

#include "platform/core/Log.h"

namespace game {

void AnalyticsManager::AddCustomEvent(int id, int value) {
  // One test covers both bounds, since a negative id turns into a huge unsigned number.
  if (static_cast<unsigned>(id) >= 64u) {
    platform::LogError(
        "[Analytics Manager] The custom event ID  you are trying to send is out of bounds. Please have it "
        "between 0 and 63 included");
    return;
  }
  session_.customEvents["custom_event_" + std::to_string(id)] += value;
}

int AnalyticsManager::CustomEvent(int id) const {
  auto it = session_.customEvents.find("custom_event_" + std::to_string(id));
  return it == session_.customEvents.end() ? 0 : it->second;
}

void AnalyticsManager::GameStarted(int level) {
  ++session_.gamesStarted;
  // GameFinished reports this level, so GameStarted has to run first.
  session_.lastLevel = level;
  LogEvent("level_start", {{"level", int64_t{level}}});
}

void AnalyticsManager::GameFinished(bool win, int score) {
  ++session_.gamesFinished;
  LogEvent(
      "level_end",
      {{"level", int64_t{session_.lastLevel}}, {"win", int64_t{win ? 1 : 0}}, {"score", int64_t{score}}});
}

void AnalyticsManager::LogEvent(const std::string& name,
                                const std::vector<platform::AnalyticsParam>& params) {
  if (collecting_) {
    if (sdk) sdk->LogEvent(name, params);
    return;
  }
  if (pending_.size() >= kMaxPending) {
    platform::LogWarning("[Analytics Manager] collection still off; dropping the oldest kept event {}",
                         pending_.front().name);
    pending_.erase(pending_.begin());
  }
  pending_.push_back({name, params});
}

void AnalyticsManager::OnCollectionEnabled() {
  // Set before sending, so an event logged during the loop goes out directly and leaves the list
  // being walked alone.
  collecting_ = true;
  std::vector<Pending> kept = std::move(pending_);
  pending_.clear();
  for (const Pending& e : kept)
    if (sdk) sdk->LogEvent(e.name, e.params);
}

}  // namespace game
