/*
 * Draws a world particle system by looking up its sprite, rebuilding the quad mesh and drawing it
 * in the same call, so the quads match the particles as they are at that moment.
 */
#include "platform/particles/ParticleRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Assets.h"
#include "platform/render/RenderContext.h"

namespace platform {

const Sprite* ParticleSprite(const ParticleSystem& system) {
  // One map lookup per system and frame; no pointer is kept, so a reloaded atlas is safe.
  return system.sprite.empty() ? nullptr : Assets::Get().GetSprite(system.sprite);
}

ParticleSystem* ParticleRenderer::system() {
  // Searches only while the reference is empty, so a system added later is still found.
  if (!system_ && gameObject()) system_ = GetComponent<ParticleSystem>();
  return system_.Get();
}

void ParticleRenderer::Awake() {
  // Copied here as well, so the order is set before the first LateUpdate.
  if (ParticleSystem* ps = system()) sortingOrder = ps->sortingOrder;
}

void ParticleRenderer::LateUpdate() {
  if (ParticleSystem* ps = system()) sortingOrder = ps->sortingOrder;
}

void ParticleRenderer::Draw(RenderContext& ctx) {
  ParticleSystem* ps = system();
  if (!ps || ps->onCanvas || ps->particleCount() == 0) return;
  const Sprite* sprite = ParticleSprite(*ps);
  mesh_.Build(*ps, sprite, {0.f, 0.f}, 1.f, Color::White(), false, ctx.VisibleRect());
  mesh_.Draw(ctx, sprite, false);
}

}  // namespace platform
