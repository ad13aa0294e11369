#pragma once
// Forwards the pointer hooks of its object to handlers a scene builder binds.

#include "platform/core/Event.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiBehaviour.h"

namespace platform {

/// Put it beside a raycast graphic (or a PointerArea2D) and add handlers: the object then takes
/// presses (and drags, when `takesDrags`) like any pointer component.
class EventTrigger : public UiBehaviour {
 public:
  Event<PointerEventData&> onPointerDown, onPointerUp, onPointerClick;
  Event<PointerEventData&> onBeginDrag, onDrag, onEndDrag, onDrop;
  /// False lets drags pass to an ancestor (as a button does).
  bool takesDrags = true;

  bool HandlesPointer() const override { return true; }
  bool HandlesDrag() const override { return takesDrags; }
  void OnPointerDown(PointerEventData& e) override { onPointerDown.Invoke(e); }
  void OnPointerUp(PointerEventData& e) override { onPointerUp.Invoke(e); }
  void OnPointerClick(PointerEventData& e) override { onPointerClick.Invoke(e); }
  void OnBeginDrag(PointerEventData& e) override { onBeginDrag.Invoke(e); }
  void OnDrag(PointerEventData& e) override { onDrag.Invoke(e); }
  void OnEndDrag(PointerEventData& e) override { onEndDrag.Invoke(e); }
  void OnDrop(PointerEventData& e) override { onDrop.Invoke(e); }
};

}  // namespace platform
