#pragma once
// Shortcuts that build tweens of transforms and of any value and start them on the current
// engine. Transform tweens target the transform's object: destroying it kills them, and
// DOKill(transform) or engine.tweens.Kill(object) stops them.

#include <functional>
#include <memory>
#include <type_traits>

#include "platform/tween/TweenHandle.h"
#include "platform/tween/Tweener.h"

namespace platform {

class Object;
class Transform;
class TweenManager;

/// How a rotation tween reads its end angle (degrees about the view axis).
enum class RotateMode {
  /// The short way round to the end angle (never more than half a turn).
  Fast,
  /// From the current angle to the end angle as written: 0 → 720 spins twice.
  FastBeyond360,
  /// The end angle is added to the current one.
  Add,
};

namespace Tweens {

/// The current engine's tween manager (asserts that an engine runs).
TweenManager& Manager();
/// Gives `tween` its target, starts it on the current engine and returns its handle.
TweenHandle Start(std::shared_ptr<Tween> tween, const Object* target = nullptr);

/// Tweens any float, Vector2, Vector3 or Color through a getter and a setter. With a target,
/// the target's destruction kills the tween before the setter could reach freed memory.
template <class T>
TweenHandle To(std::type_identity_t<std::function<T()>> get, std::type_identity_t<std::function<void(T)>> set,
               T end, float duration, const Object* target = nullptr) {
  static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                    std::is_same_v<T, Color>,
                "tweens animate float, Vector2, Vector3 or Color");
  return Start(std::make_shared<Tweener<T>>(std::move(get), std::move(set), end, duration), target);
}

/// A new, empty sequence on the current engine.
SequenceHandle Sequence();

// Position: world (DOMove) or relative to the parent (DOLocalMove). The single-axis forms change
// only that axis, so an x and a y tween can run together.
TweenHandle DOMove(Transform* t, Vector3 end, float duration);
TweenHandle DOMoveX(Transform* t, float x, float duration);
TweenHandle DOMoveY(Transform* t, float y, float duration);
TweenHandle DOLocalMove(Transform* t, Vector3 end, float duration);
TweenHandle DOLocalMoveX(Transform* t, float x, float duration);
TweenHandle DOLocalMoveY(Transform* t, float y, float duration);

// Local scale.
TweenHandle DOScale(Transform* t, Vector3 end, float duration);
TweenHandle DOScale(Transform* t, float uniform, float duration);
TweenHandle DOScaleX(Transform* t, float x, float duration);
TweenHandle DOScaleY(Transform* t, float y, float duration);

// Rotation about the view axis in degrees (the z of an euler vector).
TweenHandle DORotate(Transform* t, float z, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle DORotate(Transform* t, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle DOLocalRotate(Transform* t, float z, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle DOLocalRotate(Transform* t, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);

// Punches: out along `punch` and back, `vibrato` swings a second, swinging past the start by
// `elasticity` (0..1). They end exactly on the value they started from.
TweenHandle DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.f);
TweenHandle DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                         float elasticity = 1.f);
/// Only the z of `punch` (degrees) is used.
TweenHandle DOPunchRotation(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.f);

// Shakes in the view plane: random jumps of up to `strength`, each roughly opposite the last
// (give or take `randomness` degrees), `vibrato` a second, shrinking with `fadeOut`. They end
// exactly on the value they started from. Drawn from the tween manager's own random stream.
TweenHandle DOShakePosition(Transform* t, float duration, float strength = 1.f, int vibrato = 10,
                            float randomness = 90.f, bool fadeOut = true);
TweenHandle DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                            float randomness = 90.f, bool fadeOut = true);
TweenHandle DOShakeScale(Transform* t, float duration, float strength = 1.f, int vibrato = 10,
                         float randomness = 90.f, bool fadeOut = true);
TweenHandle DOShakeScale(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                         float randomness = 90.f, bool fadeOut = true);
/// Shakes the angle by up to `strength` degrees either way.
TweenHandle DOShakeRotation(Transform* t, float duration, float strength = 90.f, int vibrato = 10,
                            float randomness = 90.f, bool fadeOut = true);

/// Kills the transform's tweens (not those inside sequences); returns how many.
int DOKill(Transform* t, bool complete = false);
/// Completes the transform's tweens (endless loops go on); returns how many.
int DOComplete(Transform* t);

// Values of other components (image and text colours, fill amounts, group alphas): `target` is
// the component that owns the value.
TweenHandle DOColor(const Object* target, std::function<Color()> get, std::function<void(Color)> set,
                    Color end, float duration);
/// Tweens only the alpha of a colour; the other channels are read afresh at every step.
TweenHandle DOFade(const Object* target, std::function<Color()> get, std::function<void(Color)> set,
                   float endAlpha, float duration);
/// Tweens an alpha kept as a float (a canvas group).
TweenHandle DOFade(const Object* target, std::function<float()> get, std::function<void(float)> set,
                   float endAlpha, float duration);
/// Tweens a fill fraction; the end is clamped to [0, 1].
TweenHandle DOFillAmount(const Object* target, std::function<float()> get, std::function<void(float)> set,
                         float end, float duration);

}  // namespace Tweens

namespace DOVirtual {

/// Calls onUpdate with a value going from `from` to `to` (game time unless SetUpdate(true)).
TweenHandle Float(float from, float to, float duration, std::function<void(float)> onUpdate);
/// Calls fn once after `delay` seconds; real time by default, as the library this mirrors does.
/// Give it a target (SetTarget) when fn reaches into an object that may be destroyed first.
TweenHandle DelayedCall(float delay, std::function<void()> fn, bool realTime = true);

}  // namespace DOVirtual

}  // namespace platform
