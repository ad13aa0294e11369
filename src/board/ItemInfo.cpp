/*
 * Records a dragged item's id and source cell for the drop to read; a negative id shows picture 0.
 */
#include "board/ItemInfo.h"

#include "board/Item.h"
#include "platform/ui/Image.h"

namespace game {

void ItemInfo::InitDummy(int fromSlotId, int id) {
  slotId = fromSlotId;
  itemId = id;
  const bool known = id >= 0 && id < static_cast<int>(listImg.size());
  ShowItemPicture(visualRenderer.Get(), listImg, known ? static_cast<size_t>(id) : 0);
}

}  // namespace game
