/*
 * Reads one integer from the store, falling back to the default when there is no engine or store.
 */
#include "state/StoredLevel.h"

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace game {

int ReadStoredLevel(std::string_view key, int def) {
  platform::Engine* engine = platform::Engine::Current();
  platform::KeyValueStore* store = engine ? engine->store() : nullptr;
  int value = store ? store->GetInt(key, def) : def;
  // This also catches a negative `def`. Only the result is corrected; the stored value stays.
  if (value < 0) {
    platform::LogWarning("Stored {} is {}, below 0; reading it as 0", key, value);
    return 0;
  }
  return value;
}

}  // namespace game
