#pragma once
// Holds an object upright on screen while its parent turns (the prizes on the fortune wheel), so
// its text never reads upside down; it still rides along with the parent.

#include "platform/core/Component.h"

namespace game {

class KeepUpright : public platform::Component {
 public:
  void OnEnable() override { Straighten(); }
  /// After the frame's tweens and updates have turned the parent.
  void LateUpdate() override { Straighten(); }
  void Straighten();
};

}  // namespace game
