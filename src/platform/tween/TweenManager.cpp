/*
 * Keeps top-level tweens in two lists and advances them once a frame. New tweens wait in pending_
 * and move to active_ at the start of the next Update(), so callbacks can add tweens without
 * disturbing the walk. Ended tweens are only flagged, and Update() erases them after its loop. The
 * bulk calls share ForEach(), which visits both lists, and busy_ counts the walks in progress so
 * that Clear() does not empty a list still in use.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace platform {

namespace {
// Not owned. It is null until SetCurrent() is called, and whoever sets it must reset it before the
// manager dies.
TweenManager* currentTweenManager = nullptr;
}  // namespace

TweenManager* TweenManager::Current() { return currentTweenManager; }

TweenManager& TweenManager::Get() {
  // The assert vanishes in NDEBUG builds, so code that may run without an engine should test
  // Current() instead.
  assert(currentTweenManager && "no engine is running");
  return *currentTweenManager;
}

void TweenManager::SetCurrent(TweenManager* t) { currentTweenManager = t; }

namespace {
// Tweens are matched by game object, so the Transform overloads translate first. A null transform
// gives a null object, which those calls treat as no match.
const Object* OwnerOf(const Transform* t) {
  return t ? t->gameObject : nullptr;
}
}  // namespace

TweenManager::~TweenManager() = default;

void TweenManager::Add(std::shared_ptr<Tween> tween) {
  if (tween) pending_.push_back(std::move(tween));
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  ++busy_;
  for (auto& t : pending_) active_.push_back(std::move(t));
  pending_.clear();
  // Tweens added from here on wait in pending_ until the next frame; active_ keeps its size.
  for (size_t i = 0, n = active_.size(); i < n; ++i) {
    Tween& t = *active_[i];
    if (t.killed_ || t.nested_) continue;
    // Tested before playing_, so a paused tween whose target is gone is removed too. Setting the
    // flag directly runs no callbacks.
    if (!t.TargetAlive()) {
      t.killed_ = true;
      continue;
    }
    if (!t.playing_) continue;
    t.Advance(t.realTime ? unscaledDelta : scaledDelta);
  }
  // Erasing waits until the loop is over, as it shifts the indices. Tweens that joined a sequence
  // leave here as well, since the sequence drives them from then on.
  std::erase_if(active_, [](const std::shared_ptr<Tween>& t) { return t->killed_ || t->nested_; });
  --busy_;
}

// Indices run through active_ and then pending_: with 3 active and 2 pending, i = 3 reads
// pending_[0]. A callback may make pending_ reallocate, but `t` refers to the tween itself and not
// to its slot. Flags are read afresh at each step, so a tween killed by an earlier callback is
// neither visited nor counted.
template <class Pred, class Action>
int TweenManager::ForEach(Pred&& matches, Action&& action) {
  ++busy_;
  int count = 0;
  // Only tweens that exist now: callbacks may add more, which are left alone.
  const size_t a = active_.size(), p = pending_.size();
  for (size_t i = 0; i < a + p; ++i) {
    Tween& t = i < a ? *active_[i] : *pending_[i - a];
    if (t.killed_ || t.nested_ || !matches(t)) continue;
    if (action(t)) ++count;
  }
  --busy_;
  return count;
}

int TweenManager::Kill(const Object* target, bool complete) {
  // Without this check, null would be compared with target() and could match tweens that have no
  // target.
  if (!target) return 0;
  return ForEach([target](const Tween& t) { return t.target() == target && t.TargetAlive(); },
                 [complete](Tween& t) {
                   t.Kill(complete);
                   return true;
                 });
}

int TweenManager::Kill(const Transform* target, bool complete) {
  return Kill(OwnerOf(target), complete);
}

int TweenManager::KillById(std::string_view id, bool complete) {
  return ForEach([id](const Tween& t) { return t.id == id; },
                 [complete](Tween& t) {
                   t.Kill(complete);
                   return true;
                 });
}

int TweenManager::KillAll(bool complete) {
  return ForEach([](const Tween&) { return true; },
                 [complete](Tween& t) {
                   t.Kill(complete);
                   return true;
                 });
}

int TweenManager::Complete(const Object* target) {
  if (!target) return 0;
  return ForEach([target](const Tween& t) { return t.target() == target && t.TargetAlive(); },
                 [](Tween& t) {
                   // Endless tweens have no end to jump to; returning false leaves them running
                   // and out of the count.
                   if (t.FullDuration() == std::numeric_limits<double>::infinity()) return false;
                   t.Complete();
                   return true;
                 });
}

int TweenManager::Complete(const Transform* target) {
  return Complete(OwnerOf(target));
}

int TweenManager::Pause(const Object* target) {
  if (!target) return 0;
  // Testing playing_ here means the result counts only tweens that change state.
  return ForEach([target](const Tween& t) { return t.target() == target && t.playing_; },
                 [](Tween& t) {
                   t.Pause();
                   return true;
                 });
}

int TweenManager::Play(const Object* target) {
  if (!target) return 0;
  return ForEach([target](const Tween& t) { return t.target() == target && !t.playing_; },
                 [](Tween& t) {
                   t.Play();
                   return true;
                 });
}

bool TweenManager::IsTweening(const Object* target) const {
  if (!target) return false;
  auto match = [target](const std::shared_ptr<Tween>& t) {
    return !t->killed_ && !t->nested_ && t->target() == target && t->TargetAlive();
  };
  // Searching pending_ too makes this true right after Add(), before the first Update(). Paused
  // tweens count as well.
  return std::any_of(active_.begin(), active_.end(), match) ||
         std::any_of(pending_.begin(), pending_.end(), match);
}

bool TweenManager::IsTweening(const Transform* target) const {
  return IsTweening(OwnerOf(target));
}

int TweenManager::ActiveCount() const {
  auto alive = [](const std::shared_ptr<Tween>& t) { return !t->killed_ && !t->nested_ && t->TargetAlive(); };
  return static_cast<int>(std::count_if(active_.begin(), active_.end(), alive) +
                          std::count_if(pending_.begin(), pending_.end(), alive));
}

void TweenManager::Clear() {
  // Flagging comes before the busy_ test, so a walk in progress skips whatever it has not reached
  // yet.
  for (auto& t : active_) t->killed_ = true;
  for (auto& t : pending_) t->killed_ = true;
  // Inside an update or a kill loop the storage is still being walked; it empties next frame.
  if (busy_ > 0) return;
  active_.clear();
  pending_.clear();
}

}  // namespace platform
