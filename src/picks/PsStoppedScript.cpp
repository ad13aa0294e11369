#include "picks/PsStoppedScript.h"

#include "economy/PoolObjectText.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"

namespace game {

void PsStoppedScript::Awake() {
  platform::ParticleSystem* ps = GetComponent<platform::ParticleSystem>();
  ps_ = ps;
  if (!ps) return;
  // The pool decides what becomes of the effect, not the effect itself.
  ps->stopAction = platform::ParticleStopAction::None;
  platform::Ref<platform::GameObject> self(gameObject());
  handler_ = ps->onStopped.Add([self] {
    PoolObjectText* pool = PoolObjectText::Instance;
    if (pool && self) pool->DestroyPs(self.Get());
  });
}

void PsStoppedScript::OnDestroy() {
  if (platform::ParticleSystem* ps = ps_.Get()) ps->onStopped.Remove(handler_);
}

}  // namespace game
