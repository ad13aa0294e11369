#pragma once
// A screen-space interface layer, scaled from a reference resolution to the screen.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LayoutEpoch.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Rect.h"
#include "platform/core/Registered.h"

namespace platform {

class GameObject;
class RectTransform;
class RenderContext;
class Scene;

/// Drawn over the world. Canvases draw by sortingOrder, then by creation; inside a canvas,
/// children draw over their parents and later siblings over earlier ones. A Canvas below
/// another Canvas is just a container of its root canvas.
class Canvas : public Component, public Registered<Canvas> {
 public:
  static constexpr Kind kComponentKind = kKindCanvas;
  using ComponentKindOwner = Canvas;
  Canvas();

  /// The design size of the interface, in canvas units.
  Vector2 referenceResolution{1080.f, 1920.f};
  /// 0 keeps the reference width on screen, 1 the height, between: a blend (log-averaged).
  float matchWidthOrHeight = 0.f;
  /// Off: canvas units are screen pixels times constantScaleFactor.
  bool scaleWithScreenSize = true;
  /// Lay the children out in the screen's safe area (Screen::SafeArea) rather than all of it.
  bool fitSafeArea = false;
  float constantScaleFactor = 1.f;
  int sortingOrder = 0;

  /// Adds the RectTransform when the object has none.
  void Awake() override;
  void Start() override { UpdateLayout(); }
  /// Lays out only when something changed since the last pass (or the screen did); a draw
  /// and a pointer raycast lay out on their own, so headless frames mostly skip this.
  void LateUpdate() override;
  RectTransform* rectTransform();
  /// Screen pixels per canvas unit, from the last layout pass.
  float scaleFactor() const { return scaleFactor_; }
  /// The scale a screen of `screen` pixels gets.
  static float ComputeScaleFactor(Vector2 screen, Vector2 reference, float match);
  /// No Canvas on an ancestor.
  bool isRootCanvas() const;

  /// Follows the screen size and runs the layout pass (anchors, layout groups, sliders).
  void UpdateLayout();
  /// Draws the canvas' tree.
  void Draw(RenderContext& context);
  /// Appends the objects whose raycast graphics contain the interface world point, in draw order.
  void Raycast(Vector2 worldPoint, std::vector<GameObject*>& hits);
  /// For each of the points `open` names, the last object in draw order whose raycast graphics
  /// contain it (what Raycast would append last), into `last` (left as it was for a point
  /// nothing contains): one walk of the tree for many points.
  void RaycastLast(const std::vector<Vector2>& worldPoints, const std::vector<int>& open,
                   std::vector<GameObject*>& last);

  /// Shown root canvases of those scenes, in draw order (bottom first).
  static std::vector<Canvas*> SortedCanvases(const std::vector<Scene*>& scenes);
  static void SortedCanvases(const std::vector<Scene*>& scenes, std::vector<Canvas*>& out);
  /// Layout pass of every canvas in those scenes.
  static void UpdateCanvases(const std::vector<Scene*>& scenes);
  static void DrawCanvases(RenderContext& context, const std::vector<Scene*>& scenes);

  /// Something that moves interface rectangles changed (a setter, a parent, an active flag):
  /// every canvas lays out again at its next LateUpdate. Ignored during a layout pass.
  static void MarkLayoutDirty() { LayoutEpoch::Bump(); }
  /// Whether the next LateUpdate would lay out.
  bool layoutDirty() const;
  /// Runs the layout pass a skipped LateUpdate left owed (a field written straight may have
  /// moved something): for code that reads a laid-out rectangle.
  void EnsureLayout() {
    if (owed_) UpdateLayout();
  }
  /// The outermost canvas above (or on) the object, or null.
  static Canvas* RootOf(GameObject* g);
  /// Layout passes run on this canvas so far.
  uint64_t layoutPasses() const { return layoutPasses_; }

 private:
  Ref<RectTransform> rect_;
  float scaleFactor_ = 1.f;
  uint64_t layoutPasses_ = 0;
  uint64_t laidOutEpoch_ = 0;
  bool laidOut_ = false;
  bool owed_ = false;
  int screenW_ = 0, screenH_ = 0;
  RectInt safeArea_{0, 0, 0, 0};
  Vector2 laidReference_{};
  float laidMatch_ = 0.f, laidConstantScale_ = 0.f;
  bool laidScaleWithScreen_ = true;
};

}  // namespace platform
