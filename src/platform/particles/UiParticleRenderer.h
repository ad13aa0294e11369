#pragma once
// Draws a particle system that lives on a canvas, inside the interface pass.

#include "platform/core/Object.h"
#include "platform/particles/ParticleMesh.h"
#include "platform/ui/Graphic.h"

namespace platform {

class ParticleSystem;

/// The canvas face of an `onCanvas` ParticleSystem on the same object, which adds it by itself.
/// Drawn where the object stands in the canvas' tree (over its parent and earlier siblings),
/// with the group alpha, the disabled grey and the press scaling above it; `color` tints every
/// particle. It needs no rectangle and is never hit by the pointer.
class UiParticleRenderer : public Graphic {
 public:
  UiParticleRenderer() { raycastTarget = false; }

  /// Particles draw where the system put them: no RectTransform is added.
  void Awake() override {}
  bool Raycast(const RaycastPoint&) override { return false; }
  void DrawUi(RenderContext& context, const UiDrawState& state) override;

  ParticleSystem* system();
  /// Quads of the last draw (tools and tests).
  int lastQuadCount() const { return mesh_.quadCount(); }

 private:
  Ref<ParticleSystem> system_;
  ParticleMesh mesh_;
};

}  // namespace platform
