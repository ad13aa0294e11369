#pragma once
// Spins a decorative part of a gate.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

/// Degrees per second about each axis; the 2D world turns only about the view axis (z).
class RotateMultiple : public platform::Component {
 public:
  bool inverseRotate = false;
  platform::Vector3 rotateAmount{0.f, 0.f, 90.f};

  void Update() override;
};

}  // namespace game
