#pragma once
// A screen-space interface layer, scaled from a reference resolution to the screen.

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace platform {

class GameObject;
class RectTransform;
class RenderContext;
class Scene;

/// Drawn over the world. Canvases draw by sortingOrder, then by creation; inside a canvas,
/// children draw over their parents and later siblings over earlier ones. A Canvas below
/// another Canvas is just a container of its root canvas.
class Canvas : public Component {
 public:
  Canvas();
  ~Canvas() override;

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
  /// The layout follows the screen every frame, also headless (positions are read by game code).
  void Start() override { UpdateLayout(); }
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

  /// Shown root canvases of those scenes, in draw order (bottom first).
  static std::vector<Canvas*> SortedCanvases(const std::vector<Scene*>& scenes);
  static void SortedCanvases(const std::vector<Scene*>& scenes, std::vector<Canvas*>& out);
  /// Layout pass of every canvas in those scenes.
  static void UpdateCanvases(const std::vector<Scene*>& scenes);
  static void DrawCanvases(RenderContext& context, const std::vector<Scene*>& scenes);
  /// Every canvas alive.
  static const std::vector<Canvas*>& All();

 private:
  Ref<RectTransform> rect_;
  float scaleFactor_ = 1.f;
  size_t registryIndex_ = 0;
};

}  // namespace platform
