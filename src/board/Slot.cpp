/*
 * Restores a board cell's item from the store, builds the item object from the cell's template,
 * and writes the held id back at every state change. Start and CreateItem lead into ChangeStateTo,
 * which sets the state, stores HeldId and then calls the listener. HeldId needs both a Full state
 * and a live item, so both must be in place before anything is stored.
 */
#include "board/Slot.h"

#include "base/StoredKeys.h"
#include "board/Item.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {

void Slot::Start() {
  itemId = ReadInt(keys::Slot, id);
  if (itemId < kEmptyId || itemId > kMaxItemId) {
    platform::LogWarning("Slot {}: stored item {} is not an item id; the cell starts empty", id, itemId);
    itemId = kEmptyId;
  }
  if (itemId != kEmptyId) CreateItem(itemId);
  // A first-time player finds the tutorial's pick in cell 0.
  if (id == 0 && ReadInt(keys::Tutorial) == 0) CreateItem(0);
}

void Slot::CreateItem(int newItemId) {
  if (Item* old = currentItem.Get()) {
    platform::Destroy(old->gameObject());
    currentItem.Reset();
  }
  if (!templateSlot) {
    platform::LogWarning("Slot {}: no item template; item {} not shown", id, newItemId);
    return;
  }
  platform::GameObject* g = platform::InstantiateIn(*gameObject()->scene(), templateSlot,
                                                    transform()->position(), 0.f, transform());
  if (auto* rect = g->GetComponent<platform::RectTransform>()) rect->SetAnchoredPosition({0.f, 0.f});
  g->transform.localPosition = platform::Vector3::Zero();
  g->transform.localScale = platform::Vector3::One();
  Item* item = g->GetComponent<Item>();
  // A copy without an Item component is destroyed at once, or it would stay in the scene with no
  // cell holding it.
  if (!item) {
    platform::LogWarning("Slot {}: the item template has no Item", id);
    platform::Destroy(g);
    return;
  }
  if (platform::Image* bg = item->background.Get()) {
    bg->sprite = img;
    // Without a picture the background would draw as a solid block.
    if (!img) bg->color = platform::Color::Clear();
  }
  // currentItem is assigned before ChangeStateTo because the id stored there is read back through
  // it; the other way round, kEmptyId would be saved for a full cell.
  item->Init(newItemId, this);
  currentItem = item;
  ChangeStateTo(SlotState::Full);
}

void Slot::ItemGrabbed() {
  if (Item* item = currentItem.Get()) platform::Destroy(item->gameObject());
  currentItem.Reset();
  ChangeStateTo(SlotState::Empty);
}

void Slot::ChangeStateTo(SlotState newState) {
  state = newState;
  WriteInt(keys::Slot, id, HeldId());
  if (onStateChanged) onStateChanged(state == SlotState::Empty);
}

int Slot::HeldId() const {
  const Item* item = currentItem.Get();
  return state == SlotState::Full && item ? item->id : kEmptyId;
}

}  // namespace game
