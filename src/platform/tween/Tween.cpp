/*
 * Drives a tween's clock: Advance uses up the delay, then Goto moves to an absolute time,
 * rendering loop ends on the way and firing callbacks. Complete and a parent Sequence call Goto
 * directly, without the delay. User callbacks and overrides may kill the tween or its target, so
 * Goto checks StillRunning after each of them and stops at once when it fails.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Object.h"

namespace platform {

Tween::Tween(float duration) : duration_(std::max(duration, 0.f)) {}

Tween::~Tween() = default;

void Tween::SetTarget(const Object* target) {
  target_ = target;
  targetAlive_ = target ? target->AliveToken() : nullptr;
}

int Tween::EffectiveLoops() const {
  // An endless loop of no length would spin forever within one frame.
  if (loops < 0) return duration_ > 0.f ? -1 : 1;
  return std::max(loops, 1);
}

double Tween::FullDuration() const {
  int n = EffectiveLoops();
  return n < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(duration_) * n;
}

int Tween::CompletedLoops() const {
  // loop_ stops at the last index, so after three loops it is 2 while the answer is 3.
  return atEnd_ ? EffectiveLoops() : loop_;
}

bool Tween::SetFrom(const TweenValue*) {
  return false;
}

bool Tween::StillRunning() {
  if (killed_) return false;
  if (!TargetAlive()) {
    // Marked as killed without calling onKill, as the target is gone.
    killed_ = true;
    return false;
  }
  return true;
}

bool Tween::Fire(const std::function<void()>& fn) {
  if (fn) fn();
  return StillRunning();
}

void Tween::Kill(bool complete) {
  if (killed_ || nested_) return;
  if (complete) {
    Complete();
    // Reaching the end has already called onKill, so it must not run twice. An endless tween is
    // left untouched by Complete and is killed below.
    if (killed_) return;
  }
  killed_ = true;
  if (TargetAlive() && onKill) onKill();
}

void Tween::Complete(bool withCallbacks) {
  if (killed_ || nested_ || EffectiveLoops() < 0) return;
  delayDone_ = true;
  quiet_ = !withCallbacks;
  Goto(FullDuration());
  quiet_ = false;
}

void Tween::Pause() {
  if (!nested_) playing_ = false;
}

void Tween::Play() {
  if (!nested_) playing_ = true;
}

void Tween::Advance(float dt) {
  if (!delayDone_) {
    delayElapsed_ += dt;
    float wait = std::max(delay, 0.f);
    if (delayElapsed_ < wait) return;
    // Time beyond the delay is played at once: a delay of 0.5 with 0.4 waited and a step of 0.2
    // starts 0.1 seconds in.
    dt = delayElapsed_ - wait;
    delayDone_ = true;
  }
  Goto(elapsed_ + dt);
}

void Tween::Goto(double e) {
  if (!StillRunning()) return;
  if (!started_) {
    started_ = true;
    Startup();
    if (!StillRunning() || !Fire(onStart)) return;
  }
  const int total = EffectiveLoops();
  const double full = FullDuration();
  e = std::max(e, 0.0);
  // The end is shown as the last loop at full length, not as the start of one more. A zero
  // duration always ends up here, so the division below never sees 0.
  const bool done = total > 0 && e >= full;
  int newLoop;
  float pos;
  if (done) {
    e = full;
    newLoop = total - 1;
    pos = duration_;
  } else {
    // With duration 2, time 5 falls in loop 2 at position 1. The cap keeps the cast to int in
    // range.
    double k = std::min(std::floor(e / duration_), static_cast<double>(std::numeric_limits<int>::max() - 1));
    newLoop = static_cast<int>(k);
    pos = std::clamp(static_cast<float>(e - k * duration_), 0.f, duration_);
  }
  // Every loop end on the way is shown, so that a sequence sees each of its callbacks.
  while (loop_ < newLoop) {
    Render(loop_, duration_);
    if (!StillRunning()) return;
    ++loop_;
    if (!Fire(onStepComplete)) return;
    BeginLoop(loop_, true);
    if (!StillRunning()) return;
  }
  while (loop_ > newLoop) {
    // Going back passes each loop's start and, unlike going forward, calls no onStepComplete.
    Render(loop_, 0.f);
    if (!StillRunning()) return;
    --loop_;
    BeginLoop(loop_, false);
    if (!StillRunning()) return;
  }
  Render(newLoop, pos);
  if (!StillRunning()) return;
  elapsed_ = e;
  if (!Fire(onUpdate)) return;
  if (!done) {
    // Leaving the end lets a nested child complete again the next time its sequence plays through
    // it.
    atEnd_ = false;
    return;
  }
  if (atEnd_) return;
  atEnd_ = true;
  if (!Fire(onStepComplete)) return;
  if (nested_) {
    // A child completes each time its sequence plays through its end; the sequence owns it.
    if (onComplete) onComplete();
    return;
  }
  // If onComplete kills the tween, Kill has called onKill already and this returns before the call
  // below.
  if (!Fire(onComplete)) return;
  killed_ = true;
  if (onKill) onKill();
}

}  // namespace platform
