/*
 * Collects the children a group may move, measures them and rewrites their anchors, size and
 * position. Arrange serves rows and columns with the same code by thinking in a main and a cross
 * axis, turning them back into x and y only in its calls to PlaceChild.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace platform {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* c : transform()->children()) {
    GameObject* g = c->gameObject;
    // Hidden children and those about to be destroyed take no slot, so the others close the gap.
    if (!g->activeSelf() || g->pendingDestroy()) continue;
    RectTransform* rt = g->GetComponent<RectTransform>();
    if (!rt) continue;
    if (auto* le = g->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

void LayoutGroup::PlaceChild(RectTransform& child, float x, float yDown, float w, float h) {
  child.anchorMin = {0, 1};
  child.anchorMax = {0, 1};
  child.sizeDelta = {w, h};
  // The anchored position is that of the pivot, with y up: x 10, yDown 20 and size 100 x 40 with a
  // centred pivot give (60, -40).
  child.SetAnchoredPosition({x + w * child.pivot.x, -(yDown + h * (1.f - child.pivot.y))});
}

float LayoutGroup::ChildSize(RectTransform& child, int axis) {
  if (auto* le = child.gameObject()->GetComponent<LayoutElement>(); le && le->enabled()) {
    float p = axis == 0 ? le->preferredWidth : le->preferredHeight;
    // Zero is a valid preferred size; only a negative one falls back to the child's own.
    if (p >= 0.f) return p;
  }
  return OwnSize(child, axis);
}

float LayoutGroup::OwnSize(RectTransform& child, int axis) {
  Rect r = child.rect();
  return axis == 0 ? r.width : r.height;
}

void HorizontalOrVerticalLayoutGroup::Arrange(int axis) {
  auto* self = gameObject()->GetComponent<RectTransform>();
  if (!self) return;
  std::vector<RectTransform*> kids = LayoutChildren();
  if (kids.empty()) return;
  Rect r = self->rect();
  const int cross = 1 - axis;
  float innerMain =
      axis == 0 ? r.width - padding.left - padding.right : r.height - padding.top - padding.bottom;
  float innerCross =
      cross == 0 ? r.width - padding.left - padding.right : r.height - padding.top - padding.bottom;
  bool controlMain = axis == 0 ? childControlWidth : childControlHeight;
  bool controlCross = cross == 0 ? childControlWidth : childControlHeight;
  bool expandMain = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  bool expandCross = cross == 0 ? childForceExpandWidth : childForceExpandHeight;
  Vector2 align = AnchorFractions(childAlignment);  // x: 0 left; y: 0 top
  float alignMain = axis == 0 ? align.x : align.y, alignCross = cross == 0 ? align.x : align.y;

  std::vector<float> sizes;
  // Relies on the early return for an empty list, since size() - 1 is unsigned and would wrap.
  float total = spacing * static_cast<float>(kids.size() - 1);
  for (RectTransform* k : kids) {
    sizes.push_back(controlMain ? ChildSize(*k, axis) : OwnSize(*k, axis));
    total += sizes.back();
  }
  // With 300 inside, children of 50 and 100 and a spacing of 10, 140 is free and each slot grows
  // by 70. Children that overflow are not shrunk.
  float extra = expandMain ? std::max(0.f, (innerMain - total) / static_cast<float>(kids.size())) : 0.f;
  float used = total + extra * static_cast<float>(kids.size());
  float pos = (innerMain - used) * alignMain;
  // Children that overflow start at the leading edge, whatever the alignment.
  if (pos < 0) pos = 0;
  for (size_t i = 0; i < kids.size(); ++i) {
    float slot = sizes[i] + extra;
    // A controlled child fills its slot; any other keeps its size and is aligned within the slot.
    float mainSize = controlMain ? slot : sizes[i];
    float mainAt = pos + (slot - mainSize) * alignMain;
    float crossSize =
        controlCross ? (expandCross ? innerCross : ChildSize(*kids[i], cross)) : OwnSize(*kids[i], cross);
    float crossAt = (innerCross - crossSize) * alignCross;
    if (axis == 0)
      PlaceChild(*kids[i], padding.left + mainAt, padding.top + crossAt, mainSize, crossSize);
    else
      PlaceChild(*kids[i], padding.left + crossAt, padding.top + mainAt, crossSize, mainSize);
    pos += slot + spacing;
  }
}

}  // namespace platform
