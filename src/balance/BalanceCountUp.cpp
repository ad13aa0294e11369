/*
 * Runs a displayed amount after the real balance, which it only reads. Each late frame either
 * snaps to the balance or closes part of the gap, then rewrites the label if its text differs.
 */
#include "balance/BalanceCountUp.h"

#include <algorithm>
#include <cmath>

#include "balance/BalanceController.h"
#include "base/MoneyText.h"
#include "feedback/AudioManager.h"
#include "hub/GameManager.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace game {

void BalanceCountUp::LateUpdate() {
  BalanceController* balance = BalanceController::Instance;
  auto* label = GetComponent<platform::Text>();
  if (!balance || !label) return;
  const int target = balance->balance;
  // Advanced before the branches, so a swell still finishes once the count has arrived.
  swell_.Advance(platform::Engine::Get().time.unscaledDeltaTime);
  const GameManager* hub = GameManager::Instance;
  const bool effects = !hub || hub->showEffectTextDollar != 0;
  if (!started_ || target < shown_ || !effects) {
    started_ = true;
    shown_ = target;
  } else if (target > shown_) {
    const float dt = platform::Engine::Get().time.unscaledDeltaTime;
    // Taken in double because the difference of two ints can overflow.
    const double gap = static_cast<double>(target) - shown_;
    // A gap of 1000 at 0.0625 s closes 0.5625 of it, rounded up to 563. The cap at 1.0 keeps a
    // long frame from overshooting.
    const double step = std::ceil(gap * std::min(1.0, static_cast<double>(catchUpRate * dt)));
    shown_ = static_cast<int>(std::min<double>(target, shown_ + std::max(1.0, step)));
    sinceTick_ += dt;
    if (sinceTick_ >= tickInterval) {
      sinceTick_ = 0.f;
      if (AudioManager* audio = AudioManager::Instance) audio->PlayGiveOre();
    }
    // On real time: the balance also counts up under a panel that stops the game.
    if (!swell_.IsActive()) swell_.Play(transform(), platform::Vector3(0.12f, 0.12f, 0.f), 0.3f, 2, 0.5f);
  }
  // An empty textOf_ differs from any amount, so the first pass makes the text.
  if (textOf_ != shown_) {
    text_ = MoneyToK(shown_);
    textOf_ = shown_;
  }
  // The balance may have written its own text since.
  if (label->text() != text_) label->SetText(text_);
}

}  // namespace game
