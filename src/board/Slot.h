#pragma once
// One cell of the merge board, or a pipe cell: holds at most one item and keeps it in the store.

#include <functional>

#include "base/ItemIds.h"
#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/scene/Template.h"

namespace game {

class Item;

enum class SlotState { Empty = 0, Full = 1 };

class Slot : public platform::Component {
 public:
  /// Item ids a cell can hold; the store marks an empty cell with kEmptyId.
  static constexpr int kEmptyId = items::kEmpty;
  static constexpr int kMaxItemId = items::kLast;

  // Scene data.
  /// A pipe cell tells its pipe whether it is now empty (pipe cells only).
  std::function<void(bool empty)> onStateChanged;
  /// The item object created in the cell.
  platform::Template templateSlot;
  /// Background picture given to every item created in this cell.
  const platform::Sprite* img = nullptr;

  /// Cell number, set by the board.
  int id = 0;
  platform::Ref<Item> currentItem;
  SlotState state = SlotState::Empty;
  /// The item id read from the store at start.
  int itemId = kEmptyId;

  /// Restores the stored item (and the first-play pick of cell 0).
  void Start() override;

  /// Puts a new item of `id` into the cell (replacing any item there).
  void CreateItem(int newItemId);
  /// Removes the item; the cell is empty.
  void ItemGrabbed();
  /// Sets the state, stores it and tells a pipe whether it now has nothing to fire.
  void ChangeStateTo(SlotState newState);

  /// The held item's id, or kEmptyId.
  int HeldId() const;
};

}  // namespace game
