/*
 * Looks the store up afresh on every call and caches nothing.
 */
#include "base/GameStore.h"

#include "platform/Engine.h"

namespace game {

platform::KeyValueStore* Store() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->store() : nullptr;
}

}  // namespace game
