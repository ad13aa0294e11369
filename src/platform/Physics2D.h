#pragma once
// 2D physics: placeholder until the Box2D layer lands.

namespace platform {

class PhysicsWorld {
 public:
  /// One fixed step: simulate, sync transforms, deliver buffered contacts.
  void Step(float dt);
};

}  // namespace platform
