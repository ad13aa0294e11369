/*
 * Pulls claimed particles to a target while the particle system drives the steps. The system asks
 * BeginStep for the goal once per step, then uses Claims and Move on its particles, and counts
 * arrivals in pending_ until it calls ReportArrivals after the step. Registration with the system
 * follows the enabled state, through OnEnable, OnDisable and SetSystem.
 */
#include "platform/particles/ParticleAttractor.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"

namespace platform {

namespace {

Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
  Vector2 d = target - current;
  float m = d.Magnitude();
  if (m <= maxDelta || m < 1e-6f) return target;
  return current + d * (maxDelta / m);
}

/// Squared distance from `c` to the segment a-b (a fast particle may pass the target between steps).
float SqrDistanceToSegment(Vector2 a, Vector2 b, Vector2 c) {
  Vector2 ab = b - a;
  float len2 = ab.SqrMagnitude();
  // Clamping keeps the nearest point between a and b; a particle that did not move gives no
  // direction to project on, so its distance is taken from a.
  float t = len2 > 0.f ? std::clamp(Vector2::Dot(c - a, ab) / len2, 0.f, 1.f) : 0.f;
  return (a + ab * t - c).SqrMagnitude();
}

}  // namespace

ParticleAttractor::~ParticleAttractor() {
  if (ParticleSystem* s = system_.Get()) s->RemoveAttractor(this);
}

void ParticleAttractor::SetSystem(ParticleSystem* system) {
  if (system_ == system) return;
  if (ParticleSystem* old = system_.Get()) old->RemoveAttractor(this);
  system_ = system;
  // A disabled attractor only remembers the system here; OnEnable registers it later.
  if (system && isActiveAndEnabled()) system->AddAttractor(this);
}

ParticleSystem* ParticleAttractor::system() const {
  return system_.Get();
}

void ParticleAttractor::OnEnable() {
  if (ParticleSystem* s = system_.Get()) s->AddAttractor(this);
}

void ParticleAttractor::OnDisable() {
  if (ParticleSystem* s = system_.Get()) s->RemoveAttractor(this);
}

std::optional<Vector2> ParticleAttractor::BeginStep(const ParticleSystem& system) const {
  GameObject* t = target.Get();
  if (!t) return std::nullopt;
  return system.ToSimulation(t->transform.position());
}

bool ParticleAttractor::Claims(const Particle& p) const {
  return p.age >= delay;
}

bool ParticleAttractor::Move(Particle& p, float dt, Vector2 goal) const {
  float r2 = arrivalRadius * arrivalRadius;
  if (mode == ParticleAttractorMode::LerpOverLife) {
    float remaining = p.lifetime - p.age;
    if (remaining <= 0.f) {
      p.position = goal;
      return true;
    }
    // The share of the way that leaves the rest evenly to the remaining life.
    Vector2 before = p.position;
    // The system has already added dt to the age, so the time left before this step was remaining
    // + dt: with 0.3 s left and dt 0.1, the particle covers a quarter of the way.
    float share = dt / (remaining + dt);
    p.position = before + (goal - before) * share;
    if (dt > 0.f) p.velocity = (p.position - before) / dt;
    return (goal - p.position).SqrMagnitude() <= r2;
  }

  if ((goal - p.position).SqrMagnitude() <= r2) return true;
  if (p.age >= p.lifetime) {
    // Out of life on the way: it still counts, since whatever it carries is paid on arrival.
    p.position = goal;
    return true;
  }
  Vector2 to = goal - p.position;
  Vector2 desired = to.Normalized() * speed;
  p.velocity = MoveTowards(p.velocity, desired, acceleration * dt);
  Vector2 before = p.position;
  p.position += p.velocity * dt;
  return SqrDistanceToSegment(before, p.position, goal) <= r2;
}

void ParticleAttractor::ReportArrivals() {
  int n = pending_;
  // Cleared before the handlers run, so a handler that steps the system again does not report the
  // same arrivals twice.
  pending_ = 0;
  arrived_ += n;
  for (int i = 0; i < n; ++i) onParticleArrived.Invoke();
}

}  // namespace platform
