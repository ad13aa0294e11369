/*
 * Turns an item id into its pick tag; an id outside Shovels gives Untagged and a warning.
 */
#include "state/Tags.h"

#include "platform/core/Log.h"

namespace game {

std::string_view Tags::ShovelForItem(int itemId) {
  if (itemId < 0 || itemId >= static_cast<int>(Shovels.size())) {
    platform::LogWarning("Tags: no pick tag for item id {}", itemId);
    return Untagged;
  }
  return Shovels[static_cast<std::size_t>(itemId)];
}

}  // namespace game
