/*
 * Emits, moves and retires particles kept in one list, which the renderers read. LateUpdate starts
 * a pending automatic play and calls Simulate, which steps the live particles, emits bursts and
 * the steady rate, lets attractors report and at last checks for the end. Two flags carry the
 * state: emitting_ says the cycle still runs, while playing_ stays set until the last particle is
 * gone and FinishStop reports it. Positions are held in simulation space, either the world's or
 * the emitter's own frame.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleAttractor.h"
#include "platform/particles/ParticleRenderer.h"
#include "platform/particles/UiParticleRenderer.h"

namespace platform {

namespace {

constexpr float kWorldGravity = -9.81f;
// A zero-length cycle would spin the emission loop forever.
constexpr float kMinDuration = 0.01f;

Vector2 Rotate(Vector2 v, float degrees) {
  float r = degrees * Mathf::Deg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

/// Unit vector `degrees` counter-clockwise from up.
Vector2 FromUp(float degrees) {
  return Rotate(Vector2::Up(), degrees);
}

float TransformScale(const Transform* t) {
  if (!t) return 1.f;
  Vector3 s = t->lossyScale();
  // Signs are dropped and the two axes averaged, so a mirrored scale of (-2, 4) gives 3.
  return (std::fabs(s.x) + std::fabs(s.y)) * 0.5f;
}

}  // namespace

float MinMaxFloat::Draw(Random& random) const {
  return IsConstant() ? min : random.Range(min, max);
}

Color MinMaxColor::Draw(Random& random) const {
  if (min == max) return min;
  // One random value drives the whole blend, so the result lies on the line from min to max
  // instead of mixing channels freely.
  return Color::Lerp(min, max, random.Value());
}

Color ColorGradient::Evaluate(float t) const {
  if (keys.empty()) return Color::White();
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    if (t <= b.time) {
      float span = b.time - a.time;
      // Relies on keys in ascending time: between keys at 0.2 and 0.6, t = 0.3 blends a quarter of
      // the way.
      return span > 0.f ? Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
    }
  }
  return keys.back().color;
}

float FloatCurve::Evaluate(float t) const {
  // An empty curve is the factor 1, so multiplying by it changes nothing.
  if (keys.empty()) return 1.f;
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    if (t <= b.time) {
      float span = b.time - a.time;
      return span > 0.f ? Mathf::Lerp(a.value, b.value, (t - a.time) / span) : b.value;
    }
  }
  return keys.back().value;
}

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

float ParticleSystem::unitScale() const {
  // Local particles get no transform scale here, because the emitter's transform scales their
  // positions when they are mapped to the world.
  float s = simulationSpace == ParticleSimulationSpace::World ? TransformScale(transform()) : 1.f;
  return onCanvas ? s * canvasScale : s;
}

Vector2 ParticleSystem::ToWorld(Vector2 p) const {
  if (simulationSpace == ParticleSimulationSpace::Local && transform()) return transform()->TransformPoint(p);
  return p;
}

Vector2 ParticleSystem::ToSimulation(Vector2 p) const {
  if (simulationSpace == ParticleSimulationSpace::Local && transform())
    return transform()->InverseTransformPoint(p);
  return p;
}

void ParticleSystem::Play() {
  autoPlayPending_ = false;
  // A system still draining after Stop passes this test and starts a new cycle with its live
  // particles kept.
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0.f;
  rateCarry_ = 0.f;
}

void ParticleSystem::Stop(bool clear) {
  // Cancels an automatic start still waiting for LateUpdate. playing_ is left as it is, so the
  // stop is reported from a later Simulate, even after a clear.
  autoPlayPending_ = false;
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  bool world = simulationSpace == ParticleSimulationSpace::World;
  EmitFrom(world && transform() ? Vector2(transform()->position()) : Vector2{}, count);
}

void ParticleSystem::EmitAt(Vector2 worldPosition, int count) {
  EmitFrom(ToSimulation(worldPosition), count);
}

Random& ParticleSystem::Rng() {
  if (!ownRandom) return Engine::Get().random;
  // The fixed seed gives each such system the same sequence and leaves the engine's shared
  // generator untouched.
  if (!ownRng_) ownRng_ = std::make_unique<Random>(0x5eed);
  return *ownRng_;
}

void ParticleSystem::EmitFrom(Vector2 origin, int count) {
  int room = std::max(maxParticles, 0) - particleCount();
  // With maxParticles 100 and 90 alive, a request for 20 emits 10; the rest is dropped, not
  // queued.
  int n = std::min(count, room);
  if (n <= 0) return;
  // Room for a full system at the first emission, so later peaks never grow the list mid-game.
  const size_t want = static_cast<size_t>(std::min(std::max(maxParticles, 0), kReservedParticles));
  if (particles_.capacity() < want) particles_.reserve(want);
  Random& rnd = Rng();
  bool world = simulationSpace == ParticleSimulationSpace::World;
  float lengthScale = unitScale();
  // Drawn sizes are final: a local-space system's transform scale is not applied by the renderer.
  float sizeScale = world ? lengthScale : lengthScale * TransformScale(transform());
  // In local space the frame already carries the transform's rotation.
  float axis = shape.rotation + (world && transform() ? transform()->rotation() : 0.f);
  for (int i = 0; i < n; ++i) {
    Vector2 offset;
    Vector2 dir = Vector2::Up();
    switch (shape.type) {
      case ParticleShapeType::Point:
        dir = FromUp(rnd.Range(0.f, 360.f));
        break;
      case ParticleShapeType::Circle: {
        dir = FromUp(rnd.Range(0.f, 360.f));
        // sqrt keeps the density even over the disc.
        float r = shape.emitFromEdge ? shape.radius : shape.radius * std::sqrt(rnd.Value());
        offset = dir * r;
        break;
      }
      case ParticleShapeType::Cone:
        // The angle is measured to each side of up, so 30 opens a cone 60 degrees wide.
        dir = FromUp(rnd.Range(-shape.angle, shape.angle));
        if (shape.radius > 0.f) offset = {rnd.Range(-shape.radius, shape.radius), 0.f};
        break;
      case ParticleShapeType::Box:
        offset = {rnd.Range(-0.5f, 0.5f) * shape.boxSize.x, rnd.Range(-0.5f, 0.5f) * shape.boxSize.y};
        break;
    }
    // Replaces only the direction; the start offset still follows the shape.
    if (shape.randomDirection) dir = FromUp(rnd.Range(0.f, 360.f));

    Particle p;
    p.position = origin + Rotate(offset * lengthScale, axis);
    p.velocity = Rotate(dir, axis) * (startSpeed.Draw(rnd) * lengthScale);
    p.lifetime = std::max(startLifetime.Draw(rnd), 0.f);
    p.startSize = startSize.Draw(rnd) * sizeScale;
    p.size = p.startSize * sizeOverLifetime.Evaluate(0.f);
    p.rotation = startRotation.Draw(rnd);
    p.angularVelocity = rotationSpeed.Draw(rnd);
    p.startColor = startColor.Draw(rnd);
    p.color = colorOverLifetime.empty() ? p.startColor : p.startColor * colorOverLifetime.Evaluate(0.f);
    particles_.push_back(p);
  }
  if (!playing_) {
    // Emitting into a stopped system runs it until those particles are gone, then it reports a stop.
    playing_ = true;
    emitting_ = false;
  }
}

void ParticleSystem::RunBursts(float from, float to) {
  Random& rnd = Rng();
  for (const ParticleBurst& b : bursts) {
    for (int k = 0; k < b.cycles; ++k) {
      float at = b.time + static_cast<float>(k) * b.interval;
      // The window includes its start but not its end, so a burst at 0.1 s is skipped in the
      // window from 0 to 0.1 and fires in the one that starts at 0.1.
      if (at < from || at >= to) continue;
      if (b.probability < 1.f && !rnd.Chance(b.probability)) continue;
      int count = b.minCount >= b.maxCount ? b.minCount : rnd.Range(b.minCount, b.maxCount + 1);
      Emit(count);
    }
  }
}

void ParticleSystem::StepParticles(float dt) {
  bool anyAttractor = false;
  for (auto& ref : attractors_) {
    ParticleAttractor* a = ref.Get();
    if (!a) continue;
    // The goal is worked out once per step for all particles; a disabled attractor, or one without
    // a target, gets none and claims nothing.
    a->stepTarget_ = a->isActiveAndEnabled() ? a->BeginStep(*this) : std::nullopt;
    anyAttractor |= a->stepTarget_.has_value();
  }

  Vector2 gravity{0.f, kWorldGravity * gravityModifier * unitScale()};
  // Turned back by the emitter's rotation so that it points down again once the frame is applied:
  // at 90 degrees, local gravity runs along -x.
  if (simulationSpace == ParticleSimulationSpace::Local && transform())
    gravity = Rotate(gravity, -transform()->rotation());

  size_t kept = 0;
  const bool sized = !sizeOverLifetime.empty(), coloured = !colorOverLifetime.empty();
  for (size_t i = 0; i < particles_.size(); ++i) {
    // Worked on in place and moved down over the dead ones only when some died.
    Particle& p = particles_[i];
    p.age += dt;
    p.rotation += p.angularVelocity * dt;
    ParticleAttractor* by = nullptr;
    if (anyAttractor) {
      for (auto& ref : attractors_) {
        ParticleAttractor* a = ref.Get();
        // The first attractor in the list that claims the particle has it alone for this step.
        if (a && a->stepTarget_ && a->Claims(p)) {
          by = a;
          break;
        }
      }
    }
    // Claimed particles skip gravity and the lifetime check below, since Move ends them itself as
    // arrivals.
    if (by) {
      if (by->Move(p, dt, *by->stepTarget_)) {
        ++by->pending_;
        continue;
      }
    } else {
      p.velocity += gravity * dt;
      p.position += p.velocity * dt;
      if (p.age >= p.lifetime) continue;
    }
    const float t = p.NormalizedAge();
    p.size = sized ? p.startSize * sizeOverLifetime.Evaluate(t) : p.startSize;
    p.color = coloured ? p.startColor * colorOverLifetime.Evaluate(t) : p.startColor;
    if (kept != i) particles_[kept] = p;
    ++kept;
  }
  particles_.resize(kept);
}

void ParticleSystem::Simulate(float dt) {
  // The negated test also catches NaN. A zero step still refreshes size and colour and can finish
  // a stop.
  if (!(dt > 0.f)) dt = 0.f;
  // Stepping comes before emission, so new particles are first aged and moved in the next call.
  StepParticles(dt);

  float cycle = std::max(duration, kMinDuration);
  float remaining = dt;
  while (emitting_ && remaining > 0.f) {
    // Splits dt at the end of the cycle: with a cycle of 1, time_ at 0.9 and dt 0.3, a looping
    // system runs 0.1 and then 0.2 of the next cycle.
    float step = std::min(remaining, cycle - time_);
    RunBursts(time_, time_ + step);
    rateCarry_ += std::max(rateOverTime, 0.f) * step;
    int n = static_cast<int>(rateCarry_);
    // The fraction is carried over: at 25 per second and steps of 0.02 s, each step adds 0.5, so a
    // particle appears every second step.
    rateCarry_ -= static_cast<float>(n);
    Emit(n);
    time_ += step;
    remaining -= step;
    if (time_ >= cycle) {
      if (loop) {
        time_ = 0.f;
      } else {
        time_ = cycle;
        emitting_ = false;
      }
    }
  }

  // Handlers run after the step, so they may emit, stop or destroy freely.
  for (size_t i = 0; i < attractors_.size(); ++i)
    if (ParticleAttractor* a = attractors_[i].Get()) a->ReportArrivals();
  if (playing_ && !emitting_ && particles_.empty()) FinishStop();
}

void ParticleSystem::FinishStop() {
  // Cleared before the handlers run, so a Play or Emit inside one sets it again and the stop
  // action below is skipped.
  playing_ = false;
  onStopped.Invoke();
  if (playing_ || !gameObject()) return;  // a handler played it again
  if (stopAction == ParticleStopAction::Disable)
    gameObject()->SetActive(false);
  else if (stopAction == ParticleStopAction::Destroy)
    Destroy(gameObject());
}

void ParticleSystem::Awake() {
  EnsureRenderer();
}

void ParticleSystem::EnsureRenderer() {
  GameObject* go = gameObject();
  if (!go) return;
  // LateUpdate repeats this check, so switching onCanvas later still adds the matching renderer;
  // one already on the object is reused.
  if (onCanvas) {
    if (uiRenderer_) return;
    uiRenderer_ = go->GetComponent<UiParticleRenderer>();
    if (!uiRenderer_) uiRenderer_ = go->AddComponent<UiParticleRenderer>();
  } else {
    if (worldRenderer_) return;
    worldRenderer_ = go->GetComponent<ParticleRenderer>();
    if (!worldRenderer_) worldRenderer_ = go->AddComponent<ParticleRenderer>();
  }
}

void ParticleSystem::OnEnable() {
  // Play waits for LateUpdate, so playOnAwake and the other settings can still be changed after
  // enabling.
  autoPlayPending_ = true;
}

void ParticleSystem::OnDisable() {
  // A hidden effect drops what it showed; pooled effects start clean when shown again.
  particles_.clear();
  // Reset directly rather than through FinishStop, so hiding the effect fires no onStopped.
  playing_ = false;
  emitting_ = false;
  autoPlayPending_ = false;
  time_ = 0.f;
  rateCarry_ = 0.f;
}

void ParticleSystem::LateUpdate() {
  EnsureRenderer();
  if (autoPlayPending_) {
    autoPlayPending_ = false;
    if (playOnAwake) Play();
  }
  if (!playing_ && particles_.empty()) return;
  const Time& t = Engine::Get().time;
  Simulate(useRealTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleSystem::AddAttractor(ParticleAttractor* a) {
  // Dead references are dropped before the duplicate check. New attractors go last, and list order
  // decides which one claims a particle first.
  std::erase_if(attractors_, [](const Ref<ParticleAttractor>& r) { return !r; });
  for (auto& r : attractors_)
    if (r == a) return;
  attractors_.emplace_back(a);
}

void ParticleSystem::RemoveAttractor(ParticleAttractor* a) {
  std::erase_if(attractors_, [a](const Ref<ParticleAttractor>& r) { return !r || r == a; });
}

}  // namespace platform
