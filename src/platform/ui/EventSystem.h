#pragma once
// Routes the raw pointer to the interface: raycasts, presses, clicks and drags.

#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerEvent.h"

namespace platform {

class Engine;
class GameObject;
class Component;
class Scene;
class Canvas;

/// One per engine: installs itself as `engine.input.uiHandler` (and removes itself when
/// destroyed; destroy it before the engine). For each raw pointer event it raycasts the
/// canvases, topmost first, and delivers to the hit object, or its nearest ancestor, whose
/// components take pointer events:
/// - press: OnPointerDown; release: OnPointerUp, then OnPointerClick when the release is on the
///   pressed object and the pointer never moved past the drag threshold;
/// - past the threshold: OnBeginDrag and OnDrag on the nearest object that takes drags (a
///   Button does not; its ancestor may), OnDrag on every move, and at release OnDrop on what
///   is under the pointer, then OnEndDrag. A press whose drag went to another object gets its
///   OnPointerUp when the drag begins.
/// An event over an interface element is "taken": world input does not see the press. When the
/// pointer misses the interface, PointerArea2D objects in the world get the same routing, but
/// world input still sees those presses.
class EventSystem {
 public:
  explicit EventSystem(Engine& engine);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  /// The event system made last and still alive, or null.
  static EventSystem* current();

  /// Distance in screen pixels the pointer moves from the press before it is a drag.
  float dragThreshold = 10.f;

  /// True when the pointer's last position is over an element that takes raycasts.
  bool IsPointerOverGameObject() const;
  /// Every element under a screen point (pixels, top-left origin), topmost first.
  std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
  /// The topmost element under a screen point, or null.
  GameObject* Raycast(Vector2 screenPoint) const;
  /// Raycast for many screen points in one walk of each canvas: `topmost[i]` is what
  /// Raycast(screenPoints[i]) gives.
  void RaycastTopmost(const std::vector<Vector2>& screenPoints, std::vector<GameObject*>& topmost) const;
  /// The topmost PointerArea2D object under a screen point (seen through Camera::main()), or null.
  GameObject* RaycastWorld(Vector2 screenPoint) const;

  /// Handles one raw pointer event; true when the interface took it.
  bool HandlePointer(const PointerInput& e);

  bool pointerDown() const { return down_; }
  bool dragging() const { return data_.dragging; }
  /// The object that took the current press / drag (null when none).
  GameObject* pressTarget() const { return press_.Get(); }
  GameObject* dragTarget() const { return drag_.Get(); }

 private:
  /// The loaded scenes, in kept room.
  const std::vector<Scene*>& Scenes() const;
  /// RaycastAll into kept room.
  const std::vector<GameObject*>& RaycastInto(Vector2 screenPoint) const;
  GameObject* HitAt(Vector2 p, bool* overUi) const;
  void Deliver(GameObject* target, void (Component::*hook)(PointerEventData&));
  void Press(Vector2 p);
  void Move(Vector2 p);
  void Release(Vector2 p);

  Engine& engine_;
  EventSystem* previous_ = nullptr;
  PointerEventData data_;
  Ref<GameObject> press_, drag_;
  bool down_ = false;
  bool pressOverUi_ = false;
  bool eligibleForClick_ = false;
  bool havePosition_ = false;
  Vector2 lastPosition_{};
  // Kept between events: a pointer moving every frame allocates nothing.
  mutable std::vector<Scene*> scenes_;
  mutable std::vector<Canvas*> canvases_;
  mutable std::vector<GameObject*> hits_, canvasHits_;
  // RaycastTopmost's room, kept between calls.
  mutable std::vector<Vector2> batchWorld_;
  mutable std::vector<int> batchOpen_;
  mutable std::vector<GameObject*> batchLast_;
  std::vector<Ref<Component>> handlers_;
  int delivering_ = 0;
};

}  // namespace platform
