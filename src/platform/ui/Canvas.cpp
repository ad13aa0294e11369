/*
 * Runs the layout, drawing and hit testing of screen-space canvases as recursive walks down the
 * object tree, each node handing its rectangle, draw state or point to its children. A root canvas
 * first places and scales its own transform to the screen, so everything below it is expressed in
 * y-up screen pixels once it reaches world space. Drawing and hit testing use the rectangles the
 * last layout pass left, so layout has to come first. The constructor hooks the static layout and
 * draw passes into the renderer, and both go through the same sorted list of root canvases.
 * Between passes, a layout epoch and a snapshot of the settings tell LateUpdate whether it can
 * skip the work.
 */
#include "platform/ui/Canvas.h"

#include <deque>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform {

namespace {

// The walk carries the parent's rectangle down (null: the parent has none), as RaycastNode does.
// Layout hooks arrange their children, so a node's own rectangle is taken after its hooks ran.
void LayoutNode(GameObject* g, const Rect* parentRect) {
  if (!g->activeSelf()) return;
  RectTransform* rt = g->GetComponent<RectTransform>();
  if (rt) rt->SyncIn(parentRect);
  // Index loop: a layout hook may add components.
  for (size_t i = 0; i < g->components().size(); ++i) {
    Component* c = g->components()[i].get();
    // The kind bit is what makes the static_cast below valid, so a class may carry it only if it
    // derives from UiBehaviour.
    if ((c->kinds() & Component::kKindUiBehaviour) && c->isActiveAndEnabled())
      static_cast<UiBehaviour*>(c)->OnCanvasLayout();
  }
  if (g->transform.children().empty()) return;
  const Rect own = rt ? rt->RectIn(parentRect) : Rect{};
  // A node without a RectTransform passes null, even when its own parent had a rectangle: the
  // chain is not bridged across it.
  for (Transform* c : g->transform.children()) LayoutNode(c->gameObject, rt ? &own : nullptr);
}

// Screen-pixel bounds of the drawn rectangle of a mask.
RectInt MaskRect(GameObject* g, const UiDrawState& st, RenderContext& ctx) {
  auto* rt = g->GetComponent<RectTransform>();
  // Without a rectangle the mask is empty, so DrawNode skips the children. RaycastNode likewise
  // lets no point through such a mask.
  if (!rt) return {0, 0, 0, 0};
  Vector3 c[4];
  rt->GetWorldCorners(c);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Vector3& p : c) {
    // Corners go through the draw state as well, so the clip follows a drawn scale such as that of
    // a held button.
    Vector2 s = ctx.ToScreen(st.Map({p.x, p.y}));
    x0 = std::min(x0, s.x);
    y0 = std::min(y0, s.y);
    x1 = std::max(x1, s.x);
    y1 = std::max(y1, s.y);
  }
  int l = static_cast<int>(std::lround(x0)), t = static_cast<int>(std::lround(y0));
  // The edges are rounded and the size is taken from them, rather than rounding the size itself.
  // With x from 10.4 to 20.6 the edges are 10 and 21 and the width 11, and a neighbour starting at
  // 20.6 also starts at pixel 21, leaving no gap or overlap.
  return {l, t, static_cast<int>(std::lround(x1)) - l, static_cast<int>(std::lround(y1)) - t};
}

