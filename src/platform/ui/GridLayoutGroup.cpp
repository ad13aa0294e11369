/*
 * Works out columns and rows from the constraint or the space inside the padding, aligns the block
 * of cells, then places each child by its index. Both counts stay at least 1, which the divisions
 * rely on.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void GridLayoutGroup::OnCanvasLayout() {
  auto* self = gameObject()->GetComponent<RectTransform>();
  if (!self) return;
  std::vector<RectTransform*> kids = LayoutChildren();
  if (kids.empty()) return;
  const int n = static_cast<int>(kids.size());
  Rect r = self->rect();
  float innerW = r.width - padding.left - padding.right, innerH = r.height - padding.top - padding.bottom;

  int cols = 1, rows = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cols = std::max(1, constraintCount);
    // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
    rows = (n + cols - 1) / cols;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
    cols = (n + rows - 1) / rows;
  } else if (startAxis == StartAxis::Horizontal) {
    // The last cell needs no gap after it, so one spacing is added first: 320 wide with cells of
    // 100 and spacing 10 gives 330 / 110 = 3. The 1e-3 keeps rounding from losing a column that
    // just fits.
    cols = std::max(1, static_cast<int>(std::floor((innerW + spacing.x + 1e-3f) / (cellSize.x + spacing.x))));
    rows = (n + cols - 1) / cols;
  } else {
    rows = std::max(1, static_cast<int>(std::floor((innerH + spacing.y + 1e-3f) / (cellSize.y + spacing.y))));
    cols = (n + rows - 1) / rows;
  }
  // The block is as large as the cells in use, placed by the alignment.
  int usedCols = startAxis == StartAxis::Horizontal ? std::min(cols, n) : cols;
  int usedRows = startAxis == StartAxis::Vertical ? std::min(rows, n) : rows;
  float blockW = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
  float blockH = usedRows * cellSize.y + (usedRows - 1) * spacing.y;
  Vector2 align = AnchorFractions(childAlignment);
  float x0 = padding.left + (innerW - blockW) * align.x;
  float y0 = padding.top + (innerH - blockH) * align.y;
  for (int i = 0; i < n; ++i) {
    // Filling down 3 rows puts child 4 at column 1, row 1.
    int col = startAxis == StartAxis::Horizontal ? i % cols : i / rows;
    int row = startAxis == StartAxis::Horizontal ? i / cols : i % rows;
    PlaceChild(*kids[i], x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y), cellSize.x,
               cellSize.y);
  }
}

}  // namespace platform
