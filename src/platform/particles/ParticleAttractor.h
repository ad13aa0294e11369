#pragma once
// Pulls the particles of one system towards a target and reports each one that arrives.

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class ParticleSystem;
struct Particle;

enum class ParticleAttractorMode {
  /// Moves the particle a share of the way each step so it reaches the target when its life ends.
  LerpOverLife,
  /// Steers the velocity towards the target (top `speed`, turning by `acceleration`).
  Seek,
};

/// Takes over the particles of `system` once they are `delay` seconds old. Every particle it has
/// taken over ends as an arrival: when it comes within `arrivalRadius` of the target, or at the end
/// of its life at the latest. Each arrival removes the particle and fires `onParticleArrived` once.
/// Steps with its system (so on real time when the system uses real time).
class ParticleAttractor : public Component {
 public:
  ~ParticleAttractor() override;

  /// The target object; its transform's position is read every step.
  Ref<GameObject> target;
  ParticleAttractorMode mode = ParticleAttractorMode::LerpOverLife;
  /// Particle age, seconds, before the pull starts (lets a burst spread out first).
  float delay = 0.f;
  /// Seek: top speed, in the system's units per second.
  float speed = 10.f;
  /// Seek: velocity change per second.
  float acceleration = 40.f;
  float arrivalRadius = 0.1f;

  /// One call per arrived particle, after the system's step.
  Event<> onParticleArrived;

  /// The system whose particles this pulls (null detaches).
  void SetSystem(ParticleSystem* system);
  ParticleSystem* system() const;
  /// Arrivals reported since this attractor was created.
  int arrivedCount() const { return arrived_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ParticleSystem;
  /// Target in the system's simulation space for this step; none when there is no target.
  std::optional<Vector2> BeginStep(const ParticleSystem& system) const;
  bool Claims(const Particle& p) const;
  /// Moves a claimed particle; true when it has arrived.
  bool Move(Particle& p, float dt, Vector2 target) const;
  void ReportArrivals();

  Ref<ParticleSystem> system_;
  std::optional<Vector2> stepTarget_;  ///< set by the system for its current step
  int pending_ = 0;
  int arrived_ = 0;
};

}  // namespace platform
