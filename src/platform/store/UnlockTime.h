#pragma once
// A stored moment that unlocks something (the next daily claim, the free spin, the free game),
// read through the device clock's trips. When the clock is set back past such a moment, waiting
// for it would lock the player out for as long as the clock went back; so the moment gone by is
// then now plus the longest wait, recorded beside the stored one (under CappedKey) so that later
// starts keep it instead of pushing it along with their own now. The stored moment itself is
// never written over: once the clock is right again it counts as it was, and a trip back and
// forth gives nothing extra.

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Clock.h"

namespace platform {

class KeyValueStore;

/// The key under which the moment gone by in place of `key`'s is recorded.
std::string CappedKey(std::string_view key);

/// The moment to go by for `stored` at `now`: `stored` itself while it lies at most
/// `longestWaitSeconds` ahead of now; else `cap` when that is no further ahead; else now plus the
/// wait, which becomes `cap` (and `*capMade` is set, for the caller to record it).
DateTime UnlockAt(DateTime stored, std::optional<DateTime>& cap, DateTime now, double longestWaitSeconds,
                  bool* capMade);

/// The cap recorded for the stored text `storedText` under CappedKey(key); none when there is
/// none, or it was recorded for another stored moment (one written since).
std::optional<DateTime> ReadCap(KeyValueStore& store, std::string_view key, std::string_view storedText);
/// Records `cap` as the moment gone by for the stored text `storedText` of `key`.
void WriteCap(KeyValueStore& store, std::string_view key, DateTime cap, std::string_view storedText);

/// The moment to go by for the unlock stored under `key` (UnlockAt), recording a cap when one is
/// made; none when the key holds no readable date.
std::optional<DateTime> ReadUnlock(KeyValueStore& store, std::string_view key, DateTime now,
                                   double longestWaitSeconds);

}  // namespace platform
