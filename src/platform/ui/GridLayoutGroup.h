#pragma once
// Children in a grid of equal cells.

#include "platform/ui/LayoutGroup.h"

namespace platform {

/// Fills rows from the top-left (or columns, with StartAxis::Vertical); every child gets the cell size.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  enum class StartAxis { Horizontal, Vertical };

  Vector2 cellSize{100.f, 100.f};
  Vector2 spacing{0.f, 0.f};
  /// Flexible: as many columns as fit the width.
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  StartAxis startAxis = StartAxis::Horizontal;

  void OnCanvasLayout() override;
};

}  // namespace platform
