#pragma once
// Particle emitter: plain particle records simulated in place; a renderer reads them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"

namespace platform {

class Random;
class ParticleAttractor;
class ParticleRenderer;
class UiParticleRenderer;

/// A constant, or a value drawn uniformly between two ends for every particle.
struct MinMaxFloat {
  float min = 0.f;
  float max = 0.f;
  constexpr MinMaxFloat() = default;
  constexpr MinMaxFloat(float constant) : min(constant), max(constant) {}  // NOLINT: reads as a number
  constexpr MinMaxFloat(float a, float b) : min(a), max(b) {}
  bool IsConstant() const { return min == max; }
  float Draw(Random& random) const;
};

/// A constant colour, or one drawn between two colours (one draw for all channels).
struct MinMaxColor {
  Color min = Color::White();
  Color max = Color::White();
  constexpr MinMaxColor() = default;
  constexpr MinMaxColor(Color constant) : min(constant), max(constant) {}  // NOLINT
  constexpr MinMaxColor(Color a, Color b) : min(a), max(b) {}
  Color Draw(Random& random) const;
};

/// Colour keys over normalized life [0, 1], linearly blended. No keys: white (no change).
struct ColorGradient {
  struct Key {
    float time = 0.f;
    Color color;
  };
  std::vector<Key> keys;  ///< ascending time
  bool empty() const { return keys.empty(); }
  Color Evaluate(float t) const;
};

/// Value keys over normalized life [0, 1], linearly blended. No keys: 1 (no change).
struct FloatCurve {
  struct Key {
    float time = 0.f;
    float value = 1.f;
  };
  std::vector<Key> keys;  ///< ascending time
  bool empty() const { return keys.empty(); }
  float Evaluate(float t) const;
};

/// A number of particles emitted at once at a time of the emission cycle, optionally repeated.
struct ParticleBurst {
  float time = 0.f;   ///< seconds into the cycle
  int minCount = 10;  ///< drawn in [minCount, maxCount] each time it fires
  int maxCount = 10;
  int cycles = 1;           ///< how many times it fires per cycle
  float interval = 0.1f;    ///< seconds between its repeats
  float probability = 1.f;  ///< chance that one repeat fires at all
};

enum class ParticleShapeType {
  Point,   ///< from the emitter's origin in every direction
  Circle,  ///< from inside the circle (or its edge), outwards from the centre
  Cone,    ///< from the origin (or across a segment of width 2 × radius), within ±angle of the axis
  Box,     ///< from inside the box, along the axis
};

/// Where particles start and which way they go. Lengths in the system's units (see unitScale).
struct ParticleShape {
  ParticleShapeType type = ParticleShapeType::Point;
  float radius = 0.5f;   ///< Circle radius; Cone base half-width
  float angle = 25.f;    ///< Cone half-angle, degrees
  float rotation = 0.f;  ///< axis in degrees from up (+y), counter-clockwise, relative to the transform
  Vector2 boxSize{1.f, 1.f};
  bool emitFromEdge = false;     ///< Circle: start on the rim only
  bool randomDirection = false;  ///< any shape: ignore the shape's direction, pick one uniformly
};

/// One live particle. Positions and velocities are in simulation space (world, or the emitter's
/// local frame); sizes are final diameters in the units the renderer draws in.
struct Particle {
  Vector2 position;
  Vector2 velocity;
  float age = 0.f;       ///< seconds lived
  float lifetime = 1.f;  ///< seconds it lives unless an attractor takes it over
  float startSize = 1.f;
  float size = 1.f;             ///< startSize × size over lifetime
  float rotation = 0.f;         ///< degrees
  float angularVelocity = 0.f;  ///< degrees per second, counter-clockwise
  Color startColor;
  Color color;  ///< startColor × colour over lifetime
  /// Age over lifetime, clamped to [0, 1].
  float NormalizedAge() const { return lifetime > 0.f ? Mathf::Clamp01(age / lifetime) : 1.f; }
};

enum class ParticleSimulationSpace {
  World,  ///< particles stay where they were emitted when the emitter moves
  Local,  ///< particles move with the emitter (positions relative to its transform)
};

/// What the system does to its object when it has stopped (after `onStopped`).
enum class ParticleStopAction { None, Disable, Destroy };

/// Emits and simulates particles. Updates in LateUpdate, on game time or on real time
/// (`useRealTime`, for panels shown while the game is paused). Allocates only while its particle
/// list grows; the list keeps its capacity, so a warmed-up system allocates nothing per frame.
/// It brings its own renderer: a ParticleRenderer in the world, or a UiParticleRenderer when
/// `onCanvas` (added when it wakes, or on its first update after `onCanvas` changed).
class ParticleSystem : public Component {
 public:
  ParticleSystem();
  ~ParticleSystem() override;

