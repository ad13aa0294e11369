#pragma once
// A value between a minimum and a maximum, shown by a fill and a handle, set by dragging.

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue = 0.f;
  float maxValue = 1.f;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  /// Stretched from the start to the value (its anchors are set); may be empty.
  Ref<RectTransform> fillRect;
  /// Anchored at the value along the slide axis; may be empty.
  Ref<RectTransform> handleRect;
  /// Called with the new value whenever it changes through SetValue or the pointer.
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// The value as 0..1 between min and max.
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  bool HandlesDrag() const override { return true; }
  void OnCanvasLayout() override { UpdateVisuals(); }
  /// Places the fill and the handle for the current value.
  void UpdateVisuals();

 private:
  float Clamp(float v) const;
  void SetFromPointer(Vector2 screen);
  float value_ = 0.f;
};

}  // namespace platform
