#pragma once
// One-shot particle bursts (confetti, sparks, coins, dirt): what sets one burst apart from another
// is one look, and what they all share is said once here.

#include <string>

#include "platform/Forward.h"
#include "platform/particles/ParticleSystem.h"

namespace game {

/// How the particles of a burst look and fly. A field left out keeps the engine's default.
struct BurstLook {
  std::string sprite = "particle_dot";
  platform::MinMaxFloat lifetime{5.f};
  platform::MinMaxFloat speed{5.f};
  platform::MinMaxFloat size{1.f};
  platform::MinMaxFloat rotation{0.f};  ///< degrees at birth
  platform::MinMaxFloat spin{0.f};      ///< degrees per second
  platform::MinMaxColor color{};
  float gravity = 0.f;
  platform::ParticleShapeType shape = platform::ParticleShapeType::Point;
  float angle = 25.f;   ///< a cone's half-angle, degrees
  float radius = 0.5f;  ///< a circle's radius, a cone's base half-width
  /// Opaque until this share of its life, then fading to nothing; 1 never fades.
  float fadeFrom = 1.f;
};

/// A burst in the world, on game time: it emits only when told (Emit, or the bursts the caller
/// adds once played), never by itself and never on a loop.
platform::ParticleSystem* AddBurst(platform::GameObject* g, const BurstLook& look);
/// The same on a canvas, `canvasScale` canvas units to a particle unit, on real time so that it
/// plays over a paused game.
platform::ParticleSystem* AddCanvasBurst(platform::GameObject* g, const BurstLook& look, float canvasScale);

}  // namespace game
