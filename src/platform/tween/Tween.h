#pragma once
// A running tween: delay, duration, loops, game or real time, callbacks and its target's liveness.
// Concrete tweens (Tweener, PathTweener, Sequence) say what a position in a loop looks like.

#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace platform {

class Object;
class Sequence;
class TweenManager;

/// How a tween with several loops plays them: each from the start, back and forth (each direction
/// is one loop), or each continuing from where the last one ended.
enum class LoopType { Restart, Yoyo, Incremental };

/// A value a tween can start from (converted to the tween's own type where that makes sense).
using TweenValue = std::variant<float, Vector2, Vector3, Color>;

class Tween {
 public:
  explicit Tween(float duration);
  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Settings. Set them before the tween starts; a sequence fixes the timing of a child when the
  // child is added, so delay and loops of a child must be set before that.
  Ease ease = Ease::OutQuad;
  float backOvershoot = kDefaultBackOvershoot;
  /// Seconds before the first loop; start values are taken when it has passed.
  float delay = 0.f;
  /// Number of loops; -1 loops forever (one loop inside a sequence).
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  /// Real (unscaled) time: runs on while the time scale is 0.
  bool realTime = false;
  /// The end value is an offset from the start value.
  bool relative = false;
  std::string id;
  /// When the tween first plays (after its delay).
  std::function<void()> onStart;
  /// After every change of the value.
  std::function<void()> onUpdate;
  /// At the end of every loop.
  std::function<void()> onStepComplete;
  /// Once, at the end of the last loop (never for endless loops).
  std::function<void()> onComplete;
  /// When the tween is killed or completes; not when its target dies.
  std::function<void()> onKill;

  /// The object whose destruction kills the tween silently (GameObject or Component).
  void SetTarget(const Object* target);
  const Object* target() const { return target_; }
  /// True without a target, else while the target lives.
  bool TargetAlive() const { return !targetAlive_ || *targetAlive_; }

  /// Seconds of one loop.
  float duration() const { return duration_; }
  /// Seconds of every loop together (infinity for endless loops); the delay is not included.
  double FullDuration() const;
  /// Seconds played since the delay ended.
  double Elapsed() const { return elapsed_; }
  int CompletedLoops() const;

  /// False once killed, completed or its target died.
  bool IsActive() const { return !killed_; }
  /// Active and not paused (also while waiting out its delay).
  bool IsPlaying() const { return !killed_ && playing_; }
  /// Owned and driven by a sequence: it cannot be killed, completed or paused by itself.
  bool IsNested() const { return nested_; }
  bool IsStarted() const { return started_; }

  /// Stops the tween; with `complete` it first jumps to its end (callbacks included).
  void Kill(bool complete = false);
  /// Jumps to the end, calls OnComplete and kills the tween. No effect on endless loops.
  /// A sequence fires the callbacks it passes on the way only `withCallbacks`.
  void Complete(bool withCallbacks = false);
  void Pause();
  void Play();

  /// Makes a "from" tween: starts at `value` (or, when null, at the end value, ending at the
  /// current value) and sets the target there at once. False when the tween cannot do it.
  virtual bool SetFrom(const TweenValue* value);

 protected:
  /// Takes the start values; called when the tween first plays.
  virtual void Startup() {}
  /// Shows the tween at `pos` seconds into loop `loop` (pos in [0, duration]).
  virtual void Render(int loop, float pos) = 0;
  /// A new loop begins (forward) or the tween steps back into an earlier one.
  virtual void BeginLoop(int /*loop*/, bool /*forward*/) {}
  /// The loop plays backwards (odd loops of a yoyo).
  bool Inverse(int loop) const { return loopType == LoopType::Yoyo && (loop & 1) != 0; }
  /// Number of loops as played: -1 for endless, never 0.
  int EffectiveLoops() const;
  /// False when the tween must stop now: killed, or its target died (then it dies silently).
  bool StillRunning();
  /// Calls fn when set; then StillRunning().
  bool Fire(const std::function<void()>& fn);
  /// Callbacks a sequence passes over are held back (Complete without callbacks).
  bool quiet() const { return quiet_; }

  float duration_;

 private:
  friend class TweenManager;
  friend class Sequence;
  /// Top-level step of `dt` seconds: delay first, then play.
  void Advance(float dt);
  /// Shows the tween `elapsed` seconds after its delay, stepping over loop ends on the way.
  void Goto(double elapsed);

  const Object* target_ = nullptr;
  std::shared_ptr<bool> targetAlive_;
  double elapsed_ = 0.0;
  float delayElapsed_ = 0.f;
  int loop_ = 0;
  bool started_ = false;
  bool delayDone_ = false;
  bool playing_ = true;
  bool killed_ = false;
  bool nested_ = false;
  bool atEnd_ = false;
  bool quiet_ = false;
};

}  // namespace platform