// The state is taken by value: changes made here reach this node's graphics and its subtree but
// not its siblings.
void DrawNode(GameObject* g, RenderContext& ctx, UiDrawState st) {
  if (!g->activeSelf()) return;
  // Graphics are gathered first and drawn after the loop, so a group or selectable later in the
  // component list still affects them. At most eight per object are drawn, in component order.
  Graphic* graphics[8];
  int count = 0;
  bool mask = false;
  for (auto& owned : g->components()) {
    Component* c = owned.get();
    const uint8_t kinds = c->kinds();
    if (!(kinds & (Component::kKindGraphic | Component::kKindSelectable | Component::kKindCanvasGroup |
                   Component::kKindRectMask)) ||
        !c->isActiveAndEnabled())
      continue;
    if (kinds & Component::kKindGraphic) {
      if (count < 8) graphics[count++] = static_cast<Graphic*>(c);
    } else if (kinds & Component::kKindSelectable) {
      static_cast<Selectable*>(c)->ApplyDrawState(st);
    } else if (kinds & Component::kKindCanvasGroup) {
      // Nested groups multiply: 0.5 inside 0.5 draws at 0.25.
      st.alpha *= static_cast<CanvasGroup*>(c)->alpha;
    } else if (kinds & Component::kKindRectMask) {
      mask = true;
    }
  }
  if (st.alpha <= 0.f) return;
  for (int i = 0; i < count; ++i) graphics[i]->DrawUi(ctx, st);
  // The object's own graphics are already drawn by now, so its mask clips only the children.
  if (mask) {
    RectInt r = MaskRect(g, st, ctx);
    // Leaving before PushClip keeps every push paired with the PopClip at the end.
    if (r.w <= 0 || r.h <= 0) return;
    ctx.PushClip(r);
  }
  for (Transform* child : g->transform.children()) DrawNode(child->gameObject, ctx, st);
  if (mask) ctx.PopClip();
}

// The walk carries the point in the parent's space and the parent's rectangle down, each node
// taking its own from them: what InverseTransformPoint and rect() would give, without walking
// up the parents again at every node.
void RaycastNode(GameObject* g, Vector2 p, Vector3 inParent, const Rect* parentRect,
                 std::vector<GameObject*>& hits) {
  if (!g->activeSelf()) return;
  const Vector3 local3 = g->transform.ParentToLocal(inParent);
  RectTransform* rt = g->GetComponent<RectTransform>();
  const Rect rect = rt ? rt->RectIn(parentRect) : Rect{};
  const Graphic::RaycastPoint point{p, {local3.x, local3.y}, rect};
  bool hit = false;
  for (auto& owned : g->components()) {
    Component* c = owned.get();
    const uint8_t kinds = c->kinds();
    if (!(kinds & (Component::kKindGraphic | Component::kKindCanvasGroup | Component::kKindRectMask)) ||
        !c->isActiveAndEnabled())
      continue;
    if (kinds & Component::kKindGraphic) {
      auto* gr = static_cast<Graphic*>(c);
      // One hit is enough, so an object is listed once however many of its graphics contain the
      // point.
      if (gr->raycastTarget && !hit && gr->rectTransform()) hit = gr->Raycast(point);
    } else if (kinds & Component::kKindCanvasGroup) {
      // Returning drops the whole subtree and also this object, even if one of its graphics was
      // already hit, because hits are recorded only after the loop.
      if (!static_cast<CanvasGroup*>(c)->blocksRaycasts) return;
    } else if (kinds & Component::kKindRectMask) {
      if (!rt || !rect.Contains(point.local)) return;
    }
  }
  // Added before the children are visited, which gives draw order: the last entry is the topmost
  // object.
  if (hit) hits.push_back(g);
  for (Transform* child : g->transform.children())
    RaycastNode(child->gameObject, p, local3, rt ? &rect : nullptr, hits);
}

// RaycastNode for many points at once, each point meeting each node as it would alone.
struct ManyPoints {
  // Entries in a level's points are indices into both world and last, while local, hit and stopped
  // are indexed by position in the points list given to the node.
  const std::vector<Vector2>* world = nullptr;
  std::vector<GameObject*>* last = nullptr;
  // Per depth of the walk: the points still open below a node, their local points, and the
  // node's verdicts. A deque keeps the levels above in place while deeper ones are added.
  struct Level {
    std::vector<int> points;
    std::vector<Vector3> local;
    std::vector<char> hit, stopped;
    std::vector<int> nextPoints;
    std::vector<Vector3> nextLocal;
  };
  std::deque<Level> levels;
};

