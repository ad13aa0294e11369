#include "boosts/AnimPackMoney.h"

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/tween/Tweens.h"

namespace game {

using namespace platform;

namespace {
constexpr float kAutoCloseSeconds = 20.f;
}  // namespace

void AnimPackMoney::OnEnable() {
  isAlreadyClose = false;
  Transform* t = transform();
  t->localScale = {0, 0, 0};
  t->localRotation = 0.f;
  Tweens::DOScale(t, 1.f, 0.3f).SetEase(Ease::OutBack).OnComplete([t] {
    Tweens::DOScale(t, 0.9f, 1.f).SetEase(Ease::OutSine).SetLoops(30, LoopType::Yoyo);
    Tweens::DOLocalRotate(t, -3.f, 1.f).SetLoops(25, LoopType::Yoyo);
  });
  Invoke(kAutoCloseSeconds, [this] { OnClosePanel(); }, true);
}

void AnimPackMoney::OnDisable() {
  // A delay left from an earlier showing must not close the next one early.
  CancelAllTimers();
}

void AnimPackMoney::OnClosePanel() {
  if (isAlreadyClose) return;
  isAlreadyClose = true;
  Transform* t = transform();
  Tweens::DOKill(t);  // the pulse would fight the shrink
  Ref<AnimPackMoney> self(this);
  Tweens::DOScale(t, 0.f, 0.3f).SetEase(Ease::InBack).OnComplete([self] {
    if (AnimPackMoney* a = self.Get()) {
      a->isAlreadyClose = false;
      a->gameObject()->SetActive(false);
    }
  });
}

}  // namespace game
