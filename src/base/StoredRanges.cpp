#include "base/StoredRanges.h"

#include <algorithm>
#include <limits>

#include "base/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/UnlockTime.h"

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
  // A date a clock set back leaves far ahead is never written over: the moment gone by in its
  // place is recorded beside it, and the date counts again once the clock is right.
  for (const StoredUnlock& u : StoredUnlocks()) platform::ReadUnlock(store, u.key, now, u.longestWaitSeconds);
  return changed;
}

}  // namespace game
