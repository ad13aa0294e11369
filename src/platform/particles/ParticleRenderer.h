#pragma once
// Draws a world particle system: its sprite once per live particle, in the world pass.

#include "platform/core/Object.h"
#include "platform/particles/ParticleMesh.h"
#include "platform/render/Renderer2D.h"

namespace platform {

class ParticleSystem;
struct Sprite;

/// The world face of the ParticleSystem on the same object, which adds it by itself. Draws the
/// system's `sprite` (looked up in the game's Assets atlas) with each particle's colour, size
/// and rotation, as one batch. Its sortingOrder follows the system's (copied every frame);
/// systems drawn on a canvas are left to their UiParticleRenderer.
class ParticleRenderer : public Renderer2D {
 public:
  void Awake() override;
  void LateUpdate() override;
  void Draw(RenderContext& context) override;

  ParticleSystem* system();
  /// Quads of the last draw (tools and tests).
  int lastQuadCount() const { return mesh_.quadCount(); }

 private:
  Ref<ParticleSystem> system_;
  ParticleMesh mesh_;
};

/// The sprite a particle renderer draws for `system`: its named sprite in the game's atlas, or
/// null (solid squares) with one warning per missing name.
const Sprite* ParticleSprite(const ParticleSystem& system);

}  // namespace platform
