/*
 * Shows the hint for kShownSeconds after the panel is enabled, then deactivates the panel;
 * OnDisable also stops the sweep if the panel is hidden sooner.
 */
#include "minigame/TutorMiniGame.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace game {

void TutorMiniGame::OnEnable() {
  platform::GameObject* hand = pointer.Get();
  if (!hand) return;
  if (!hasStart_) {
    // The resting x is taken once, because a stopped sweep can leave the hand anywhere along its
    // path.
    startX_ = hand->transform.localPosition.x;
    hasStart_ = true;
  }
  hand->transform.localPosition.x = startX_;
  platform::Tweens::DOLocalMoveX(&hand->transform, kSweepX, kSweepSeconds)
      .SetLoops(kSweepLoops, platform::LoopType::Yoyo)
      .SetUpdate(true);
  platform::Ref<TutorMiniGame> self(this);
  Invoke(
      kShownSeconds,
      [self] {
        TutorMiniGame* t = self.Get();
        if (!t) return;
        // Twenty loops of 0.75 s would run for 15 s, far past the 2 s shown.
        if (platform::GameObject* h = t->pointer.Get()) platform::Tweens::DOKill(&h->transform);
        t->gameObject()->SetActive(false);
      },
      /*realTime=*/true);
}

void TutorMiniGame::OnDisable() {
  if (platform::GameObject* hand = pointer.Get()) platform::Tweens::DOKill(&hand->transform);
}

}  // namespace game
