/*
 * Computes an element's rectangle from its parent's and keeps the Transform's position in step
 * with the anchors. Sizes flow down from the parent: RectIn and AnchorReferenceIn do the
 * arithmetic, and the other methods fetch the parent's rectangle for them. lastLocal_ holds the
 * position last written here, so a different value in the Transform means that other code moved
 * it. Queries in screen or world space first bring the layout and the chain of ancestors up to
 * date.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {

Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

Vector2 XY(const Vector3& v) {
  return {v.x, v.y};
}

}  // namespace

// Looks only at the direct parent: an object without a RectTransform in between ends the chain,
// and the element is then sized as if it had no parent.
RectTransform* RectTransform::parentRect() const {
  Transform* p = transform() ? transform()->parent() : nullptr;
  return p ? p->gameObject->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
  if (RectTransform* p = parentRect()) {
    const Rect pr = p->rect();
    return RectIn(&pr);
  }
  return RectIn(nullptr);
}

// The span between the anchors adds to sizeDelta. In a parent 400 wide, anchors 0 to 1 with
// sizeDelta.x -20 give a width of 380, and a pivot of 0.5 puts the left edge at -190.
Rect RectTransform::RectIn(const Rect* pr) const {
  Vector2 size = sizeDelta;
  if (pr) {
    size.x += pr->width * (anchorMax.x - anchorMin.x);
    size.y += pr->height * (anchorMax.y - anchorMin.y);
  }
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
  RectTransform* p = parentRect();
  if (!p) return {};
  const Rect pr = p->rect();
  return AnchorReferenceIn(&pr);
}

// The pivot picks the point between the two anchors. For a parent rectangle from x -200 with width
// 400, anchors 0.25 and 0.75 with pivot 0 give -200 + 400 * 0.25 = -100.
Vector2 RectTransform::AnchorReferenceIn(const Rect* pr) const {
  if (!pr) return {};
  Vector2 a = Lerp2(anchorMin, anchorMax, pivot);
  return {pr->x + pr->width * a.x, pr->y + pr->height * a.y};
}

Vector2 RectTransform::anchoredPosition() const {
  Vector2 local = XY(transform()->localPosition);
  // Moved from outside since the last sync: the Transform holds the truth.
  if (!(local == lastLocal_)) return local - AnchorReference();
  return anchored_;
}

void RectTransform::Sync() {
  if (drivenByCanvas) return;
  if (RectTransform* p = parentRect()) {
    const Rect pr = p->rect();
    SyncIn(&pr);
  } else {
    SyncIn(nullptr);
  }
}

// If the Transform still holds lastLocal_, the element keeps its offset and follows its anchors:
// offset 10 with the reference moving from 50 to 80 takes it from 60 to 90. If other code had set
// it to 75, the offset becomes -5 and it stays at 75.
void RectTransform::SyncIn(const Rect* parentRect) {
  if (drivenByCanvas) return;
  Transform& t = *transform();
  Vector2 ref = AnchorReferenceIn(parentRect);
  Vector2 local = XY(t.localPosition);
  if (!(local == lastLocal_)) anchored_ = local - ref;
  Vector2 want = ref + anchored_;
  t.localPosition.x = want.x;
  t.localPosition.y = want.y;
  lastLocal_ = want;
}

void RectTransform::SyncChain() {
  SyncChainRect();
}

Rect RectTransform::SyncChainRect() {
  // The chain from the top down: each link synced in its parent's rectangle, then its own taken
  // from it (what rect() would give, without walking up again at every link).
  constexpr int kLinks = 32;
  RectTransform* chain[kLinks];
  int n = 0;
  for (RectTransform* r = this; r && n < kLinks; r = r->parentRect()) chain[n++] = r;
  Rect parent{};
  bool haveParent = false;
  // Reached by chains of more than 32 links: with 40, the array holds the nearest 32 and the
  // recursion syncs the 8 above them first.
  if (RectTransform* above = chain[n - 1]->parentRect()) {  // deeper than kLinks
    parent = above->SyncChainRect();
    haveParent = true;
  }
  // Runs from the outermost link down to this one, as each needs its parent's finished rectangle.
  // A root driven by its canvas keeps its position but still passes its rectangle on.
  for (int i = n - 1; i >= 0; --i) {
    chain[i]->SyncIn(haveParent ? &parent : nullptr);
    parent = chain[i]->RectIn(haveParent ? &parent : nullptr);
    haveParent = true;
  }
  return parent;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  Canvas::MarkLayoutDirty();
  anchored_ = position;
  // The canvas places this rectangle, so the offset is stored and the Transform left alone.
  if (drivenByCanvas) return;
  Vector2 want = AnchorReference() + position;
  transform()->localPosition.x = want.x;
  transform()->localPosition.y = want.y;
  // Without this, the next sync would take the write above for a move from outside.
  lastLocal_ = want;
}

// Solves RectIn's sum for sizeDelta: a width of 300 in a parent 400 wide with anchors 0 to 1 needs
// 300 - 400 = -100. Without a parent, sizeDelta becomes the size itself.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  float parentSize = 0.f;
  if (RectTransform* p = parentRect()) parentSize = i == 0 ? p->rect().width : p->rect().height;
  float span = i == 0 ? anchorMax.x - anchorMin.x : anchorMax.y - anchorMin.y;
  (i == 0 ? sizeDelta.x : sizeDelta.y) = size - parentSize * span;
  Canvas::MarkLayoutDirty();
  Sync();
}

void RectTransform::Set(Vector2 aMin, Vector2 aMax, Vector2 p, Vector2 pos, Vector2 size) {
  anchorMin = aMin;
  anchorMax = aMax;
  pivot = p;
  sizeDelta = size;
  // Comes last because it works out the position from the anchors and pivot set above.
  SetAnchoredPosition(pos);
}

void RectTransform::StretchToParent(float inset) {
  // The inset is taken off both sides: 10 in a parent 400 wide gives a sizeDelta of -20, so 380
  // remain and the centred pivot leaves 10 at each edge.
  Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2.f * inset, -2.f * inset});
}

void RectTransform::GetLocalCorners(Vector3 c[4]) const {
  Rect r = rect();
  c[0] = {r.xMin(), r.yMin(), 0};
  c[1] = {r.xMin(), r.yMax(), 0};
  c[2] = {r.xMax(), r.yMax(), 0};
  c[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 c[4]) {
  if (Canvas* canvas = Canvas::RootOf(gameObject())) canvas->EnsureLayout();
  // Syncing the chain updates the positions of the ancestors as well, which TransformPoint below
  // depends on.
  const Rect r = SyncChainRect();
  c[0] = {r.xMin(), r.yMin(), 0};
  c[1] = {r.xMin(), r.yMax(), 0};
  c[2] = {r.xMax(), r.yMax(), 0};
  c[3] = {r.xMax(), r.yMin(), 0};
  for (int i = 0; i < 4; ++i) c[i] = transform()->TransformPoint(c[i]);
}

Vector2 RectTransform::ScreenCenter() {
  Vector3 c[4];
  GetWorldCorners(c);
  // Opposite corners average to the centre, also when the element is rotated.
  return WorldToScreenPoint((c[0] + c[2]) * 0.5f);
}

RectInt RectTransform::ScreenBounds() {
  Vector3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // Edges are rounded first and the size is their difference, so elements that share an edge meet
  // without a gap: 10.4 to 20.6 becomes 10 to 21, width 11.
  int left = static_cast<int>(std::lround(x0)), right = static_cast<int>(std::lround(x1));
  // The flip to a top-left origin swaps the ends, so the largest y gives the top.
  int top = static_cast<int>(std::lround(Screen::FlipY(y1))),
      bottom = static_cast<int>(std::lround(Screen::FlipY(y0)));
  return {left, top, right - left, bottom - top};
}

Vector3 RectTransform::ScreenToWorldPoint(Vector2 s) {
  return {s.x, Screen::FlipY(s.y), 0};
}

Vector2 RectTransform::WorldToScreenPoint(Vector3 w) {
  return {w.x, Screen::FlipY(w.y)};
}

bool RectTransform::ScreenPointToLocalPointInRectangle(RectTransform& r, Vector2 screenPoint,
                                                       Vector2& local) {
  if (Canvas* canvas = Canvas::RootOf(r.gameObject())) canvas->EnsureLayout();
  r.SyncChain();
  Vector3 s = r.transform()->lossyScale();
  // A scale of nearly zero on either axis cannot be inverted; local is then left unwritten.
  if (std::fabs(s.x) < 1e-8f || std::fabs(s.y) < 1e-8f) return false;
  Vector3 p = r.transform()->InverseTransformPoint(ScreenToWorldPoint(screenPoint));
  local = {p.x, p.y};
  return true;
}

bool RectTransform::RectangleContainsScreenPoint(RectTransform& r, Vector2 screenPoint) {
  Vector2 local;
  // The order matters: local is read only after the conversion has succeeded.
  return ScreenPointToLocalPointInRectangle(r, screenPoint, local) && r.rect().Contains(local);
}

RectTransform* CachedRectTransform(Component& owner, Ref<RectTransform>& cache) {
  if (RectTransform* r = cache.Get()) return r;
  if (!owner.gameObject()) return nullptr;
  // An existing component is looked for before one is added, so the object does not end up with a
  // second.
  RectTransform* r = owner.gameObject()->GetComponent<RectTransform>();
  if (!r) r = owner.gameObject()->AddComponent<RectTransform>();
  cache = r;
  return r;
}

}  // namespace platform
