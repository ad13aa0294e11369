/*
 * Copies a look onto a new particle system with automatic emission switched off. The canvas
 * version goes through the world version first, so a setting added there reaches both.
 */
#include "base/Bursts.h"

#include "platform/core/GameObject.h"

namespace game {

platform::ParticleSystem* AddBurst(platform::GameObject* g, const BurstLook& look) {
  auto* ps = g->AddComponent<platform::ParticleSystem>();
  ps->playOnAwake = false;
  ps->loop = false;
  ps->rateOverTime = 0.f;
  ps->sprite = look.sprite;
  ps->startLifetime = look.lifetime;
  ps->startSpeed = look.speed;
  ps->startSize = look.size;
  ps->startRotation = look.rotation;
  ps->rotationSpeed = look.spin;
  ps->startColor = look.color;
  ps->gravityModifier = look.gravity;
  ps->shape.type = look.shape;
  ps->shape.angle = look.angle;
  ps->shape.radius = look.radius;
  // With fadeFrom at 0.6 a particle is opaque for 60% of its life, then fades to clear at its end.
  // At 1 the colour keys stay untouched.
  if (look.fadeFrom < 1.f) {
    const platform::Color clear(1.f, 1.f, 1.f, 0.f);
    ps->colorOverLifetime.keys = {
        {0.f, platform::Color::White()}, {look.fadeFrom, platform::Color::White()}, {1.f, clear}};
  }
  return ps;
}

platform::ParticleSystem* AddCanvasBurst(platform::GameObject* g, const BurstLook& look, float canvasScale) {
  platform::ParticleSystem* ps = AddBurst(g, look);
  ps->onCanvas = true;
  ps->canvasScale = canvasScale;
  ps->useRealTime = true;
  return ps;
}

}  // namespace game
