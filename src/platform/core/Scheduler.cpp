/*
 * Keeps delayed calls, repeats and step routines in one vector that Update walks by index.
 * Cancelling only sets a flag, and Update erases flagged entries after its loop, so a callback can
 * cancel or add entries without shifting the ones being walked. An entry with an owner is dropped
 * once the owner's shared liveness flag reads false.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Object.h"

namespace platform {

namespace {
Scheduler* currentScheduler = nullptr;
}  // namespace

Scheduler* Scheduler::Current() { return currentScheduler; }

Scheduler& Scheduler::Get() {
  assert(currentScheduler && "no engine is running");
  return *currentScheduler;
}

void Scheduler::SetCurrent(Scheduler* s) { currentScheduler = s; }

Scheduler::Handle Scheduler::Add(Entry e) {
  e.id = ++nextId_;
  // The shared flag outlives the owner, so Update can test it without touching the owner pointer,
  // which is afterwards only compared.
  if (e.owner) e.ownerAlive = e.owner->AliveToken();
  entries_.push_back(std::move(e));
  return nextId_;
}

Scheduler::Handle Scheduler::Delay(float seconds, std::function<void()> fn, const Object* owner, bool realTime) {
  return Add({0, Kind::Delay, realTime, seconds, 0.f, std::move(fn), nullptr, owner, nullptr});
}

Scheduler::Handle Scheduler::Repeat(float interval, std::function<void()> fn, const Object* owner, bool realTime,
                                    float firstDelay) {
  return Add({0, Kind::Repeat, realTime, firstDelay < 0 ? interval : firstDelay, interval, std::move(fn), nullptr,
              owner, nullptr});
}

Scheduler::Handle Scheduler::Routine(std::function<bool(float)> step, const Object* owner, bool realTime) {
  return Add({0, Kind::Routine, realTime, 0.f, 0.f, nullptr, std::move(step), owner, nullptr});
}

void Scheduler::Cancel(Handle h) {
  for (auto& e : entries_)
    if (e.id == h) e.cancelled = true;
}

void Scheduler::CancelOwner(const Object* owner) {
  for (auto& e : entries_)
    if (e.owner == owner) e.cancelled = true;
}

// Covers both Repeat and Routine entries. A null owner matches the entries scheduled without one.
void Scheduler::CancelRoutines(const Object* owner) {
  for (auto& e : entries_)
    if (e.owner == owner && e.kind != Kind::Delay) e.cancelled = true;
}

bool Scheduler::IsScheduled(Handle h) const {
  return std::any_of(entries_.begin(), entries_.end(), [h](const Entry& e) { return e.id == h && !e.cancelled; });
}

void Scheduler::Update(float scaledDelta, float unscaledDelta) {
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    // Index access: callbacks may schedule more, which may reallocate the vector.
    if (entries_[i].cancelled) continue;
    if (entries_[i].ownerAlive && !*entries_[i].ownerAlive) {
      entries_[i].cancelled = true;
      continue;
    }
    float dt = entries_[i].realTime ? unscaledDelta : scaledDelta;
    switch (entries_[i].kind) {
      case Kind::Delay: {
        entries_[i].remaining -= dt;
        // A delay of 0 fires on the next Update even when dt is 0.
        if (entries_[i].remaining <= 0.f) {
          entries_[i].cancelled = true;
          // Moved out before the call, since the callback may reallocate entries_ and with it the
          // function being run.
          auto fn = std::move(entries_[i].fn);
          if (fn) fn();
        }
        break;
      }
      case Kind::Repeat: {
        // While no time passes a repeat stays silent, even with its remaining time already at 0.
        if (dt <= 0.f) break;
        entries_[i].remaining -= dt;
        // At most one call a frame keeps a long frame from bursting many calls.
        if (entries_[i].remaining <= 0.f) {
          // Overshoot carries over: with interval 0.5 and remaining 0.1, a dt of 0.2 leaves 0.4. A
          // dt of 2.0 gives -1.4, which the clamp turns into 0, so the next advancing frame calls
          // again and the other missed calls are dropped.
          entries_[i].remaining += entries_[i].interval;
          if (entries_[i].remaining < 0.f) entries_[i].remaining = 0.f;
          auto fn = entries_[i].fn;
          if (fn) fn();
        }
        break;
      }
      case Kind::Routine: {
        auto step = entries_[i].step;
        if (step && !step(dt)) entries_[i].cancelled = true;
        break;
      }
    }
  }
  std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

}  // namespace platform