  // --- main ---
  /// Length of one emission cycle, seconds.
  float duration = 5.f;
  /// Repeats the cycle; without it emission ends after one cycle and the system stops when its
  /// last particle has died.
  bool loop = true;
  /// Plays when the object is shown (checked on the first update after it, so builders and
  /// templates can still change it).
  bool playOnAwake = true;
  MinMaxFloat startLifetime{5.f};
  MinMaxFloat startSpeed{5.f};
  MinMaxFloat startSize{1.f};
  MinMaxFloat startRotation{0.f};  ///< degrees
  /// Spin of each particle, degrees per second counter-clockwise (confetti tumbling down).
  MinMaxFloat rotationSpeed{0.f};
  MinMaxColor startColor;
  /// Multiplies world gravity (0, -9.81).
  float gravityModifier = 0.f;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
  /// Live particles beyond this are not emitted.
  int maxParticles = 1000;
  /// What the first emission reserves at most; a larger system grows its list past it.
  static constexpr int kReservedParticles = 256;
  /// Runs on unscaled time: keeps going at time scale 0.
  bool useRealTime = false;
  /// Draws from a stream of its own instead of the engine's, so a purely visual effect (however
  /// many particles it throws) never changes the course of a seeded run.
  bool ownRandom = false;
  ParticleStopAction stopAction = ParticleStopAction::None;

  // --- emission ---
  /// Particles per second while emitting.
  float rateOverTime = 10.f;
  std::vector<ParticleBurst> bursts;
  ParticleShape shape;

  // --- over lifetime (empty = off) ---
  ColorGradient colorOverLifetime;
  FloatCurve sizeOverLifetime;

  // --- for the renderer ---
  /// Name of the sprite in the game's atlas (empty or missing: solid squares).
  std::string sprite = "particle_dot";
  /// Positions are interface world units (screen pixels) and the particles are drawn in the
  /// interface pass, where the object stands in its canvas' tree.
  bool onCanvas = false;
  /// On a canvas: how many canvas units one unit of the effect is (speeds, sizes, gravity, shape).
  float canvasScale = 1.f;
  /// World systems: drawn by (sorting layer, this order) among the other world renderers.
  int sortingOrder = 0;

  /// Fires once when a played (or emitted) system has no emission left and its last particle has
  /// died: after Stop, or at the end of a non-looping cycle. Runs after the frame's particle step.
  Event<> onStopped;

  /// Starts an emission cycle from time 0 (resumes emitting if stopping; no-op while emitting).
  void Play();
  /// Stops emitting; live particles finish unless `clear`. `onStopped` follows once they are gone.
  void Stop(bool clear = false);
  /// Removes every live particle (no arrival or stop is reported for them).
  void Clear();
  /// Emits `count` particles now from the shape (drops what exceeds maxParticles).
  void Emit(int count);
  /// Emits as if the emitter stood at `worldPosition` (the shape is sampled around it).
  void EmitAt(Vector2 worldPosition, int count = 1);
  /// Advances the simulation by `dt` seconds (LateUpdate calls it with the frame's time).
  void Simulate(float dt);

  /// Played or emitted, and not yet stopped (true while the last particles finish).
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool isStopped() const { return !playing_; }
  /// Seconds into the current emission cycle.
  float time() const { return time_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// A simulation-space point in world (or canvas) units, for drawing.
  Vector2 ToWorld(Vector2 simulationPoint) const;
  /// A world (or canvas) point in simulation space.
  Vector2 ToSimulation(Vector2 worldPoint) const;
  /// Factor applied to authored lengths: the transform's scale (world space) and the canvas scale.
  float unitScale() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  Random& Rng();
  std::unique_ptr<Random> ownRng_;
  friend class ParticleAttractor;
  /// Adds the renderer for the current `onCanvas` when the object has none.
  void EnsureRenderer();
  void AddAttractor(ParticleAttractor* a);
  void RemoveAttractor(ParticleAttractor* a);
  void EmitFrom(Vector2 simulationOrigin, int count);
  void RunBursts(float from, float to);
  void StepParticles(float dt);
  void FinishStop();

  std::vector<Particle> particles_;
  std::vector<Ref<ParticleAttractor>> attractors_;
  Ref<ParticleRenderer> worldRenderer_;
  Ref<UiParticleRenderer> uiRenderer_;
  bool playing_ = false;
  bool emitting_ = false;
  bool autoPlayPending_ = false;
  float time_ = 0.f;
  float rateCarry_ = 0.f;
};

}  // namespace platform
