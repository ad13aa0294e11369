#pragma once
// The key-value store of the running game, for the components that keep progress in it.

#include "platform/Forward.h"

namespace game {

/// The current engine's store, or null (no engine, or a bare test without a store).
platform::KeyValueStore* Store();

}  // namespace game
