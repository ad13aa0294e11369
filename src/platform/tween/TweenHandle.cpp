/*
 * Forwards fluent calls to a tween held through a weak pointer. Everything here goes through
 * Live(), which locks that pointer and turns down a killed tween, so a stale handle changes
 * nothing and its queries answer false or 0. Setters write into the tween's own fields and return
 * the derived handle, so chaining goes on even after the tween is gone. Sequence calls take the
 * same path through LiveSequence() and leave the timeline work to the sequence.
 */
#include "platform/tween/TweenHandle.h"

#include <limits>

#include "platform/core/Log.h"

namespace platform {

// The returned shared_ptr owns the tween for as long as the caller holds it, so a callback fired
// during the call cannot destroy the tween under it, even if the manager drops its own pointer
// meanwhile.
template <class Self>
std::shared_ptr<Tween> TweenHandleBase<Self>::Live() const {
  auto t = tween_.lock();
  return t && t->IsActive() ? t : nullptr;
}

template <class Self>
Self& TweenHandleBase<Self>::SetEase(Ease ease, float backOvershoot) {
  if (auto t = Live()) {
    t->ease = ease;
    t->backOvershoot = backOvershoot;
  }
  return self();
}

template <class Self>
Self& TweenHandleBase<Self>::SetDelay(float seconds) {
  if (auto t = Live()) t->delay = seconds;
  return self();
}

template <class Self>
Self& TweenHandleBase<Self>::SetLoops(int loops, LoopType type) {
  if (auto t = Live()) {
    t->loops = loops;
    t->loopType = type;
  }
  return self();
}

template <class Self>
Self& TweenHandleBase<Self>::SetUpdate(bool realTime) {
  if (auto t = Live()) t->realTime = realTime;
  return self();
}

template <class Self>
Self& TweenHandleBase<Self>::SetRelative(bool relative) {
  // From() reads this flag when it fixes both ends, and Startup() then leaves them alone, so
  // SetRelative() has to come before From() in a chain.
  if (auto t = Live()) t->relative = relative;
  return self();
}

template <class Self>
Self& TweenHandleBase<Self>::SetId(std::string id) {
  if (auto t = Live()) t->id = std::move(id);
  return self();
}

template <class Self>
Self& TweenHandleBase<Self>::SetTarget(const Object* target) {
  if (auto t = Live()) t->SetTarget(target);
  return self();
}

template <class Self>
Self& TweenHandleBase<Self>::OnStart(std::function<void()> fn) {
  // Plain assignment: a tween holds one callback per event, and setting another replaces the
  // first.
  if (auto t = Live()) t->onStart = std::move(fn);
  return self();
}

template <class Self>
Self& TweenHandleBase<Self>::OnUpdate(std::function<void()> fn) {
  if (auto t = Live()) t->onUpdate = std::move(fn);
  return self();
}

template <class Self>
Self& TweenHandleBase<Self>::OnStepComplete(std::function<void()> fn) {
  if (auto t = Live()) t->onStepComplete = std::move(fn);
  return self();
}

template <class Self>
Self& TweenHandleBase<Self>::OnComplete(std::function<void()> fn) {
  if (auto t = Live()) t->onComplete = std::move(fn);
  return self();
}

template <class Self>
Self& TweenHandleBase<Self>::OnKill(std::function<void()> fn) {
  if (auto t = Live()) t->onKill = std::move(fn);
  return self();
}

template <class Self>
void TweenHandleBase<Self>::Kill(bool complete) const {
  if (auto t = Live()) t->Kill(complete);
}

template <class Self>
void TweenHandleBase<Self>::Complete(bool withCallbacks) const {
  if (auto t = Live()) t->Complete(withCallbacks);
}

template <class Self>
void TweenHandleBase<Self>::Pause() const {
  if (auto t = Live()) t->Pause();
}

template <class Self>
void TweenHandleBase<Self>::Play() const {
  if (auto t = Live()) t->Play();
}

template <class Self>
void TweenHandleBase<Self>::TogglePause() const {
  if (auto t = Live()) t->IsPlaying() ? t->Pause() : t->Play();
}

template <class Self>
bool TweenHandleBase<Self>::IsActive() const {
  return Live() != nullptr;
}

template <class Self>
bool TweenHandleBase<Self>::IsPlaying() const {
  // A paused tween is active but not playing, so this can be false while IsActive() is true.
  auto t = Live();
  return t && t->IsPlaying();
}

template <class Self>
float TweenHandleBase<Self>::Duration(bool includeLoops) const {
  auto t = Live();
  if (!t) return 0.f;
  // Endless loops give an infinite double, which stays infinite in the cast to float.
  return includeLoops ? static_cast<float>(t->FullDuration()) : t->duration();
}

template <class Self>
float TweenHandleBase<Self>::Elapsed() const {
  auto t = Live();
  return t ? static_cast<float>(t->Elapsed()) : 0.f;
}

template <class Self>
int TweenHandleBase<Self>::CompletedLoops() const {
  auto t = Live();
  return t ? t->CompletedLoops() : 0;
}

// The member bodies exist only in this source, and the header declares these two instantiations
// extern. A further handle type needs a line in both places, or its calls will not link.
template class TweenHandleBase<TweenHandle>;
template class TweenHandleBase<SequenceHandle>;

// Null asks the tween to swap its ends: with a current value of 2 and an end of 5 it plays from 5
// to 2. Testing `t` first keeps a handle without a live tween silent; the warning is for a live
// tween that refuses.
TweenHandle& TweenHandle::From() {
  if (auto t = Live(); t && !t->SetFrom(nullptr))
    LogWarning("Tween: From() ignored, the tween has started or has no end value");
  return *this;
}

// Only the start changes. A float 1 becomes (1, 1, 1) for a Vector3 tween, while a Color tween
// refuses it because Convert() finds no match.
TweenHandle& TweenHandle::FromValue(const TweenValue& value) {
  if (auto t = Live(); t && !t->SetFrom(&value))
    LogWarning("Tween: From(value) ignored, the tween has started or animates another kind of value");
  return *this;
}

std::shared_ptr<Sequence> SequenceHandle::LiveSequence() const {
  // The unchecked cast holds because a SequenceHandle can only be built from a Sequence; a null
  // from Live() stays null.
  return std::static_pointer_cast<Sequence>(Live());
}

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
  // Lock(), unlike Live(), also passes on a killed tween, or null for one that is gone, so that
  // the sequence itself judges what it is given.
  if (auto s = LiveSequence()) s->Append(tween.Lock());
  return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
  if (auto s = LiveSequence()) s->Join(tween.Lock());
  return *this;
}

SequenceHandle& SequenceHandle::Insert(float seconds, const TweenHandle& tween) {
  if (auto s = LiveSequence()) s->Insert(seconds, tween.Lock());
  return *this;
}

SequenceHandle& SequenceHandle::Prepend(const TweenHandle& tween) {
  if (auto s = LiveSequence()) s->Prepend(tween.Lock());
  return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
  if (auto s = LiveSequence()) s->AppendInterval(seconds);
  return *this;
}

SequenceHandle& SequenceHandle::PrependInterval(float seconds) {
  if (auto s = LiveSequence()) s->PrependInterval(seconds);
  return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> fn) {
  if (auto s = LiveSequence()) s->AppendCallback(std::move(fn));
  return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float seconds, std::function<void()> fn) {
  if (auto s = LiveSequence()) s->InsertCallback(seconds, std::move(fn));
  return *this;
}

}  // namespace platform
