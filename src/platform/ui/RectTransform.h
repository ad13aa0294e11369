#pragma once
// The rectangle of an interface element: anchors in its parent's rectangle, pivot, size.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Rect.h"

namespace platform {

/// Lives beside the object's Transform, which keeps the scale and rotation (and the position:
/// the pivot's place in the parent). Canvas space has y up; a canvas' root sits at the screen
/// centre in "interface world" coordinates, which are screen pixels counted from the
/// bottom-left, so an element's transform.position is where it is on screen.
/// Moving the Transform directly (a tween) moves anchoredPosition with it.
class RectTransform : public Component {
 public:
  static constexpr Kind kComponentKind = kKindRectTransform;
  using ComponentKindOwner = RectTransform;
  RectTransform() { AddKind(kComponentKind); }
  enum class Axis { Horizontal = 0, Vertical = 1 };

  /// Normalized corners of the parent's rectangle the element is anchored to.
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  /// Normalized point of the element that its position refers to.
  Vector2 pivot{0.5f, 0.5f};
  /// Size added to the anchors' span (with coinciding anchors: the size).
  Vector2 sizeDelta{100.f, 100.f};
  /// Set by Canvas on its root rectangle, whose size and place follow the screen.
  bool drivenByCanvas = false;

  /// The pivot relative to the anchors' reference point, in the parent's units.
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 position);
  /// The rectangle in the element's own units, relative to its pivot.
  Rect rect() const;
  /// rect() given the parent's rectangle (null: the parent has none), for walks down a canvas
  /// that carry it (the same arithmetic, so the same result).
  Rect RectIn(const Rect* parentRect) const;
  /// Sets the size along an axis keeping the anchors (adjusts sizeDelta).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  /// Anchors, pivot and size in one call, with anchoredPosition.
  void Set(Vector2 anchorMinV, Vector2 anchorMaxV, Vector2 pivotV, Vector2 anchoredPositionV,
           Vector2 sizeDeltaV);
  /// Stretches over the whole parent rectangle (optional inset on every side).
  void StretchToParent(float inset = 0.f);

  /// Corners in interface world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 corners[4]);
  void GetLocalCorners(Vector3 corners[4]) const;
  /// The element's centre on screen, in pixels from the top-left (for scripted taps).
  Vector2 ScreenCenter();
  /// Screen-pixel bounds (top-left origin) of the rotated rectangle.
  RectInt ScreenBounds();

  /// The parent's rectangle component, or null.
  RectTransform* parentRect() const;
  /// Writes the Transform's position from the anchors; the canvas does this each frame, and
  /// the queries above do it for the chain above them.
  void Sync();
  /// Sync given the parent's rectangle (null: the parent has none), for walks down a canvas
  /// that carry it (the same arithmetic, so the same result).
  void SyncIn(const Rect* parentRect);
  void SyncChain();

  /// Screen pixel (top-left origin) to the rectangle's local space; false when it is flat.
  static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                 Vector2& localPoint);
  /// Whether the screen pixel (top-left origin) is inside the (rotated) rectangle.
  static bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint);
  /// Screen pixel (top-left origin) to interface world space, and back.
  static Vector3 ScreenToWorldPoint(Vector2 screenPoint);
  static Vector2 WorldToScreenPoint(Vector3 worldPoint);

 private:
  Vector2 AnchorReference() const;
  Vector2 AnchorReferenceIn(const Rect* parentRect) const;
  /// SyncChain, returning the rectangle it ends with (rect()): the chain is walked once, top down.
  Rect SyncChainRect();
  Vector2 anchored_{};
  Vector2 lastLocal_{};
};

/// The RectTransform of `owner`'s object, added when it has none and kept in `cache` for the next
/// call (a graphic's, a canvas'). Null when `owner` is on no object.
RectTransform* CachedRectTransform(Component& owner, Ref<RectTransform>& cache);

}  // namespace platform
