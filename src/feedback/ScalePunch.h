#pragma once
// A punch of a transform's scale that its owner plays from its own frame hook.

#include <vector>

#include "platform/Forward.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace game {

/// The swings of Tweens::DOPunchScale, kept by the component that punches: the path is made once
/// and every replay reuses it, so a label punched on every coin or every drop costs no heap.
/// The owner calls Advance once a frame (with game or real time, as the punch should run) and
/// Complete when it is hidden or destroyed, so no label stays swollen.
class ScalePunch {
 public:
  /// Starts a punch of `target`'s local scale from its scale now; one already playing is
  /// completed first, so punches never pile up on a shifted scale.
  void Play(platform::Transform* target, platform::Vector3 punch, float duration, int vibrato, float elasticity,
            platform::Ease ease = platform::Ease::OutQuad);
  /// Moves the punch on by `dt` seconds; at its end the scale is back where it started.
  void Advance(float dt);
  /// Puts the scale back and stops.
  void Complete();
  /// Stops where it is (the target is going away).
  void Kill() { target_ = nullptr; }
  bool IsActive() const { return target_ != nullptr; }

 private:
  platform::Transform* target_ = nullptr;
  platform::Vector3 start_;
  float elapsed_ = 0.f;
  float duration_ = 0.f;
  platform::Ease ease_ = platform::Ease::OutQuad;
  // The path of the last parameters; rebuilt only when they change.
  platform::Vector3 punch_;
  float pathDuration_ = -1.f;
  int vibrato_ = 0;
  float elasticity_ = 0.f;
  std::vector<platform::Vector3> offsets_;
  std::vector<float> ends_;
};

}  // namespace game
