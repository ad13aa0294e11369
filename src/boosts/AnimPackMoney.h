#pragma once
// The money-pack offer: pops in, pulses and wobbles, and shrinks away when closed or after a while.

#include "platform/core/Component.h"

namespace game {

class AnimPackMoney : public platform::Component {
 public:
  bool isAlreadyClose = false;

  void OnEnable() override;
  void OnDisable() override;
  /// Also bound to the panel's own buttons.
  void OnClosePanel();
};

}  // namespace game
