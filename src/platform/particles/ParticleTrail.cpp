#include "platform/particles/ParticleTrail.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"

namespace platform {

ParticleSystem* ParticleTrail::System() {
  if (!system_) system_ = GetComponent<ParticleSystem>();
  return system_.Get();
}

void ParticleTrail::OnEnable() {
  hasLast_ = false;
  carry_ = 0.f;
}

void ParticleTrail::LateUpdate() {
  ParticleSystem* ps = System();
  if (!emitting || !ps || !ps->isActiveAndEnabled()) {
    hasLast_ = false;
    return;
  }
  Vector2 now = transform()->position();
  if (!hasLast_) {
    // A fresh trail starts where the object is, not where it was when the flag went off.
    hasLast_ = true;
    last_ = now;
    carry_ = 0.f;
    ps->EmitAt(now, 1);
    return;
  }
  Vector2 delta = now - last_;
  float distance = delta.Magnitude();
  float step = std::max(spacing, 1e-3f);
  int emitted = 0;
  float along = step - carry_;  // distance from last_ to the next particle
  while (along <= distance && emitted < maxPerFrame) {
    ps->EmitAt(last_ + delta * (along / distance), 1);
    ++emitted;
    along += step;
  }
  carry_ = emitted < maxPerFrame ? distance - (along - step) : 0.f;
  last_ = now;
}

}  // namespace platform
