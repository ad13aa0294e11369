#pragma once
// A text that pulses, and wobbles when asked to, while it is shown.

#include "platform/Forward.h"
#include "platform/core/Component.h"

namespace game {

class AnimText : public platform::Component {
 public:
  platform::GameObject* text = nullptr;
  bool isRotate = false;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
