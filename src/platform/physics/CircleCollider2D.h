#pragma once
// A circle collider.

#include "platform/physics/Collider2D.h"

namespace platform {

/// Under a non-uniform scale the radius follows the larger axis.
class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float value);

 protected:
  void BuildFixtures() override;

 private:
  float radius_ = 0.5f;
};

}  // namespace platform
