/*
 * Records an item's source slot and id and shows the matching picture.
 */
#include "merge/ItemInfo.h"

#include "platform/Image.h"

namespace game {

void ItemInfo::InitDummy(int fromSlotId, int id) {
  slotId = fromSlotId;
  itemId = id;
  if (platform::Image* img = visualRenderer.Get(); img && !listImg.empty()) {
    // Ids outside the list take picture 0.
    const size_t i = id >= 0 && id < static_cast<int>(listImg.size()) ? static_cast<size_t>(id) : 0;
    img->sprite = listImg[i];
  }
}

}  // namespace game
