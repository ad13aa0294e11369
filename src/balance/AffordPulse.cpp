#include "balance/AffordPulse.h"

#include "feedback/AudioManager.h"
#include "hub/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace game {

void AffordPulse::Update() {
  if (!affordable) return;
  const bool now = affordable();
  if (platform::Text* t = priceText.Get()) t->color = now ? okColor : noColor;
  // The first look only learns the state: a button affordable on arrival does not beat.
  if (was_ && now && !*was_) StartPulse();
  if (was_ && !now && *was_) StopPulse();
  was_ = now;
}

void AffordPulse::OnDisable() {
  StopPulse();
  // Shown again later: judge afresh then.
  was_.reset();
}

void AffordPulse::StartPulse() {
  // The effects switch turns the extra motion off, and its sound with it.
  if (GameManager* hub = GameManager::Instance; hub && hub->showEffectTextDollar == 0) return;
  StopPulse();
  platform::Transform* t = &gameObject()->transform;
  restScale_ = t->localScale;
  pulse_ = platform::Tweens::DOPunchScale(t, restScale_ * 0.14f, 0.45f, 2, 0.5f);
  pulse_.SetLoops(2);
  PlaySound(Sound::Pop);
}

void AffordPulse::StopPulse() {
  if (!pulse_.IsActive()) return;
  pulse_.Kill();
  gameObject()->transform.localScale = restScale_;
}

}  // namespace game
