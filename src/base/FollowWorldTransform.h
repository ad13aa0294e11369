#pragma once
// Keeps an interface element over a point of the world (a pipe cell over its pipe), through the
// main camera.

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace game {

class FollowWorldTransform : public platform::Component {
 public:
  /// The world object followed.
  platform::Ref<platform::GameObject> target;
  /// World offset from the target's position.
  platform::Vector3 worldOffset;

  void OnEnable() override { Follow(); }
  void LateUpdate() override { Follow(); }
  /// Moves the element over the target now; false without a target or a camera.
  bool Follow();
};

}  // namespace game
