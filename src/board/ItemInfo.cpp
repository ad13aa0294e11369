#include "board/ItemInfo.h"

#include "platform/ui/Image.h"

namespace game {

void ItemInfo::InitDummy(int fromSlotId, int id) {
  slotId = fromSlotId;
  itemId = id;
  platform::Image* img = visualRenderer.Get();
  if (!img) return;
  img->sprite = nullptr;
  if (!listImg.empty()) {
    const size_t i = id >= 0 && id < static_cast<int>(listImg.size()) ? static_cast<size_t>(id) : 0;
    img->sprite = listImg[i];
  }
  // Without a picture the image would draw as a solid block.
  img->color = img->sprite ? platform::Color::White() : platform::Color::Clear();
}

}  // namespace game
