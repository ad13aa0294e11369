#include "board/MergePlace.h"

#include "board/GameController.h"
#include "platform/ui/PointerEvent.h"

namespace game {

void MergePlace::OnBeginDrag(platform::PointerEventData& e) {
  // The pick under the press, as on the board: a quick flick is already off the cell.
  if (GameController* board = gameController.Get()) {
    board->SendRayCast(e.pressPosition, {parenDrag.Get(), false}, false);
    board->MoveCarry(e.position);
  }
}

void MergePlace::OnDrag(platform::PointerEventData& e) {
  if (GameController* board = gameController.Get()) board->MoveCarry(e.position);
}

void MergePlace::OnEndDrag(platform::PointerEventData& e) {
  if (GameController* board = gameController.Get())
    board->SendRayCast(e.position, {parenDrag.Get(), false}, true);
}

}  // namespace game
