#pragma once
// A dot that blinks every few seconds to draw the eye to something available.

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/TweenHandle.h"

namespace game {

class AnimDotAvailable : public platform::Component {
 public:
  /// Seconds until the next blink.
  float wait = 5.f;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  platform::Image* image_ = nullptr;
  platform::Color color_;
  platform::TweenHandle blink_;
};

}  // namespace game
