/*
 * Switches a component on and off, queues its Start and hands its timed calls to the scheduler.
 * OnEnable and OnDisable are paired through enableCalled_, which GameObject also sets when the
 * object is shown or hidden, so a component already enabled is not enabled twice. Timed calls are
 * registered with this component as owner, which lets them be cancelled together.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/LayoutEpoch.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"

namespace platform {

Component::~Component() {
  // Current may return null, hence the test; callbacks left behind could still refer to this
  // component.
  if (Scheduler* s = Scheduler::Current()) s->CancelOwner(this);
}

Transform* Component::transform() const {
  return gameObject_ ? &gameObject_->transform : nullptr;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && awoken_ && gameObject_ && gameObject_->activeInHierarchy() && !pendingDestroy_;
}

void Component::QueueStart() {
  if (started_ || queuedStart_ || !gameObject_ || !gameObject_->scene()) return;
  queuedStart_ = true;
  gameObject_->scene()->startQueue_.push_back(this);
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (kinds_ & (kKindRectTransform | kKindUiBehaviour)) LayoutEpoch::Bump();
  if (!gameObject_ || !awoken_ || pendingDestroy_) return;
  if (value && gameObject_->activeInHierarchy() && !enableCalled_) {
    // Set before the hooks run: if OnEnable calls SetEnabled(false), the nested call finds true
    // here and runs OnDisable.
    enableCalled_ = true;
    QueueStart();
    OnEnable();
  } else if (!value && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
    // Comes after OnDisable, so routines started inside that hook are cancelled too.
    if (Scheduler* s = Scheduler::Current()) s->CancelRoutines(this);
  }
}

uint64_t Component::Invoke(float seconds, std::function<void()> fn, bool realTime) {
  return Scheduler::Get().Delay(seconds, std::move(fn), this, realTime);
}

uint64_t Component::StartRepeating(float interval, std::function<void()> fn, bool realTime,
                                   float firstDelay) {
  return Scheduler::Get().Repeat(interval, std::move(fn), this, realTime, firstDelay);
}

uint64_t Component::StartRoutine(std::function<bool(float)> step, bool realTime) {
  return Scheduler::Get().Routine(std::move(step), this, realTime);
}

void Component::StopRoutine(uint64_t handle) {
  Scheduler::Get().Cancel(handle);
}

void Component::StopAllRoutines() {
  Scheduler::Get().CancelRoutines(this);
}

void Component::CancelAllTimers() {
  Scheduler::Get().CancelOwner(this);
}

}  // namespace platform
