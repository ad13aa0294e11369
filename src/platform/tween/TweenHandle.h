#pragma once
// Light handles to tweens with fluent setters. A handle does not keep its tween alive: once the
// tween is gone (completed, killed, target destroyed) every call is a safe no-op.

#include <functional>
#include <memory>
#include <string>

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace platform {

template <class Self>
class TweenHandleBase {
 public:
  Self& SetEase(Ease ease, float backOvershoot = kDefaultBackOvershoot);
  Self& SetDelay(float seconds);
  /// `loops` -1 loops forever; a yoyo counts each direction as one loop.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// True: real time, runs on while the time scale is 0.
  Self& SetUpdate(bool realTime);
  Self& SetRelative(bool relative = true);
  Self& SetId(std::string id);
  Self& SetTarget(const Object* target);
  Self& OnStart(std::function<void()> fn);
  Self& OnUpdate(std::function<void()> fn);
  Self& OnStepComplete(std::function<void()> fn);
  Self& OnComplete(std::function<void()> fn);
  Self& OnKill(std::function<void()> fn);

  void Kill(bool complete = false) const;
  void Complete(bool withCallbacks = false) const;
  void Pause() const;
  void Play() const;
  void TogglePause() const;

  bool IsActive() const;
  bool IsPlaying() const;
  /// Seconds of one loop, or of all of them (infinity for endless loops); 0 when gone.
  float Duration(bool includeLoops = true) const;
  /// Seconds played since the delay ended; 0 when gone.
  float Elapsed() const;
  int CompletedLoops() const;
  explicit operator bool() const { return IsActive(); }
  /// Forgets the tween (it keeps running).
  void Reset() { tween_.reset(); }
  /// The tween while it exists (tests and tools), else null.
  std::shared_ptr<Tween> Lock() const { return tween_.lock(); }

 protected:
  TweenHandleBase() = default;
  explicit TweenHandleBase(std::weak_ptr<Tween> t) : tween_(std::move(t)) {}
  Self& self() { return static_cast<Self&>(*this); }
  /// The tween while it exists and is not yet killed.
  std::shared_ptr<Tween> Live() const;

  std::weak_ptr<Tween> tween_;
};

/// Handle to a single tween.
class TweenHandle : public TweenHandleBase<TweenHandle> {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<Tween> tween) : TweenHandleBase(std::move(tween)) {}

  /// Plays from the end value to the current one; the target jumps to the end value now.
  TweenHandle& From();
  /// Plays from `value` (set on the target now); a float fills every axis of a vector tween.
  TweenHandle& From(float value) { return FromValue(value); }
  TweenHandle& From(Vector2 value) { return FromValue(value); }
  TweenHandle& From(Vector3 value) { return FromValue(value); }
  TweenHandle& From(Color value) { return FromValue(value); }

 private:
  TweenHandle& FromValue(const TweenValue& value);
};

/// Handle to a sequence. Timeline calls that cannot apply (started sequence, unusable tween) are
/// logged and ignored.
class SequenceHandle : public TweenHandleBase<SequenceHandle> {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::shared_ptr<Sequence> sequence) : TweenHandleBase(std::move(sequence)) {}

  SequenceHandle& Append(const TweenHandle& tween);
  SequenceHandle& Join(const TweenHandle& tween);
  SequenceHandle& Insert(float seconds, const TweenHandle& tween);
  SequenceHandle& Prepend(const TweenHandle& tween);
  SequenceHandle& AppendInterval(float seconds);
  SequenceHandle& PrependInterval(float seconds);
  SequenceHandle& AppendCallback(std::function<void()> fn);
  SequenceHandle& InsertCallback(float seconds, std::function<void()> fn);

  /// As a plain handle (to nest this sequence in another, or to keep it with other tweens).
  operator TweenHandle() const { return TweenHandle(tween_.lock()); }  // NOLINT: a sequence is a tween

 private:
  std::shared_ptr<Sequence> LiveSequence() const;
};

extern template class TweenHandleBase<TweenHandle>;
extern template class TweenHandleBase<SequenceHandle>;

}  // namespace platform
