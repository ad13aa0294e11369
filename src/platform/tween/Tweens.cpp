/*
 * Builds tweens from getter and setter pairs and registers them with the current engine's manager.
 * The transform shortcuts capture a raw Transform pointer in two lambdas and hand them to one of
 * three private helpers, which wrap them in a tweener. Everything then ends in Start, which sets
 * the target, makes the handle and gives the tween to the manager. The helpers use the transform's
 * game object as target, while the colour, fade and fill shortcuts take theirs from the caller.
 * DOVirtual builds on the same Start, but with no target.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"

namespace platform::Tweens {

namespace {

// The lambdas hold t as a plain pointer, so the tween must not outlive the transform; the target
// passed here ties the two lives together. t is dereferenced at once and must not be null.
template <class T>
TweenHandle On(Transform* t, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
  return Start(std::make_shared<Tweener<T>>(std::move(get), std::move(set), end, duration), t->gameObject);
}

// Picks accessors for the local or the world angle, then turns the mode into two flags.
// FastBeyond360 leaves both flags false, so the angle runs to z as written: from 350 to 10 it
// turns back by 340 degrees, where Fast goes on by 20.
TweenHandle Rotation(Transform* t, bool local, float z, float duration, RotateMode mode) {
  std::function<float()> get;
  std::function<void(float)> set;
  if (local) {
    get = [t] { return t->localRotation; };
    set = [t](float v) { t->localRotation = v; };
  } else {
    get = [t] { return t->rotation(); };
    set = [t](float v) { t->SetRotation(v); };
  }
  // The flags have to be set before the call to Start, which moves the pointer away.
  auto tween = std::make_shared<Tweener<float>>(std::move(get), std::move(set), z, duration);
  tween->shortestAngle = mode == RotateMode::Fast;
  tween->relative = mode == RotateMode::Add;
  return Start(std::move(tween), t->gameObject);
}

// Counterpart of On for punches and shakes. The duration went into the path when it was built, so
// none is passed here.
template <class T>
TweenHandle Path(Transform* t, std::function<T()> get, std::function<void(T)> set, TweenPath<T> path) {
  return Start(std::make_shared<PathTweener<T>>(std::move(get), std::move(set), std::move(path)),
               t->gameObject);
}

// Spreads one strength over x and y and leaves z at 0, so 5 becomes (5, 5, 0).
Vector3 Plane(float s) {
  return {s, s, 0.f};
}

}  // namespace

TweenManager& Manager() {
  return TweenManager::Get();
}

// The handle is made from tween before the move into the manager empties the pointer. With a null
// target, SetTarget is skipped and the tween goes in as it was passed.
TweenHandle Start(std::shared_ptr<Tween> tween, const Object* target) {
  if (target) tween->SetTarget(target);
  TweenHandle handle(tween);
  Manager().Add(std::move(tween));
  return handle;
}

// Inside this namespace the function hides the class of the same name, hence the qualified
// platform::Sequence. The manager receives the sequence while it is still empty; the caller fills
// it through the handle.
SequenceHandle Sequence() {
  auto s = std::make_shared<platform::Sequence>();
  SequenceHandle handle(s);
  Manager().Add(std::move(s));
  return handle;
}

TweenHandle DOMove(Transform* t, Vector3 end, float duration) {
  return On<Vector3>(
      t, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, end, duration);
}

// The setter reads the whole position again at every step and replaces only x, so a change that
// other code makes to y or z during the tween is kept.
TweenHandle DOMoveX(Transform* t, float x, float duration) {
  return On<float>(
      t, [t] { return t->position().x; },
      [t](float v) {
        Vector3 p = t->position();
        p.x = v;
        t->SetPosition(p);
      },
      x, duration);
}

TweenHandle DOMoveY(Transform* t, float y, float duration) {
  return On<float>(
      t, [t] { return t->position().y; },
      [t](float v) {
        Vector3 p = t->position();
        p.y = v;
        t->SetPosition(p);
      },
      y, duration);
}

TweenHandle DOLocalMove(Transform* t, Vector3 end, float duration) {
  return On<Vector3>(
      t, [t] { return t->localPosition; }, [t](Vector3 v) { t->localPosition = v; }, end, duration);
}

// localPosition is a member that can be written one axis at a time, so this needs no read and
// write back of the whole vector as in DOMoveX.
TweenHandle DOLocalMoveX(Transform* t, float x, float duration) {
  return On<float>(
      t, [t] { return t->localPosition.x; }, [t](float v) { t->localPosition.x = v; }, x, duration);
}

TweenHandle DOLocalMoveY(Transform* t, float y, float duration) {
  return On<float>(
      t, [t] { return t->localPosition.y; }, [t](float v) { t->localPosition.y = v; }, y, duration);
}

TweenHandle DOScale(Transform* t, Vector3 end, float duration) {
  return On<Vector3>(
      t, [t] { return t->localScale; }, [t](Vector3 v) { t->localScale = v; }, end, duration);
}

// The uniform value goes to z too: 1.2 tweens to (1.2, 1.2, 1.2).
TweenHandle DOScale(Transform* t, float uniform, float duration) {
  return DOScale(t, Vector3{uniform, uniform, uniform}, duration);
}

TweenHandle DOScaleX(Transform* t, float x, float duration) {
  return On<float>(
      t, [t] { return t->localScale.x; }, [t](float v) { t->localScale.x = v; }, x, duration);
}

TweenHandle DOScaleY(Transform* t, float y, float duration) {
  return On<float>(
      t, [t] { return t->localScale.y; }, [t](float v) { t->localScale.y = v; }, y, duration);
}

TweenHandle DORotate(Transform* t, float z, float duration, RotateMode mode) {
  return Rotation(t, false, z, duration, mode);
}

// The x and y of euler are dropped, so (30, 0, 90) turns to 90 degrees.
TweenHandle DORotate(Transform* t, Vector3 euler, float duration, RotateMode mode) {
  return Rotation(t, false, euler.z, duration, mode);
}

TweenHandle DOLocalRotate(Transform* t, float z, float duration, RotateMode mode) {
  return Rotation(t, true, z, duration, mode);
}

TweenHandle DOLocalRotate(Transform* t, Vector3 euler, float duration, RotateMode mode) {
  return Rotation(t, true, euler.z, duration, mode);
}

// Works on the local position, so a parent that moves during the punch carries the object along.
TweenHandle DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Path<Vector3>(
      t, [t] { return t->localPosition; }, [t](Vector3 v) { t->localPosition = v; },
      PunchPath(punch, duration, vibrato, elasticity));
}

TweenHandle DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Path<Vector3>(
      t, [t] { return t->localScale; }, [t](Vector3 v) { t->localScale = v; },
      PunchPath(punch, duration, vibrato, elasticity));
}

TweenHandle DOPunchRotation(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Path<float>(
      t, [t] { return t->localRotation; }, [t](float v) { t->localRotation = v; },
      PunchPath(punch.z, duration, vibrato, elasticity));
}

TweenHandle DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
  return DOShakePosition(t, duration, Plane(strength), vibrato, randomness, fadeOut);
}

// Reads and writes the world position, unlike DOPunchPosition, which works on the local one. The
// manager's generator is passed in, so this needs a running engine before the path can be built.
TweenHandle DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                            bool fadeOut) {
  return Path<Vector3>(
      t, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); },
      ShakePath(strength, duration, vibrato, randomness, fadeOut, Manager().random()));
}

TweenHandle DOShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness,
                         bool fadeOut) {
  return DOShakeScale(t, duration, Plane(strength), vibrato, randomness, fadeOut);
}

TweenHandle DOShakeScale(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                         bool fadeOut) {
  return Path<Vector3>(
      t, [t] { return t->localScale; }, [t](Vector3 v) { t->localScale = v; },
      ShakePath(strength, duration, vibrato, randomness, fadeOut, Manager().random()));
}

TweenHandle DOShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
  return Path<float>(
      t, [t] { return t->localRotation; }, [t](float v) { t->localRotation = v; },
      ShakePath(strength, duration, vibrato, randomness, fadeOut, Manager().random()));
}

int DOKill(Transform* t, bool complete) {
  return Manager().Kill(t, complete);
}

int DOComplete(Transform* t) {
  return Manager().Complete(t);
}

// The target takes no part in reading or writing the colour; it only ties the tween to an object.
TweenHandle DOColor(const Object* target, std::function<Color()> get, std::function<void(Color)> set,
                    Color end, float duration) {
  return To<Color>(std::move(get), std::move(set), end, duration, target);
}

TweenHandle DOFade(const Object* target, std::function<Color()> get, std::function<void(Color)> set,
                   float endAlpha, float duration) {
  // This lambda copies get, because the next one moves it away. In the reverse order the copy
  // could be an empty function, which throws when called.
  auto getAlpha = [get] { return get().a; };
  auto setAlpha = [get = std::move(get), set = std::move(set)](float a) {
    Color c = get();
    c.a = a;
    set(c);
  };
  return To<float>(std::move(getAlpha), std::move(setAlpha), endAlpha, duration, target);
}

// The value is the alpha itself, so the accessors go through unchanged, with no colour to take
// apart and rebuild.
TweenHandle DOFade(const Object* target, std::function<float()> get, std::function<void(float)> set,
                   float endAlpha, float duration) {
  return To<float>(std::move(get), std::move(set), endAlpha, duration, target);
}

// Only the end is bounded here: 1.5 becomes 1, but whatever get returns is not clamped.
TweenHandle DOFillAmount(const Object* target, std::function<float()> get, std::function<void(float)> set,
                         float end, float duration) {
  return To<float>(std::move(get), std::move(set), Mathf::Clamp01(end), duration, target);
}

}  // namespace platform::Tweens

namespace platform::DOVirtual {

// There is no outside value to animate, so a shared float stands in for one. Both lambdas own it,
// which keeps it alive as long as the tween, and it begins at from so that the getter supplies the
// start value.
TweenHandle Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
  auto value = std::make_shared<float>(from);
  auto tween = std::make_shared<Tweener<float>>([value] { return *value; },
                                                [value, fn = std::move(onUpdate)](float v) {
                                                  *value = v;
                                                  // The stored value is updated first and even when fn
                                                  // is empty, so the getter agrees with the last step.
                                                  if (fn) fn(v);
                                                },
                                                to, duration);
  return Tweens::Start(std::move(tween));
}

TweenHandle DelayedCall(float delay, std::function<void()> fn, bool realTime) {
  // Outside the Tweens namespace the plain name means the class. The sequence holds nothing but
  // the interval, and fn hangs on its step callback, so reaching the end of the delay is what
  // calls it.
  auto s = std::make_shared<Sequence>();
  s->AppendInterval(delay);
  s->onStepComplete = std::move(fn);
  s->realTime = realTime;
  return Tweens::Start(std::move(s));
}

}  // namespace platform::DOVirtual
