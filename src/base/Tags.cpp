/*
 * Checked lookups between numeric ids and the tag texts of Tags.h, where an id outside the arrays
 * gets a fallback tag instead of reading past their end.
 */
#include "base/Tags.h"

#include "platform/core/Log.h"

namespace game {

std::string_view Tags::ShovelForItem(int itemId) {
  if (itemId < 0 || itemId >= static_cast<int>(Shovels.size())) {
    platform::LogWarning("Tags: no pick tag for item id {}", itemId);
    return Untagged;
  }
  return Shovels[static_cast<std::size_t>(itemId)];
}

// Compares whole texts: "Shovel_3" gives 2, "Shovel" gives -1.
int Tags::ShovelIndex(std::string_view tag) {
  for (std::size_t i = 0; i < Shovels.size(); ++i)
    if (tag == Shovels[i]) return static_cast<int>(i);
  return -1;
}

std::string_view Tags::OreTag(int idOre) {
  if (idOre < 0 || idOre >= static_cast<int>(OreTags.size())) return Dirt;
  return OreTags[static_cast<std::size_t>(idOre)];
}

}  // namespace game
