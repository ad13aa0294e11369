/*
 * Passes drags to the board: begin and end both send a raycast, told apart by the last argument,
 * and moves in between shift the carried item. Without a board they do nothing.
 */
#include "merge/MergePlace.h"

#include "merge/GameController.h"
#include "platform/PointerEvent.h"

namespace game {

void MergePlace::OnBeginDrag(platform::PointerEventData& e) {
  if (GameController* board = gameController.Get())
    board->SendRayCast(e.position, {parenDrag.Get(), false}, false);
}

void MergePlace::OnDrag(platform::PointerEventData& e) {
  if (GameController* board = gameController.Get()) board->MoveCarry(e.position);
}

void MergePlace::OnEndDrag(platform::PointerEventData& e) {
  if (GameController* board = gameController.Get())
    board->SendRayCast(e.position, {parenDrag.Get(), false}, true);
}

}  // namespace game
