#pragma once
// Where the merge board stands and how its cells are laid out. Interface sizes in reference pixels
// of the 1080 x 1920 canvas; the board's centre is WorldLayout.h's kBoardCenterY.

#include "base/StoredKeys.h"

namespace game::layout {

// Merge board (interface, bottom panel): 3 x 2 cells, numbered row by row from the top left.
inline constexpr int kBoardColumns = 3;
inline constexpr int kBoardRows = 2;
inline constexpr int kBoardCells = kBoardColumns * kBoardRows;
static_assert(kBoardCells == limits::kBoardCells);
inline constexpr float kBoardCellSize = 160.f;
inline constexpr float kBoardCellSpacing = 14.f;
inline constexpr float kBoardPadding = 18.f;
/// Picture of an item inside its cell, as a fraction of the cell.
inline constexpr float kItemPictureFraction = 0.8f;

}  // namespace game::layout
