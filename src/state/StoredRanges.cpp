/*
 * Brings a save back within its limits: ClampStoredValues pulls stored integers into their ranges,
 * then dates that lie too far ahead back to the longest wait. The tables it walks are built from
 * the key lists on the first call and kept, so the returned references stay valid.
 */
#include "state/StoredRanges.h"

#include <algorithm>
#include <limits>

#include "base/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace game {

const std::vector<StoredRange>& StoredRanges() {
  static const std::vector<StoredRange> table = [] {
    std::vector<StoredRange> t;
    for (const IntKey& k : kIntKeys) t.push_back({std::string(k.name), k.min, k.max});
    for (const IntKeyFamily& f : kIntKeyFamilies)
      for (int i = 0; i < f.count; ++i) t.push_back({KeyName(f, i), f.key.min, f.key.max});
    return t;
  }();
  return table;
}

const std::vector<StoredUnlock>& StoredUnlocks() {
  static const std::vector<StoredUnlock> table = [] {
    std::vector<StoredUnlock> t;
    // A date key without a positive limit gets no row, so its date is never capped.
    for (const DateKey& d : kDateKeys)
      if (d.longestAheadSeconds > 0) t.push_back({std::string(d.name), d.longestAheadSeconds});
    return t;
  }();
  return table;
}

const std::vector<std::string>& StoredTexts() {
  static const std::vector<std::string> table = [] {
    std::vector<std::string> t;
    for (const TextKey& k : kTextKeys) t.emplace_back(k.name);
    return t;
  }();
  return table;
}

// With now at 12:00 and a longest wait of 3600 s, an unlock at 15:00 becomes 13:00, while 12:30 or
// a time already past stays.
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
    // An absent key reads as 0 and then 1 and is skipped, so no default is written into the store.
    if (a != b) continue;
    // std::clamp requires min <= max, so each row of the key lists must keep that order.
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
    // A date within its limit is neither rewritten nor counted; the result counts changed keys
    // only.
    if (capped == *parsed) continue;
    platform::LogWarning("Save: {} is {}, further ahead than the clock allows; using {}", u.key, text,
                         capped.ToIso());
    store.SetString(u.key, capped.ToIso());
    ++changed;
  }
  return changed;
}

}  // namespace game
