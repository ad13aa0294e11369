#pragma once
// Layout groups place their children in a row or a column; Grid in GridLayoutGroup.h.

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/TextAnchor.h"
#include "platform/ui/UiBehaviour.h"

namespace platform {

class RectTransform;

/// Space inside a group's rectangle, in canvas units.
struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

/// Base of the groups: places the shown children that have a RectTransform and no
/// LayoutElement.ignoreLayout, in sibling order. Placed children are anchored to the group's
/// top-left corner; their positions (and sizes where the group controls them) are rewritten
/// every layout pass.
class LayoutGroup : public UiBehaviour {
 public:
  RectOffset padding;
  /// Where the block of children sits when it does not fill the group.
  TextAnchor childAlignment = TextAnchor::UpperLeft;

 protected:
  std::vector<RectTransform*> LayoutChildren() const;
  /// Places a child over the rectangle x, y (from the group's top-left corner, y down), w x h.
  static void PlaceChild(RectTransform& child, float x, float yDown, float w, float h);
  /// The child's size along an axis (0 x, 1 y): its LayoutElement preferred size, else its own.
  static float ChildSize(RectTransform& child, int axis);
  static float OwnSize(RectTransform& child, int axis);
};

/// A row (Horizontal) or column (Vertical) of children with spacing.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.f;
  /// The group sets the children's sizes (to their LayoutElement preferred size, or to fill
  /// when expanding); otherwise each child keeps its own size.
  bool childControlWidth = false;
  bool childControlHeight = false;
  /// The free space is shared out among the children.
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

 protected:
  void Arrange(int axis);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void OnCanvasLayout() override { Arrange(0); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void OnCanvasLayout() override { Arrange(1); }
};

}  // namespace platform
