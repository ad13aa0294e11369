/*
 * On enable, starts a pulse of the text between scale 0.75 and 1, plus a slight tilt when isRotate
 * is set; disabling kills both tweens.
 */
#include "feedback/AnimText.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace game {

using namespace platform;

void AnimText::OnEnable() {
  if (!text) return;
  Transform* t = &text->transform;
  if (isRotate) Tweens::DOLocalRotate(t, -2.f, 1.f).SetEase(Ease::OutSine).SetLoops(10, LoopType::Yoyo);
  t->localScale = {0.75f, 0.75f, 0.75f};
  Tweens::DOScale(t, 1.f, 1.f).SetEase(Ease::OutSine).SetLoops(50, LoopType::Yoyo).SetUpdate(true);
}

void AnimText::OnDisable() {
  if (text) Tweens::DOKill(&text->transform);
}

}  // namespace game
