#pragma once
// Tweens: placeholder until the tween system lands.

namespace platform {

class Object;

class TweenManager {
 public:
  void Update(float scaledDelta, float unscaledDelta);
};

}  // namespace platform
