#pragma once
// The quads of a particle system's live particles, shared by the world and canvas renderers.

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/render/RenderContext.h"

namespace platform {

class ParticleSystem;
struct Sprite;

/// One quad per particle: the sprite centred on the particle, its larger side the particle's
/// size, turned by its rotation and tinted by its colour, all sent as one batch of triangles.
/// The buffers only grow, so a warmed-up system draws without allocating.
class ParticleMesh {
 public:
  /// Rebuilds the quads of `system`. Drawn positions are offset + world * scale (the canvas'
  /// press scaling; 0 and 1 in the world); `tint` multiplies every colour, `grey` desaturates
  /// them. Particles wholly outside `visible` (drawn units) are left out.
  void Build(const ParticleSystem& system, const Sprite* sprite, Vector2 offset, float scale, Color tint,
             bool grey, const Rect& visible);
  /// Draws what the last Build made (nothing when it made no quad).
  void Draw(RenderContext& context, const Sprite* sprite, bool grey) const;
  int quadCount() const { return quads_; }

 private:
  std::vector<RenderVertex> vertices_;
  std::vector<int> indices_;
  int quads_ = 0;
};

}  // namespace platform