void RaycastManyNode(GameObject* g, ManyPoints& w, size_t depth, const std::vector<int>& points,
                     const std::vector<Vector3>& inParent, const Rect* parentRect) {
  if (!g->activeSelf()) return;
  if (w.levels.size() <= depth) w.levels.resize(depth + 1);
  ManyPoints::Level& at = w.levels[depth];
  const size_t n = points.size();
  at.local.resize(n);
  g->transform.ParentToLocal(inParent.data(), at.local.data(), n);
  RectTransform* rt = g->GetComponent<RectTransform>();
  const Rect rect = rt ? rt->RectIn(parentRect) : Rect{};
  // Levels are reused by every node at the same depth, so the verdicts of the previous one must be
  // cleared.
  at.hit.assign(n, 0);
  at.stopped.assign(n, 0);
  for (auto& owned : g->components()) {
    Component* c = owned.get();
    const uint8_t kinds = c->kinds();
    if (!(kinds & (Component::kKindGraphic | Component::kKindCanvasGroup | Component::kKindRectMask)) ||
        !c->isActiveAndEnabled())
      continue;
    if (kinds & Component::kKindGraphic) {
      auto* gr = static_cast<Graphic*>(c);
      if (!gr->raycastTarget || !gr->rectTransform()) continue;
      for (size_t k = 0; k < n; ++k)
        if (!at.stopped[k] && !at.hit[k])
          at.hit[k] = gr->Raycast({(*w.world)[static_cast<size_t>(points[k])], {at.local[k].x, at.local[k].y}, rect});
    } else if (kinds & Component::kKindCanvasGroup) {
      // The group's setting does not depend on the point, so it ends the walk here for all of them
      // at once.
      if (!static_cast<CanvasGroup*>(c)->blocksRaycasts) return;
    } else if (kinds & Component::kKindRectMask) {
      // Points outside are only marked, since others may still be inside. The mark outranks a hit
      // found earlier on this object, as the early return does in RaycastNode.
      for (size_t k = 0; k < n; ++k)
        if (!rt || !rect.Contains({at.local[k].x, at.local[k].y})) at.stopped[k] = 1;
    }
  }
  at.nextPoints.clear();
  at.nextLocal.clear();
  for (size_t k = 0; k < n; ++k) {
    if (at.stopped[k]) continue;
    // Parents are written before children and earlier siblings before later ones, so each write
    // replaces an object drawn underneath and the topmost remains.
    if (at.hit[k]) (*w.last)[static_cast<size_t>(points[k])] = g;
    at.nextPoints.push_back(points[k]);
    at.nextLocal.push_back(at.local[k]);
  }
  if (at.nextPoints.empty()) return;
  // Children read this level's lists while writing only to deeper levels, so the lists stay intact
  // for the next sibling.
  for (Transform* child : g->transform.children())
    RaycastManyNode(child->gameObject, w, depth + 1, at.nextPoints, at.nextLocal, rt ? &rect : nullptr);
}

bool InScenes(const Component* c, const std::vector<Scene*>& scenes) {
  // A component without an object yields a null scene, which matches only if the list itself holds
  // null.
  Scene* s = c->gameObject() ? c->gameObject()->scene() : nullptr;
  return std::find(scenes.begin(), scenes.end(), s) != scenes.end();
}

}  // namespace

Canvas::Canvas() : Registered(this) {
  AddKind(kComponentKind);
  // Each canvas hands over the same pair of static functions, so it does not matter which one was
  // constructed last.
  Renderer::SetOverlayPass({&Canvas::UpdateCanvases, &Canvas::DrawCanvases});
}

void Canvas::Awake() {
  rectTransform();
}

RectTransform* Canvas::rectTransform() {
  return CachedRectTransform(*this, rect_);
}

float Canvas::ComputeScaleFactor(Vector2 screen, Vector2 reference, float match) {
  // A zero or negative size has no usable logarithm, so the scale falls back to 1.
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.f;
  float logW = std::log2(screen.x / reference.x), logH = std::log2(screen.y / reference.y);
  // Blending logarithms makes doubling and halving cancel out. A 2160 x 960 screen against 1080 x
  // 1920 gives 1 and -1; at match 0.5 the blend is 0 and the scale 1, where averaging 2 and 0.5
  // would give 1.25.
  return std::exp2(Mathf::LerpUnclamped(logW, logH, Mathf::Clamp01(match)));
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject->GetComponent<Canvas>()) return false;
  return true;
}

