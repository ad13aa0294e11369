#include "platform/store/UnlockTime.h"

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace platform {

namespace {

// "2026-12-24T12:00:00 for 2038-01-19T03:14:08": the cap, and the stored moment it stands for.
constexpr std::string_view kFor = " for ";

}  // namespace

std::string CappedKey(std::string_view key) {
  std::string capped(key);
  return capped += "Cap";
}

DateTime UnlockAt(DateTime stored, std::optional<DateTime>& cap, DateTime now, double longestWaitSeconds,
                  bool* capMade) {
  if (capMade) *capMade = false;
  const DateTime latest = now.AddSeconds(longestWaitSeconds);
  if (stored <= latest) return stored;
  if (cap && *cap <= latest) return *cap;
  // The clock went back past the stored moment (or further back than when the cap was made).
  cap = latest;
  if (capMade) *capMade = true;
  return latest;
}

std::optional<DateTime> ReadCap(KeyValueStore& store, std::string_view key, std::string_view storedText) {
  const std::string record = store.GetString(CappedKey(key), "");
  const size_t at = record.find(kFor);
  if (at == std::string::npos || std::string_view(record).substr(at + kFor.size()) != storedText)
    return std::nullopt;
  return DateTime::ParseIso(std::string_view(record).substr(0, at));
}

void WriteCap(KeyValueStore& store, std::string_view key, DateTime cap, std::string_view storedText) {
  std::string record = cap.ToIso();
  record += kFor;
  record += storedText;
  store.SetString(CappedKey(key), record);
}

std::optional<DateTime> ReadUnlock(KeyValueStore& store, std::string_view key, DateTime now,
                                   double longestWaitSeconds) {
  const std::string text = store.GetString(key, "");
  const std::optional<DateTime> stored = DateTime::ParseIso(text);
  if (!stored) return std::nullopt;
  std::optional<DateTime> cap = ReadCap(store, key, text);
  bool made = false;
  const DateTime at = UnlockAt(*stored, cap, now, longestWaitSeconds, &made);
  if (made) {
    LogWarning(
        "Clock: {} {} lies further ahead than the clock allows (it was set back); going by {} until the "
        "clock is past it",
        key, text, at.ToIso());
    WriteCap(store, key, at, text);
  }
  return at;
}

}  // namespace platform
