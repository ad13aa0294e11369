#pragma once
// The item shown in a merge cell: a pick of one id.

#include <vector>

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class Slot;

class Item : public platform::Component {
 public:
  /// Pictures by item id; an id past the end shows the last one.
  std::vector<const platform::Sprite*> listImg;
  int id = 0;
  platform::Ref<Slot> parentSlot;
  /// The pick's picture.
  platform::Ref<platform::Image> visualRenderer;
  /// The cell's background picture behind the pick (the cell's img).
  platform::Ref<platform::Image> background;

  void Init(int itemId, Slot* slot);
};

/// Shows picture `index` of `pictures` on `image`, or none past the list's end; an image without
/// a picture is made clear, since it would draw as a solid block.
void ShowItemPicture(platform::Image* image, const std::vector<const platform::Sprite*>& pictures, size_t index);

}  // namespace game
