/*
 * Turns raw pointer events into hook calls on components. HandlePointer refreshes the canvas
 * layout when it needs to, then runs Press, Move or Release. These find a target by raycast,
 * interface first and world areas second, climb to the nearest ancestor that takes the event, and
 * hand it to Deliver. One PointerEventData lives from press to release, so handlers see the same
 * press position and drag state throughout. The raycasts fill member vectors that the next raycast
 * overwrites.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PointerArea2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBehaviour.h"

namespace platform {

namespace {

EventSystem* currentSystem = nullptr;

bool TakesPointer(const Component* c) {
  return c->isActiveAndEnabled() && c->HandlesPointer();
}

// A pointer component that is not a UiBehaviour counts as taking drags; a UiBehaviour decides
// through HandlesDrag().
bool TakesDrag(const Component* c) {
  if (!TakesPointer(c)) return false;
  auto* ui = dynamic_cast<const UiBehaviour*>(c);
  return ui ? ui->HandlesDrag() : true;
}

// The hit object or its nearest ancestor with a component passing `takes`.
template <class Pred>
GameObject* FindHandler(GameObject* hit, Pred takes) {
  // A null hit skips the loop, so callers may pass a raycast's result unchecked.
  for (Transform* t = hit ? &hit->transform : nullptr; t; t = t->parent()) {
    for (auto& c : t->gameObject->components())
      if (takes(c.get())) return t->gameObject;
  }
  return nullptr;
}

}  // namespace

// Remembers the system that was current, so the destructor can bring it back when this one goes.
EventSystem::EventSystem(Engine& engine) : engine_(engine), previous_(currentSystem) {
  currentSystem = this;
  engine_.input.uiHandler = [this](const PointerInput& e) { return HandlePointer(e); };
}

EventSystem::~EventSystem() {
  engine_.input.uiHandler = nullptr;
  if (currentSystem == this) currentSystem = previous_;
}

EventSystem* EventSystem::current() {
  return currentSystem;
}

// Refills one member vector on each call, so a returned reference holds only until the next call.
const std::vector<Scene*>& EventSystem::Scenes() const {
  scenes_.clear();
  engine_.scenes.ForEachScene([&](Scene& s) { scenes_.push_back(&s); });
  return scenes_;
}

const std::vector<GameObject*>& EventSystem::RaycastInto(Vector2 screenPoint) const {
  Canvas::SortedCanvases(Scenes(), canvases_);
  Vector3 w = RectTransform::ScreenToWorldPoint(screenPoint);
  hits_.clear();
  // SortedCanvases and Canvas::Raycast both give the topmost last. Walking each backwards makes
  // one list from the top down: canvases {A, B} with hits {a1, a2} and {b1, b2} give b2, b1, a2,
  // a1.
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
    canvasHits_.clear();
    (*it)->Raycast({w.x, w.y}, canvasHits_);
    hits_.insert(hits_.end(), canvasHits_.rbegin(), canvasHits_.rend());
  }
  return hits_;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screenPoint) const {
  return RaycastInto(screenPoint);
}

GameObject* EventSystem::Raycast(Vector2 screenPoint) const {
  const std::vector<GameObject*>& all = RaycastInto(screenPoint);
  return all.empty() ? nullptr : all.front();
}

// batchOpen_ holds the indices of the points that have no hit yet, and the walk ends once it is
// empty. With points 0, 1 and 2, a top canvas that hits only point 1 leaves {0, 2} for the canvas
// below.
void EventSystem::RaycastTopmost(const std::vector<Vector2>& screenPoints, std::vector<GameObject*>& topmost) const {
  Canvas::SortedCanvases(Scenes(), canvases_);
  batchWorld_.clear();
  batchOpen_.clear();
  for (size_t i = 0; i < screenPoints.size(); ++i) {
    const Vector3 w = RectTransform::ScreenToWorldPoint(screenPoints[i]);
    batchWorld_.push_back({w.x, w.y});
    batchOpen_.push_back(static_cast<int>(i));
  }
  topmost.assign(screenPoints.size(), nullptr);
  // Canvases from the top: a point takes the last hit of the first canvas that has one for it.
  for (auto it = canvases_.rbegin(); it != canvases_.rend() && !batchOpen_.empty(); ++it) {
    // Cleared for each canvas: a null here is how the step below knows that this canvas missed the
    // point.
    batchLast_.assign(screenPoints.size(), nullptr);
    (*it)->RaycastLast(batchWorld_, batchOpen_, batchLast_);
    std::erase_if(batchOpen_, [&](int i) {
      if (!batchLast_[static_cast<size_t>(i)]) return false;
      topmost[static_cast<size_t>(i)] = batchLast_[static_cast<size_t>(i)];
      return true;
    });
  }
}

GameObject* EventSystem::RaycastWorld(Vector2 screenPoint) const {
  Camera* cam = Camera::main();
  if (!cam || PointerArea2D::All().empty()) return nullptr;
  // The list of areas is not tied to one engine, so areas whose scene this engine has not loaded
  // are passed over.
  const std::vector<Scene*>& scenes = Scenes();
  Vector3 w = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
  PointerArea2D* best = nullptr;
  for (PointerArea2D* a : PointerArea2D::All()) {
    if (!a->isActiveAndEnabled() ||
        std::find(scenes.begin(), scenes.end(), a->gameObject()->scene()) == scenes.end())
      continue;
    // The higher order wins, and the higher instance ID breaks a tie. An area that could not beat
    // the current best is dropped before its Contains test: against a best of order 2 and ID 7,
    // order 2 with ID 5 is skipped, while order 3 is tested.
    if (best &&
        (a->order < best->order || (a->order == best->order && a->GetInstanceID() < best->GetInstanceID())))
      continue;
    if (a->Contains({w.x, w.y})) best = a;
  }
  return best ? best->gameObject() : nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
  return havePosition_ && Raycast(lastPosition_) != nullptr;
}

// Calls the hook on every component of the target that takes the pointer, and does nothing for a
// null or inactive target. Ancestors are not called; FindHandler has already chosen the object.
void EventSystem::Deliver(GameObject* target, void (Component::*hook)(PointerEventData&)) {
  if (!target || !target->activeInHierarchy()) return;
  // Copied first: a handler may add or remove components. A handler that sends another event
  // gets a list of its own.
  std::vector<Ref<Component>> nested;
  // Only the outermost delivery uses handlers_. A handler that causes another delivery runs while
  // delivering_ is above zero, and clearing the shared list then would cut off the loop still
  // reading it.
  std::vector<Ref<Component>>& refs = delivering_ == 0 ? handlers_ : nested;
  refs.clear();
  for (auto& c : target->components())
    if (TakesPointer(c.get())) refs.emplace_back(c.get());
  ++delivering_;
  // Each reference is resolved and checked again just before its call, since an earlier handler
  // may have destroyed or disabled that component.
  for (size_t i = 0; i < refs.size(); ++i)
    if (Component* c = refs[i].Get(); c && TakesPointer(c)) (c->*hook)(data_);
  --delivering_;
  refs.clear();
}

// What the pointer is over: an interface element, else a world pointer area.
GameObject* EventSystem::HitAt(Vector2 p, bool* overUi) const {
  GameObject* hit = Raycast(p);
  if (overUi) *overUi = hit != nullptr;
  return hit ? hit : RaycastWorld(p);
}

// Records the whole press before delivering OnPointerDown, so a handler that asks for
// pressTarget() or dragTarget() gets the new values. The two may differ: for a button inside a
// draggable list, press_ is the button and drag_ the list.
void EventSystem::Press(Vector2 p) {
  bool overUi = false;
  GameObject* hit = HitAt(p, &overUi);
  data_ = PointerEventData{};
  data_.position = p;
  data_.pressPosition = p;
  down_ = true;
  pressOverUi_ = overUi;
  eligibleForClick_ = true;
  GameObject* target = FindHandler(hit, TakesPointer);
  press_ = target;
  drag_ = FindHandler(hit, TakesDrag);
  data_.pointerPress = target;
  Deliver(target, &Component::OnPointerDown);
}

// While no press is held, only the position and delta are updated. The move that reaches the
// threshold sends both OnBeginDrag and OnDrag.
void EventSystem::Move(Vector2 p) {
  data_.delta = p - data_.position;
  data_.position = p;
  if (!down_) return;
  // Measured from the press, not from the last move, so slow movement adds up. With a threshold of
  // 10, a press at (100, 100) becomes a drag at (106, 108), exactly 10 away.
  if (!data_.dragging && Vector2::Distance(p, data_.pressPosition) >= dragThreshold) {
    data_.dragging = true;
    eligibleForClick_ = false;
    GameObject* dragTarget = drag_.Get();
    if (press_.Get() != dragTarget) {
      // The press ends here: the finger went on to drag something else (or nothing).
      Deliver(press_.Get(), &Component::OnPointerUp);
      // With press_ empty, Release sends this object no second OnPointerUp.
      press_.Reset();
      data_.pointerPress = nullptr;
    }
    data_.pointerDrag = dragTarget;
    Deliver(dragTarget, &Component::OnBeginDrag);
  }
  // drag_ is resolved again here because OnBeginDrag may have destroyed the object.
  if (data_.dragging) Deliver(drag_.Get(), &Component::OnDrag);
}

// The hit is taken before any handler runs, so it reflects the interface as it was at release.
// Without a held press the call does nothing.
void EventSystem::Release(Vector2 p) {
  if (!down_) return;
  data_.delta = p - data_.position;
  data_.position = p;
  GameObject* hit = HitAt(p, nullptr);
  GameObject* press = press_.Get();
  Deliver(press, &Component::OnPointerUp);
  // Compares handlers rather than raw hits: pressing a button's label and releasing on its
  // background still clicks, as both lead up to the button.
  if (press && eligibleForClick_ && FindHandler(hit, TakesPointer) == press)
    Deliver(press, &Component::OnPointerClick);
  if (data_.dragging) {
    if (GameObject* drag = drag_.Get()) {
      // The drop goes out before OnEndDrag, and only while the dragged object still exists.
      Deliver(FindHandler(hit, TakesPointer), &Component::OnDrop);
      Deliver(drag, &Component::OnEndDrag);
    }
  }
  // Cleared after the deliveries, so handlers of the release still see pointerDown(), dragging()
  // and the targets.
  down_ = false;
  data_.dragging = false;
  press_.Reset();
  drag_.Reset();
}

bool EventSystem::HandlePointer(const PointerInput& e) {
  lastPosition_ = e.screen;
  havePosition_ = true;
  // Raycasts see the interface laid out as it stands. A finger moving while it holds asks for
  // none (the press and the drag have their targets), so a drag costs no layout pass per frame.
  if (!(e.action == PointerAction::Move && down_)) Canvas::UpdateCanvases(Scenes());
  // Read before the switch, because Release clears down_ and the Up case still has to know where
  // the press began.
  bool wasOverUi = down_ && pressOverUi_;
  data_.used = false;
  switch (e.action) {
    case PointerAction::Down:
      if (down_) Release(e.screen);  // a lost release: finish the old press first
      Press(e.screen);
      // A press on a world area leaves pressOverUi_ false, so world input sees it too unless a
      // handler sets used.
      return pressOverUi_ || data_.used;
    case PointerAction::Move:
      Move(e.screen);
      // The place where a press began decides for its whole length: one begun on the interface
      // stays taken after sliding off, and one begun in the world is not taken by sliding over an
      // element. Only a hovering pointer is raycast here.
      return wasOverUi || data_.used || (!down_ && Raycast(e.screen) != nullptr);
    case PointerAction::Up:
      Release(e.screen);
      return wasOverUi || data_.used;
  }
  return false;
}

}  // namespace platform
