#pragma once
// Base of what a canvas draws (images, texts, interface particles).

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Rect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiDrawState.h"

namespace platform {

class RenderContext;
class Graphic : public UiBehaviour {
 public:
  static constexpr Kind kComponentKind = kKindGraphic;
  using ComponentKindOwner = Graphic;
  Graphic() { AddKind(kComponentKind); }
  Color color = Color::White();
  /// Takes part in raycasts (pointer events and RaycastAll), also when transparent.
  bool raycastTarget = true;

  /// Adds the RectTransform when the object has none (subclasses overriding Awake call this).
  void Awake() override;
  RectTransform* rectTransform();

  /// Draws into the context, whose space is interface world (screen pixels from the bottom-left).
  virtual void DrawUi(RenderContext& context, const UiDrawState& state) = 0;
  /// A raycast's point as the walk down a canvas finds it at this graphic: in interface world
  /// space and in the object's local space, with the object's rectangle.
  struct RaycastPoint {
    Vector2 world;
    Vector2 local;
    Rect rect;
  };
  /// Whether the point hits this graphic (default: inside its rectangle).
  virtual bool Raycast(const RaycastPoint& point);

  /// Tint set by the Selectable that targets this graphic (pressed, disabled).
  Color stateTint = Color::White();

 protected:
  /// Maps local points of the rectangle to drawn positions: o + ex * x + ey * y.
  struct Frame {
    Vector2 o, ex, ey;
    Vector2 At(float x, float y) const { return o + ex * x + ey * y; }
  };
  /// The frame of this object's transform through the draw state.
  Frame DrawFrame(const UiDrawState& state);
  /// color * stateTint with the state's alpha.
  Color DrawColor(const UiDrawState& state) const;

 private:
  Ref<RectTransform> rect_;
};

}  // namespace platform
