#pragma once
// Upgrade levels read from the store: a negative value (a damaged save) reads as 0 with a warning.

#include <string_view>

namespace game {

/// The stored level under `key` (default `def`), never below 0.
int ReadStoredLevel(std::string_view key, int def = 0);

}  // namespace game
