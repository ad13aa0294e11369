#pragma once
// Pointer scripts in screen pixels, and a small interface scene to run them on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"

namespace platform {

/// Drives the primary pointer through engine.input, running one engine frame per step, as a
/// finger on the screen would (pixels from the top-left corner).
class PointerScript {
 public:
  explicit PointerScript(Engine& engine, float frameSeconds = 1.f / 60.f)
      : engine_(engine), frameSeconds_(frameSeconds) {}

  void Press(Vector2 screen);
  void MoveTo(Vector2 screen);
  void Release(Vector2 screen);
  /// Releases where the pointer is.
  void Release() { Release(position_); }
  /// Press and release at one point (two frames).
  void Tap(Vector2 screen);
  /// Press at `from`, `steps` moves in a straight line to `to` (a frame each), release there.
  void Drag(Vector2 from, Vector2 to, int steps = 6);
  /// Runs frames without pointer events.
  void Frames(int count = 1);
  Vector2 position() const { return position_; }

 private:
  Engine& engine_;
  float frameSeconds_;
  Vector2 position_{};
};

/// Records every pointer hook it receives (name, position, delta), for routing tests.
class PointerRecorder : public Component {
 public:
  struct Call {
    std::string name;
    Vector2 position, delta, pressPosition;
  };
  std::vector<Call> calls;
  /// False: takes presses but lets drags pass to an ancestor.
  bool takesDrags = true;

  bool HandlesPointer() const override { return true; }
  void OnPointerDown(PointerEventData& e) override { Record("down", e); }
  void OnPointerUp(PointerEventData& e) override { Record("up", e); }
  void OnPointerClick(PointerEventData& e) override { Record("click", e); }
  void OnBeginDrag(PointerEventData& e) override { Record("begin", e); }
  void OnDrag(PointerEventData& e) override { Record("drag", e); }
  void OnEndDrag(PointerEventData& e) override { Record("end", e); }
  void OnDrop(PointerEventData& e) override { Record("drop", e); }

  /// The hook names in order, space separated ("down begin drag up end").
  std::string Names() const;
  int Count(const std::string& name) const;

 private:
  void Record(const char* name, const PointerEventData& e) {
    calls.push_back({name, e.position, e.delta, e.pressPosition});
  }
};

/// An engine with one loaded scene, an event system and a root canvas (reference 1080 x 1920)
/// on a screen of the given size.
class UiFixture : public ::testing::Test {
 protected:
  explicit UiFixture(int screenWidth = 1080, int screenHeight = 1920);
  ~UiFixture() override;

  /// An element under `parent` (the canvas when null), centre-anchored, its centre at
  /// `position` canvas units from the parent's centre.
  GameObject* AddElement(const std::string& name, Vector2 position, Vector2 size,
                         Transform* parent = nullptr);
  /// An element with a plain Image (a raycast target).
  Image* AddImage(const std::string& name, Vector2 position, Vector2 size, Transform* parent = nullptr);
  /// An element with an Image and a Button whose clicks count into `clicks` (when given).
  Button* AddButton(const std::string& name, Vector2 position, Vector2 size, int* clicks = nullptr,
                    Transform* parent = nullptr);
  /// Where an element's centre is on screen (after a layout pass).
  Vector2 ScreenCenter(GameObject* element);
  /// A second root canvas with the given sorting order.
  Canvas* AddCanvas(const std::string& name, int sortingOrder);

  Engine engine;
  Scene* scene = nullptr;
  std::unique_ptr<EventSystem> events;
  Canvas* canvas = nullptr;
  PointerScript pointer{engine};
};

}  // namespace platform
