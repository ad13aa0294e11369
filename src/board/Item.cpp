/*
 * Gives a cell's item its id, cell and picture, and holds the picture helper that ItemInfo shares.
 */
#include "board/Item.h"

#include "board/Slot.h"
#include "platform/ui/Image.h"

namespace game {

void Item::Init(int itemId, Slot* slot) {
  id = itemId;
  parentSlot = slot;
  // A negative id also shows the last picture. With an empty list, size() - 1 wraps to a huge
  // index, which ShowItemPicture treats as no picture.
  const bool known = itemId >= 0 && itemId < static_cast<int>(listImg.size());
  ShowItemPicture(visualRenderer.Get(), listImg, known ? static_cast<size_t>(itemId) : listImg.size() - 1);
}

void ShowItemPicture(platform::Image* image, const std::vector<const platform::Sprite*>& pictures, size_t index) {
  if (!image) return;
  image->sprite = index < pictures.size() ? pictures[index] : nullptr;
  image->color = image->sprite ? platform::Color::White() : platform::Color::Clear();
}

}  // namespace game
