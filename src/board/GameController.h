#pragma once
// The merge board: cells of pick items that the player drags to move, merge and swap, and the
// ways new items arrive (buying, cases, rewards).

#include <functional>
#include <map>
#include <vector>

#include "base/ItemIds.h"
#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneCheck.h"
#include "platform/scene/Template.h"

namespace game {

class ItemInfo;
class Slot;

class GameController : public platform::Component {
 public:
  static inline GameController* instance = nullptr;

  /// Ids 0..15 merge into the next; 16 is the highest level reached by merging.
  static constexpr int kMaxMergedId = 16;
  static constexpr int kDynamiteId = items::kDynamite;
  static constexpr int kFireBallId = items::kFireBall;
  /// The first pipe cell (the tutorial's drop target).
  static constexpr int kFirstPipeCell = 6;

  // Scene data.
  /// The drag copy (an ItemInfo).
  platform::Template itemDummy;
  /// Parent of the drag copy (the drag layer).
  platform::Ref<platform::GameObject> parenDrag;
  /// Overlay shown while a special pick is carried.
  platform::Ref<platform::GameObject> shadowRedCanvasMini;
  /// Every cell; a cell's number is its index.
  std::vector<platform::Ref<Slot>> slots;

  // Calls into the tutorial, the shop and the scene hub; the main scene wires them to those
  // components' instances, and an empty one is skipped.
  std::function<void()> tutorSetStep2Completed;
  std::function<void()> tutorSetStep3Completed;
  std::function<void()> tutorMiniTutorDynamite;
  std::function<void()> tutorMiniTutorDynamiteCompleted;

  platform::Ref<ItemInfo> carryingItem;
  std::map<int, Slot*> slotDictionary;
  /// Number of board cells (the rest are pipe cells).
  int baseSlots = 6;
  /// Id of the items that buying places.
  int lvlUpdateItem = 0;
  /// The next pick bought is the tutorial's.
  bool isTutorBuyItem = false;
  bool isTutorial = false;
  /// Highest level reached by merging.
  int maxLevelMergeItem = 1;
  /// The special-pick hint was finished.
  int IsMiniTutorDynamite = 0;
  /// Step of the special-pick schedule.
  int probabilityItemLevel = 5;

  /// What a drag surface adds to the board's drag steps: its drag layer, and whether the board's
  /// tutorial, special-pick overlay and shop refresh take part.
  struct DragSurface {
    platform::GameObject* parenDrag = nullptr;
    bool isBoard = true;
  };

  void DeclareRequired(platform::RequiredRefs& r) const override {
    OREFALL_NEEDS(r, tutorSetStep2Completed, tutorSetStep3Completed, tutorMiniTutorDynamite,
                  tutorMiniTutorDynamiteCompleted);
  }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  bool HandlesPointer() const override { return true; }
  void OnBeginDrag(platform::PointerEventData& e) override;
  void OnDrag(platform::PointerEventData& e) override;
  void OnEndDrag(platform::PointerEventData& e) override;

  /// The drag steps at a screen point (pixels, top-left origin), at the start or the end of a drag.
  void SendRayCast(platform::Vector2 screen, const DragSurface& surface, bool atDragEnd);
  /// Keeps the drag copy under the pointer.
  void MoveCarry(platform::Vector2 screen);

  /// A bought pick: the tutorial's, a special pick when the schedule says so, else one of
  /// lvlUpdateItem, on a random free board cell.
  void PlaceRandomItem();
  void BuyItem() { PlaceRandomItem(); }
  /// A case's pick flies from `icon` to a random board cell.
  void AddItemCase(platform::GameObject* icon, int idItem);
  /// A reward's pick on a random board cell (replacing an item when the board is full).
  void AddItemFortuneWheel(int idItem);
  bool AllSlotsOccupied() const;
  Slot* GetSlotById(int id) const;
  /// Every item one level under lvlUpdateItem becomes lvlUpdateItem.
  void UpdateAllSlotIncreaseLvlItem();
  void IncreaseLvlUpdateItem();
  /// A new world: every cell empty, then a pick of level 5 in the first pipe cell.
  void ClearAllSlots();
  /// The view leaves the mine: a carried item goes back.
  void OnReturnItemCarry();
  /// The last three cells hand their items to random board cells.
  void TransferAllItemsFromMiniSlots();
  void TutorCreateItem() { isTutorBuyItem = true; }
  void OnItemMergedWithTarget(int targetSlotId, bool isMiniSlot);
  /// The carried item goes back to its cell.
  void OnItemCarryFail();

 private:
  DragSurface BoardSurface();
  /// A board cell drawn at random, redrawn at most 50 times while it is full.
  Slot* RandomBoardCellPreferEmpty();
  /// Removes the drag copy: nothing is carried afterwards.
  void RemoveCarry();
  void ShowOverlay(bool value);
};

}  // namespace game
