#pragma once
// Leaves particles along the path of a moving object while `emitting` is set.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class ParticleSystem;

/// Emits through the ParticleSystem on the same object, one particle every `spacing` units of
/// distance the transform travels, placed along the path (so a fast object leaves an even trail
/// rather than clumps at frame positions). Nothing is emitted for time spent standing still, and
/// a pause of the flag starts a fresh trail. Give the system rateOverTime 0 and world space.
class ParticleTrail : public Component {
 public:
  /// Emits only while set.
  bool emitting = true;
  /// World units between two particles of the trail.
  float spacing = 0.1f;
  /// At most this many particles per frame (a teleport does not flood the system).
  int maxPerFrame = 64;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  ParticleSystem* System();

  Ref<ParticleSystem> system_;
  Vector2 last_;
  bool hasLast_ = false;
  float carry_ = 0.f;  ///< distance travelled since the last particle
};

}  // namespace platform
