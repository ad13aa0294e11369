/*
 * Pairs the enable hooks with the enabled flag and ties timed calls to the component's life. The
 * timer methods pass `this` to the current engine's scheduler as owner, which lets the destructor
 * cancel them all in one call.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace platform {

Component::~Component() {
  if (Engine* e = Engine::Current()) e->scheduler.CancelOwner(this);
}

Transform* Component::transform() const { return gameObject_ ? &gameObject_->transform : nullptr; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && awoken_ && gameObject_ && gameObject_->activeInHierarchy() && !pendingDestroy_;
}

void Component::QueueStart() {
  // Start is queued once, however often the component is enabled. With no scene the flag stays
  // false, so a later call can still queue it.
  if (started_ || queuedStart_ || !gameObject_ || !gameObject_->scene()) return;
  queuedStart_ = true;
  gameObject_->scene()->startQueue_.push_back(this);
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (!gameObject_ || !awoken_ || pendingDestroy_) return;
  if (value && gameObject_->activeInHierarchy() && !enableCalled_) {
    // Set before the hook runs, so a SetEnabled(false) made inside OnEnable still gets its
    // OnDisable.
    enableCalled_ = true;
    QueueStart();
    OnEnable();
  } else if (!value && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
    // Runs after OnDisable, so routines started in that hook stop too; delayed calls from Invoke
    // go on.
    if (Engine* e = Engine::Current()) e->scheduler.CancelRoutines(this);
  }
}

uint64_t Component::Invoke(float seconds, std::function<void()> fn, bool realTime) {
  return Engine::Get().scheduler.Delay(seconds, std::move(fn), this, realTime);
}

uint64_t Component::StartRepeating(float interval, std::function<void()> fn, bool realTime, float firstDelay) {
  return Engine::Get().scheduler.Repeat(interval, std::move(fn), this, realTime, firstDelay);
}

uint64_t Component::StartRoutine(std::function<bool(float)> step, bool realTime) {
  return Engine::Get().scheduler.Routine(std::move(step), this, realTime);
}

void Component::StopRoutine(uint64_t handle) { Engine::Get().scheduler.Cancel(handle); }

void Component::StopAllRoutines() { Engine::Get().scheduler.CancelRoutines(this); }

void Component::CancelAllTimers() { Engine::Get().scheduler.CancelOwner(this); }

}  // namespace platform