bool Canvas::layoutDirty() const {
  // The epoch covers changes that were announced through MarkLayoutDirty. The public fields are
  // plain data with no setter, so they are compared with their values at the last pass.
  if (!laidOut_ || laidOutEpoch_ != LayoutEpoch::Current()) return true;
  RectInt safe = fitSafeArea ? Screen::SafeArea() : RectInt{0, 0, Screen::width(), Screen::height()};
  return !(safe == safeArea_) || screenW_ != Screen::width() || screenH_ != Screen::height() ||
         !(referenceResolution == laidReference_) || matchWidthOrHeight != laidMatch_ ||
         scaleWithScreenSize != laidScaleWithScreen_ || constantScaleFactor != laidConstantScale_;
}

Canvas* Canvas::RootOf(GameObject* g) {
  Canvas* root = nullptr;
  // Goes on to the top instead of stopping at the first canvas, so the outermost one wins. A null
  // object skips the loop and returns null.
  for (Transform* t = g ? &g->transform : nullptr; t; t = t->parent())
    if (auto* c = t->gameObject->GetComponent<Canvas>()) root = c;
  return root;
}

void Canvas::LateUpdate() {
  if (!layoutDirty()) {
    // A field written without a bump cannot be noticed here, so the skipped pass is remembered for
    // EnsureLayout.
    owed_ = true;
    return;
  }
  FrameTimes* times = Engine::Current() ? Engine::Current()->frameTimes : nullptr;
  if (!times) {
    UpdateLayout();
    return;
  }
  const auto t0 = std::chrono::steady_clock::now();
  UpdateLayout();
  // Added rather than assigned, so several canvases sum into one figure.
  times->layout += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Canvas::UpdateLayout() {
  if (!isRootCanvas()) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  ++layoutPasses_;
  std::optional<LayoutEpoch::PassScope> pass(std::in_place);
  // Cleared before the hooks run, so a hook calling EnsureLayout on this canvas does not start a
  // nested pass.
  owed_ = false;
  Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  float s = scaleWithScreenSize ? ComputeScaleFactor(screen, referenceResolution, matchWidthOrHeight)
                                : (constantScaleFactor > 0 ? constantScaleFactor : 1.f);
  scaleFactor_ = s;
  Transform& t = *transform();
  Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3::One();
  // Dividing by the parent's scale makes the world scale come out as s: with s = 2 under a parent
  // scaled 0.5, the local scale is 4. A zero parent scale cannot be divided out, so s is used as
  // it is.
  t.localScale = {parentScale.x != 0 ? s / parentScale.x : s, parentScale.y != 0 ? s / parentScale.y : s,
                  1.f};
  t.SetRotation(0.f);
  // The safe area in y-up pixels; all of the screen unless asked.
  RectInt safe = fitSafeArea ? Screen::SafeArea() : RectInt{0, 0, Screen::width(), Screen::height()};
  const float areaW = static_cast<float>(safe.w), areaH = static_cast<float>(safe.h);
  // The safe area counts y downwards and the canvas upwards, hence the flip. On a screen 1920
  // high, an area with y = 100 and height 1700 has its centre at 1920 - 950 = 970.
  t.SetPosition({safe.x + areaW * 0.5f, screen.y - (safe.y + areaH * 0.5f), 0.f});
  rt->drivenByCanvas = true;
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
  // Pixels divided by the scale give canvas units: 1080 pixels at scale 2 are 540 units.
  rt->sizeDelta = {areaW / s, areaH / s};
  for (size_t i = 0; i < gameObject()->components().size(); ++i) {
    Component* c = gameObject()->components()[i].get();
    if ((c->kinds() & Component::kKindUiBehaviour) && c->isActiveAndEnabled())
      static_cast<UiBehaviour*>(c)->OnCanvasLayout();
  }
  const Rect root = rt->rect();
  for (Transform* c : t.children()) LayoutNode(c->gameObject, &root);
  pass.reset();
  // From here on the inputs of this pass are stored for layoutDirty. A new setting that affects
  // the layout needs an entry here and a comparison there.
  laidOut_ = true;
  laidOutEpoch_ = LayoutEpoch::Current();
  screenW_ = Screen::width();
  screenH_ = Screen::height();
  safeArea_ = safe;
  laidReference_ = referenceResolution;
  laidMatch_ = matchWidthOrHeight;
  laidScaleWithScreen_ = scaleWithScreenSize;
  laidConstantScale_ = constantScaleFactor;
}

void Canvas::Draw(RenderContext& ctx) {
  // The scale is 1 because the canvas transform already holds the scale factor.
  ctx.SetSpace({0.f, static_cast<float>(Screen::height())}, 1.f);
  DrawNode(gameObject(), ctx, UiDrawState{});
}

void Canvas::Raycast(Vector2 worldPoint, std::vector<GameObject*>& hits) {
  const Transform* parent = transform()->parent();
  const Vector3 world{worldPoint.x, worldPoint.y, 0};
  // The walk starts at the canvas object itself, so the point has to be in the space of that
  // object's parent, or in world space when it has none.
  const Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
  RectTransform* parentRect = parent ? parent->gameObject->GetComponent<RectTransform>() : nullptr;
  const Rect pr = parentRect ? parentRect->rect() : Rect{};
  RaycastNode(gameObject(), worldPoint, inParent, parentRect ? &pr : nullptr, hits);
}

void Canvas::RaycastLast(const std::vector<Vector2>& worldPoints, const std::vector<int>& open,
                         std::vector<GameObject*>& last) {
  // Both buffers are shared by all canvases, so one call must finish before another begins.
  static ManyPoints walk;  // kept: its levels keep their room
  static std::vector<Vector3> inParent;
  const Transform* parent = transform()->parent();
  inParent.clear();
  for (int i : open) {
    const Vector3 world{worldPoints[static_cast<size_t>(i)].x, worldPoints[static_cast<size_t>(i)].y, 0};
    // Position k here belongs to open[k], not to worldPoints[k].
    inParent.push_back(parent ? parent->InverseTransformPoint(world) : world);
  }
  RectTransform* parentRect = parent ? parent->gameObject->GetComponent<RectTransform>() : nullptr;
  const Rect pr = parentRect ? parentRect->rect() : Rect{};
  walk.world = &worldPoints;
  walk.last = &last;
  RaycastManyNode(gameObject(), walk, 0, open, inParent, parentRect ? &pr : nullptr);
}

std::vector<Canvas*> Canvas::SortedCanvases(const std::vector<Scene*>& scenes) {
  std::vector<Canvas*> out;
  SortedCanvases(scenes, out);
  return out;
}

void Canvas::SortedCanvases(const std::vector<Scene*>& scenes, std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : All())
    if (c->isActiveAndEnabled() && InScenes(c, scenes) && c->isRootCanvas()) out.push_back(c);
  std::sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    // The instance id settles equal sorting orders. std::sort does not keep the order of equal
    // elements, so without it such canvases could swap places between frames.
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                              : a->GetInstanceID() < b->GetInstanceID();
  });
}

void Canvas::UpdateCanvases(const std::vector<Scene*>& scenes) {
  static std::vector<Canvas*> sorted;  // kept: a frame allocates nothing
  std::vector<Canvas*> mine;
  mine.swap(sorted);  // a layout hook that asks again gets a buffer of its own
  SortedCanvases(scenes, mine);
  // Runs without asking layoutDirty, so fields written straight are picked up before drawing.
  for (Canvas* c : mine) c->UpdateLayout();
  // Hands the buffer back with its capacity for the next call.
  mine.swap(sorted);
}

void Canvas::DrawCanvases(RenderContext& ctx, const std::vector<Scene*>& scenes) {
  static std::vector<Canvas*> sorted;
  std::vector<Canvas*> mine;
  // Taken out of the static for the duration of the loop, as in UpdateCanvases, so a nested call
  // cannot change the list being walked.
  mine.swap(sorted);
  SortedCanvases(scenes, mine);
  for (Canvas* c : mine) c->Draw(ctx);
  mine.swap(sorted);
}

}  // namespace platform
