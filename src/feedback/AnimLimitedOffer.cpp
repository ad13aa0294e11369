/*
 * Pops the panel in and pulses a part of it when enabled, then shows the decline text once the
 * delay has passed in unscaled time, which a zero time scale does not stop.
 */
#include "feedback/AnimLimitedOffer.h"

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace game {

using namespace platform;

namespace {
// The decline text waits so the offer is seen before it can be refused.
constexpr float kDeclineDelay = 2.f;
}  // namespace

void AnimLimitedOffer::OnEnable() {
  timer_ = kDeclineDelay;
  textShown_ = false;
  if (content) {
    content->transform.localScale = {0, 0, 0};
    Tweens::DOScale(&content->transform, 1.f, 0.25f).SetEase(Ease::OutBack).SetUpdate(true);
  }
  if (scaleObj) {
    scaleObj->transform.localScale = {0.75f, 0.75f, 0.75f};
    // Fifty legs of 0.5 seconds pulse for 25 seconds and end back at 0.75, as the count is even.
    Tweens::DOScale(&scaleObj->transform, 1.f, 0.5f).SetEase(Ease::OutSine).SetLoops(50, LoopType::Yoyo).SetUpdate(true);
  }
}

void AnimLimitedOffer::Update() {
  timer_ -= Engine::Get().time.unscaledDeltaTime;
  if (timer_ <= 0.f && !textShown_) {
    textShown_ = true;
    if (noThxText) noThxText->SetActive(true);
  }
}

void AnimLimitedOffer::OnDisable() {
  if (noThxText) noThxText->SetActive(false);
  timer_ = kDeclineDelay;
  // A pulse left running would work against the one the next showing starts.
  if (scaleObj) Tweens::DOKill(&scaleObj->transform);
}

}  // namespace game
