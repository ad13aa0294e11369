#pragma once
// The component the rest of the game reaches as T::Instance.

#include "platform/core/Component.h"

namespace game {

/// A base for a component whose only work at wake and teardown is to be T::Instance: the last one
/// awake is it, and it stops being it when it goes (a later one already in its place stays).
/// `class CameraController : public SceneInstance<CameraController>` keeps its own
/// `static inline CameraController* Instance`.
template <class T>
class SceneInstance : public platform::Component {
 public:
  void Awake() override { T::Instance = static_cast<T*>(this); }
  void OnDestroy() override {
    if (T::Instance == this) T::Instance = nullptr;
  }
};

}  // namespace game
