#pragma once
// The copy of an item that follows the finger while it is dragged.

#include <vector>

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class ItemInfo : public platform::Component {
 public:
  /// Pictures by item id; an id past the end shows the first one.
  std::vector<const platform::Sprite*> listImg;
  /// The cell the item was taken from.
  int slotId = 0;
  int itemId = 0;
  platform::Ref<platform::Image> visualRenderer;

  void InitDummy(int fromSlotId, int id);
};

}  // namespace game
