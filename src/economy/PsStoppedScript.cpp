#include "economy/PsStoppedScript.h"

#include "economy/PoolObjectText.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"

namespace game {

void PsStoppedScript::Awake() {
  platform::ParticleSystem* ps = GetComponent<platform::ParticleSystem>();
  if (!ps) return;
  ps_ = ps;
  // The pool hides the effect itself; the system must not hide or destroy it first.
  ps->stopAction = platform::ParticleStopAction::None;
  stoppedHandler_ = ps->onStopped.Add([this]() {
    if (PoolObjectText* pool = PoolObjectText::Instance) pool->DestroyPs(gameObject());
  });
}

void PsStoppedScript::OnDestroy() {
  if (platform::ParticleSystem* ps = ps_.Get()) ps->onStopped.Remove(stoppedHandler_);
}

}  // namespace game
