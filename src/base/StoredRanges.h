#pragma once
// The stored keys' ranges as lists (from the table in base/StoredKeys.h). A damaged or edited save
// is brought into range here, once, before any component reads it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Forward.h"
#include "platform/core/Clock.h"

namespace game {

struct StoredRange {
  std::string key;
  int min;
  int max;
};

/// A stored date that unlocks something: never further ahead of now than `longestWaitSeconds`.
struct StoredUnlock {
  std::string key;
  double longestWaitSeconds;
};

/// The table of every stored integer key (composite keys spelled out).
const std::vector<StoredRange>& StoredRanges();
/// The table of every stored unlock date.
const std::vector<StoredUnlock>& StoredUnlocks();

/// Every stored text key that is not a date (JSON records and the like), read as they come.
const std::vector<std::string>& StoredTexts();

/// Clamps every stored number of the tables into its range, writing the clamped value back, with
/// one warning per key changed; all in one batch. Returns how many keys were changed. An unlock
/// date further ahead than the clock allows is left as it is, with the moment to go by recorded
/// beside it (platform::ReadUnlock).
int ClampStoredValues(platform::KeyValueStore& store, platform::DateTime now);

}  // namespace game
