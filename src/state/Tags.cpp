/*
 * Turns item ids into pick tags and joins names with indexes into store keys.
 */
#include "state/Tags.h"

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace game {

std::string_view Tags::ShovelForItem(int itemId) {
  // Ids start at 0 and tags at 1, so id 18 gives "Shovel_19" and 19 is refused.
  if (itemId < 0 || itemId >= static_cast<int>(Shovels.size())) {
    platform::LogWarning("Tags: no pick tag for item id {}", itemId);
    return Untagged;
  }
  return Shovels[static_cast<std::size_t>(itemId)];
}

std::string Tags::Key(std::string_view tag, int index) {
  return fmt::format("{0}_{1}", tag, index);
}

std::string Tags::CaseKey(int caseId) {
  return fmt::format("case_{0}", caseId);
}

}  // namespace game
