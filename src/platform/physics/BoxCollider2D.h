#pragma once
// A box collider.

#include "platform/physics/Collider2D.h"

namespace platform {

class BoxCollider2D : public Collider2D {
 public:
  /// Width and height in the object's local space.
  Vector2 size() const { return size_; }
  void SetSize(Vector2 value);

 protected:
  void BuildFixtures() override;

 private:
  Vector2 size_{1, 1};
};

}  // namespace platform
