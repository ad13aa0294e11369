/*
 * Runs the drags of the merge board and places the items that arrive from elsewhere. A drag calls
 * SendRayCast at its start to lift an item into carryingItem, MoveCarry while it moves, and
 * SendRayCast again at its end to drop, merge, swap or return it. MergePlace drives the same steps
 * on the same state, so one item at most is carried across both surfaces. Between lifting and
 * dropping, the drag copy alone holds the item's id, so each way out of a drag has to write it
 * back to a cell.
 */
#include "board/GameController.h"

#include <algorithm>

#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "board/Item.h"
#include "board/ItemInfo.h"
#include "board/Slot.h"
#include "feedback/AudioManager.h"
#include "feedback/HapticVibroController.h"
#include "hub/GameManager.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"

namespace game {

using platform::Vector2;
using platform::Vector3;

namespace {

void Call(const std::function<void()>& fn) {
  if (fn) fn();
}

}  // namespace

void GameController::Awake() {
  instance = this;
  // Numbered here, before any cell starts and reads its stored key.
  slotDictionary.clear();
  for (size_t i = 0; i < slots.size(); ++i) {
    if (Slot* s = slots[i].Get()) {
      s->id = static_cast<int>(i);
      slotDictionary[s->id] = s;
    }
  }
}

// Another controller may have taken over the instance in its own Awake; then it must stay set.
void GameController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Numbers the cells a second time so that those JoinCells added after Awake get into
// slotDictionary too. The stored values replace the members' initial ones from here on.
void GameController::Start() {
  lvlUpdateItem = ReadInt(keys::LvlUpdateItem);
  baseSlots = 6;
  slotDictionary.clear();
  for (size_t i = 0; i < slots.size(); ++i) {
    if (Slot* s = slots[i].Get()) {
      s->id = static_cast<int>(i);
      slotDictionary[s->id] = s;
    }
  }
  if (ReadInt(keys::Tutorial) == 0) {
    isTutorial = true;
    isTutorBuyItem = true;
  }
  maxLevelMergeItem = ReadInt(keys::MaxLevelMergeItem);
  IsMiniTutorDynamite = ReadInt(keys::MiniTutorDynamite);
  probabilityItemLevel = ReadInt(keys::ProbabilityItemLevel);
}

GameController::DragSurface GameController::BoardSurface() {
  return {parenDrag.Get(), true};
}

void GameController::OnBeginDrag(platform::PointerEventData& e) {
  // The pick under the finger's press, not under where the drag was first noticed: a quick
  // flick is already past the cell (or over the neighbour) by then.
  SendRayCast(e.pressPosition, BoardSurface(), false);
  MoveCarry(e.position);
}

void GameController::OnDrag(platform::PointerEventData& e) {
  MoveCarry(e.position);
}

void GameController::OnEndDrag(platform::PointerEventData& e) {
  SendRayCast(e.position, BoardSurface(), true);
  // Checked after the drop but before the overlay is hidden, because its active state is what
  // tells that a special pick was carried. The hint completes wherever the pick was dropped, even
  // if it went back to its cell.
  platform::GameObject* overlay = shadowRedCanvasMini.Get();
  if (overlay && overlay->activeSelf() && IsMiniTutorDynamite == 0) {
    IsMiniTutorDynamite = 1;
    Call(tutorMiniTutorDynamiteCompleted);
  }
  ShowOverlay(false);
}

void GameController::MoveCarry(Vector2 screen) {
  if (ItemInfo* carry = carryingItem.Get())
    carry->transform()->SetPosition(platform::RectTransform::ScreenToWorldPoint(screen));
}

void GameController::SendRayCast(Vector2 screen, const DragSurface& surface, bool atDragEnd) {
  std::vector<platform::GameObject*> hits;
  if (platform::EventSystem* events = platform::EventSystem::current()) hits = events->RaycastAll(screen);
  // Runs at both ends of each board drag while isTutorial is set, whether or not a cell was hit,
  // so the callback has to accept repeats.
  if (surface.isBoard && isTutorial) Call(tutorSetStep2Completed);

  Slot* cell = nullptr;
  for (platform::GameObject* g : hits) {
    if (g && g->CompareTag(Tags::Slot)) {
      cell = g->GetComponent<Slot>();
      break;
    }
  }
  if (!cell) {
    if (carryingItem) OnItemCarryFail();
    return;
  }

  ItemInfo* carry = carryingItem.Get();
  if (cell->state == SlotState::Full && !carry) {
    // A drag that ends over an item without carrying one picks nothing up: there is no finger
    // left to carry it.
    if (atDragEnd) return;
    Item* item = cell->currentItem.Get();
    const int id = item ? item->id : Slot::kEmptyId;
    platform::GameObject* layer = surface.parenDrag;
    platform::GameObject* copy =
        platform::InstantiateIn(*gameObject()->scene(), itemDummy, cell->transform()->position(), 0.f,
                                layer ? &layer->transform : nullptr);
    copy->transform.localScale = Vector3(1.25f, 1.25f, 1.25f);
    ItemInfo* info = copy->GetComponent<ItemInfo>();
    // Checked before the cell is touched: if the template has no ItemInfo, the item simply stays
    // where it is.
    if (!info) {
      platform::Destroy(copy);
      return;
    }
    info->InitDummy(cell->id, id);
    carryingItem = info;
    cell->ItemGrabbed();
    PlaySound(Sound::BtnClick);
    if (surface.isBoard && id > kMaxMergedId) {
      ShowOverlay(true);
      if (IsMiniTutorDynamite == 0) {
        // The key is stored at pick-up, while the member stays 0 until OnEndDrag completes the
        // hint. Until then, lifting another special pick calls the hint again.
        WriteInt(keys::MiniTutorDynamite, 1);
        Call(tutorMiniTutorDynamite);
      }
    }
    return;
  }

  if (!carry) return;

  // The item's own cell counts as empty during the drag, so letting go over it ends here as well.
  if (cell->state == SlotState::Empty) {
    cell->CreateItem(carry->itemId);
    RemoveCarry();
    if (surface.isBoard && cell->id == kFirstPipeCell) Call(tutorSetStep3Completed);
    return;
  }

  Item* target = cell->currentItem.Get();
  const int targetId = target ? target->id : Slot::kEmptyId;
  // Two items of id 4 become one of id 5. Two of id 16, or two equal special picks, do not merge
  // and take the swap below.
  if (targetId == carry->itemId && carry->itemId < kMaxMergedId) {
    OnItemMergedWithTarget(cell->id, cell->id >= baseSlots);
    PlaySound(Sound::Pop);
    return;
  }
  // Both values are copied first because RemoveCarry destroys the copy they live in. Example: id 3
  // from cell 0 dropped on id 7 in cell 4 leaves 3 in cell 4 and 7 in cell 0.
  const int fromSlot = carry->slotId;
  const int carriedId = carry->itemId;
  cell->CreateItem(carriedId);
  RemoveCarry();
  if (Slot* from = GetSlotById(fromSlot)) from->CreateItem(targetId);
  PlaySound(Sound::BtnClick);
}

void GameController::OnItemMergedWithTarget(int targetSlotId, bool /*isMiniSlot*/) {
  Slot* cell = GetSlotById(targetSlotId);
  ItemInfo* carry = carryingItem.Get();
  if (!cell || !carry) return;
  const int carried = carry->itemId;
  cell->CreateItem(carried + 1);
  RemoveCarry();
  // The record counts the level of the items merged: two items of the record's level are no
  // news, two above it raise it by one.
  if (maxLevelMergeItem < carried) {
    ++maxLevelMergeItem;
    WriteInt(keys::MaxLevelMergeItem, maxLevelMergeItem);
    if (GameManager* hub = GameManager::Instance) {
      // The pipe cells' confetti is the small one.
      if (cell->id > 5)
        hub->OnEnableEffectConfettiMergeMini(cell->transform()->position());
      else
        hub->OnEnableEffectConfettiMerge(cell->transform()->position());
    }
    PlaySound(Sound::MagicEffect);
  }
  if (HapticVibroController* haptic = HapticVibroController::Instance) haptic->OnVibrationLight();
}

void GameController::OnItemCarryFail() {
  ItemInfo* carry = carryingItem.Get();
  if (!carry) return;
  const int id = carry->itemId;
  Slot* home = GetSlotById(carry->slotId);
  RemoveCarry();
  // A reward may have filled the cell meanwhile (it is stored as empty during the drag): then
  // the item takes the first free board cell, and only a full board replaces the reward.
  if (home && home->state == SlotState::Full) {
    for (int i = 0; i < baseSlots; ++i) {
      if (Slot* s = GetSlotById(i); s && s->state == SlotState::Empty) {
        home = s;
        break;
      }
    }
  }
  if (home) home->CreateItem(id);
}

// The finger may still be down. The rest of that drag then finds nothing carried and moves no
// item.
void GameController::OnReturnItemCarry() {
  if (carryingItem) OnItemCarryFail();
  ShowOverlay(false);
}

void GameController::RemoveCarry() {
  if (ItemInfo* carry = carryingItem.Get()) platform::Destroy(carry->gameObject());
  carryingItem.Reset();
}

void GameController::ShowOverlay(bool value) {
  if (platform::GameObject* overlay = shadowRedCanvasMini.Get()) overlay->SetActive(value);
}

bool GameController::AllSlotsOccupied() const {
  for (int i = 0; i < baseSlots; ++i) {
    Slot* s = GetSlotById(i);
    if (s && s->state != SlotState::Full) return false;
  }
  return true;
}

Slot* GameController::GetSlotById(int id) const {
  auto it = slotDictionary.find(id);
  return it != slotDictionary.end() ? it->second : nullptr;
}

// The result can be full, or null, so callers check for both. With one free cell in six, all 51
// draws miss it with a chance of (5/6)^51, about 0.01 %.
Slot* GameController::RandomBoardCellPreferEmpty() {
  platform::Random& random = platform::Engine::Get().random;
  Slot* cell = GetSlotById(random.Range(0, baseSlots));
  for (int redraw = 0; redraw < 50 && (!cell || cell->state == SlotState::Full); ++redraw)
    cell = GetSlotById(random.Range(0, baseSlots));
  return cell;
}

void GameController::PlaceRandomItem() {
  // The random draw below ends only on an empty cell, so a full board has to leave here. It also
  // keeps the tutorial's pick pending for the next call.
  if (AllSlotsOccupied()) return;
  if (isTutorBuyItem) {
    isTutorBuyItem = false;
    if (Slot* s = GetSlotById(1)) s->CreateItem(0);
    return;
  }
  platform::Random& random = platform::Engine::Get().random;
  Slot* cell = nullptr;
  while (!cell || cell->state != SlotState::Empty) cell = GetSlotById(random.Range(0, baseSlots));

  const int p = probabilityItemLevel;
  // The shop counts the picks bought (this one included) and stores the count before it asks for
  // the item, so the stored counter is the shop's.
  const int n = ReadInt(keys::LvlItem);
  // A special pick is due once n reaches p * (p - 4). From p = 5 that is the 5th pick, then the
  // 12th (6 * 2), the 21st (7 * 3) and the 32nd (8 * 4). If n is already past several of these,
  // each purchase gives a special pick until p catches up.
  if (p * (p - 4) - n <= 0) {
    ++probabilityItemLevel;
    WriteInt(keys::ProbabilityItemLevel, probabilityItemLevel);
    const int id = n == 5 ? kDynamiteId : (random.Value() > 0.5f ? kDynamiteId : kFireBallId);
    cell->CreateItem(id);
    if (GameManager* hub = GameManager::Instance) hub->SpawnFireEffectAddBoostItem(cell->transform()->position(), n == 5);
    return;
  }
  cell->CreateItem(lvlUpdateItem);
}

void GameController::AddItemCase(platform::GameObject* icon, int idItem) {
  Slot* cell = RandomBoardCellPreferEmpty();
  if (!cell) return;
  if (!icon) {
    cell->CreateItem(idItem);
    return;
  }
  // The delay and the shrink take half a second each, so they end together with the one-second
  // flight.
  platform::Tweens::DOScale(&icon->transform, 0.5f, 0.5f).SetDelay(0.5f).SetEase(platform::Ease::OutSine);
  platform::Ref<GameController> self(this);
  // The cell is not reserved during the flight and may be gone or filled on landing, hence the
  // weak reference and the second look at its state.
  platform::Ref<Slot> target(cell);
  platform::Ref<platform::GameObject> iconRef(icon);
  platform::Tweens::DOMove(&icon->transform, cell->transform()->position(), 1.f)
      .SetEase(platform::Ease::InBack)
      .OnComplete([self, target, iconRef, idItem] {
        if (iconRef) iconRef->SetActive(false);
        if (Slot* s = target.Get()) {
          if (s->state == SlotState::Full) s->ItemGrabbed();
          s->CreateItem(idItem);
        }
      });
}

void GameController::AddItemFortuneWheel(int idItem) {
  Slot* cell = RandomBoardCellPreferEmpty();
  if (!cell) return;
  if (cell->state == SlotState::Full) cell->ItemGrabbed();
  cell->CreateItem(idItem);
}

// Covers the pipe cells too. When lvlUpdateItem goes from 3 to 4, each 3 becomes a 4 but a 2
// stays; an item being carried is in no cell and keeps its id.
void GameController::UpdateAllSlotIncreaseLvlItem() {
  for (auto& ref : slots) {
    Slot* s = ref.Get();
    if (s && s->state == SlotState::Full && s->HeldId() == lvlUpdateItem - 1) s->CreateItem(lvlUpdateItem);
  }
}

void GameController::IncreaseLvlUpdateItem() {
  ++lvlUpdateItem;
  UpdateAllSlotIncreaseLvlItem();
}

void GameController::ClearAllSlots() {
  for (auto& ref : slots) {
    Slot* s = ref.Get();
    if (s && s->state == SlotState::Full) s->ItemGrabbed();
  }
  if (Slot* pipe = GetSlotById(kFirstPipeCell)) pipe->CreateItem(5);
}

void GameController::TransferAllItemsFromMiniSlots() {
  const int count = static_cast<int>(slots.size());
  // With nine cells this visits 6, 7 and 8; the max keeps the index from going negative on a
  // shorter list.
  for (int i = std::max(0, count - 3); i < count; ++i) {
    Slot* s = slots[static_cast<size_t>(i)].Get();
    if (!s || s->state != SlotState::Full) continue;
    const int id = s->HeldId();
    s->ItemGrabbed();
    AddItemFortuneWheel(id);
  }
}

}  // namespace game
