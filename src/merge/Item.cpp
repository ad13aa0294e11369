/*
 * Ties an item to its id and slot and picks its picture by id.
 */
#include "merge/Item.h"

#include "merge/Slot.h"
#include "platform/Image.h"

namespace game {

void Item::Init(int itemId, Slot* slot) {
  id = itemId;
  parentSlot = slot;
  if (platform::Image* img = visualRenderer.Get(); img && !listImg.empty()) {
    // Ids outside the list take the last picture: with five, 7 gives index 4.
    const size_t i = itemId >= 0 && itemId < static_cast<int>(listImg.size()) ? static_cast<size_t>(itemId)
                                                                              : listImg.size() - 1;
    img->sprite = listImg[i];
  }
}

}  // namespace game
