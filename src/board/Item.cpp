#include "board/Item.h"

#include "board/Slot.h"
#include "platform/ui/Image.h"

namespace game {

void Item::Init(int itemId, Slot* slot) {
  id = itemId;
  parentSlot = slot;
  platform::Image* img = visualRenderer.Get();
  if (!img) return;
  img->sprite = nullptr;
  if (!listImg.empty()) {
    const size_t i = itemId >= 0 && itemId < static_cast<int>(listImg.size()) ? static_cast<size_t>(itemId)
                                                                              : listImg.size() - 1;
    img->sprite = listImg[i];
  }
  // Without a picture the image would draw as a solid block.
  img->color = img->sprite ? platform::Color::White() : platform::Color::Clear();
}

}  // namespace game
