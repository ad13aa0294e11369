/*
 * Plays the auto-tap offer's animations while its object is shown and hides it after 20 seconds or
 * when it is closed. OnEnable sets the start pose and starts the tweens, the particles and the
 * closing delay; OnDisable ends them all, so each showing starts afresh.
 */
#include "boosts/AutoTapAnim.h"

#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/tween/Tweens.h"

namespace game {

using namespace platform;

namespace {
constexpr float kAutoCloseSeconds = 20.f;
}  // namespace

void AutoTapAnim::OnEnable() {
  isAlreadyClose = false;
  if (decorBg) Tweens::DOLocalRotate(&decorBg->transform, 720.f, 20.f, RotateMode::Add);
  if (titleText) {
    Transform* t = &titleText->transform;
    t->localScale = {1, 1, 1};
    t->localRotation = -90.f;
    // The title swings 3 degrees one way at 2 seconds a pass, or 2 degrees the other way at 1
    // second.
    float seconds = inverseAnimText ? 1.f : 2.f;
    int loops = inverseAnimText ? 15 : 10;
    Tweens::DOLocalRotate(t, inverseAnimText ? -88.f : -93.f, seconds, RotateMode::FastBeyond360)
        .SetEase(Ease::OutSine)
        .SetLoops(loops, LoopType::Yoyo);
    Tweens::DOScale(t, 1.15f, seconds).SetEase(Ease::OutSine).SetLoops(loops, LoopType::Yoyo);
  }
  if (cursorPointer) {
    Transform* c = &cursorPointer->transform;
    c->localScale = {1.15f, 1.15f, 1.15f};
    pointer_ = Tweens::Sequence();
    // One pass takes 1 + 0.35 + 1 = 2.35 seconds, so ten passes outlast the 20 seconds until the
    // panel closes.
    pointer_.AppendInterval(1.f)
        .Append(Tweens::DOScale(c, 1.f, 0.35f).SetEase(Ease::OutSine))
        .AppendInterval(1.f)
        .SetLoops(10, LoopType::Yoyo);
  }
  if (psEffectClick) psEffectClick->Play();
  Invoke(kAutoCloseSeconds, [this] { OnClosePanel(); }, true);
}

void AutoTapAnim::OnDisable() {
  isAlreadyClose = false;
  if (decorBg) Tweens::DOKill(&decorBg->transform);
  if (titleText) Tweens::DOKill(&titleText->transform);
  if (cursorPointer) Tweens::DOKill(&cursorPointer->transform);
  // The sequence has its own handle and is ended through it, besides the tweens killed by their
  // target.
  pointer_.Kill();
  if (psEffectClick) psEffectClick->Stop();
  // A delay left from an earlier showing must not close the next one early.
  CancelAllTimers();
}

void AutoTapAnim::OnClosePanel() {
  if (isAlreadyClose) return;
  isAlreadyClose = true;
  gameObject()->SetActive(false);
}

}  // namespace game
