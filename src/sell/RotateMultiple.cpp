#include "sell/RotateMultiple.h"

#include "platform/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace game {

void RotateMultiple::Update() {
  const float step = rotateAmount.z * platform::Engine::Get().time.deltaTime;
  // Kept in one turn so the angle never loses precision over a long session.
  transform()->localRotation =
      platform::Mathf::Repeat(transform()->localRotation + (inverseRotate ? -step : step), 360.f);
}

}  // namespace game
