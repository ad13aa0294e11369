/*
 * Swells a prize picture with a two-leg scale tween and bursts a short-lived confetti copy placed
 * under it.
 */
#include "feedback/PrizeCelebration.h"

#include "platform/Engine.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/tween/Tweens.h"

namespace game {

void PulsePrize(platform::Transform& picture, float scale) {
  // Finishes a running pulse first; otherwise the new one would start from a half-swollen scale
  // and return to that.
  platform::Tweens::DOKill(&picture, true);
  platform::Tweens::DOScale(&picture, scale, 0.5f)
      .SetEase(platform::Ease::OutSine)
      .SetLoops(2, platform::LoopType::Yoyo)
      .SetUpdate(true);
}

void PlayConfettiCopy(const platform::Template& confetti, platform::Transform& picture, float canvasScale,
                      const std::function<void(platform::GameObject& copy)>& tune) {
  if (!confetti) return;
  platform::GameObject* copy = platform::Instantiate(confetti, picture.position(), 0.f, &picture);
  if (!copy) return;
  copy->transform.localScale = {1, 1, 1};
  copy->SetActive(true);
  // Runs before Play so its changes apply from the first particle; the canvas settings below
  // override any it makes to the same fields.
  if (tune) tune(*copy);
  if (auto* ps = copy->GetComponent<platform::ParticleSystem>()) {
    ps->onCanvas = true;
    ps->canvasScale = canvasScale;
    ps->useRealTime = true;
    ps->Play();
  }
  // A weak reference, since the copy may be destroyed along with the picture before the delay
  // ends.
  platform::Ref<platform::GameObject> ref(copy);
  platform::Engine::Get().scheduler.Delay(
      3.f,
      [ref] {
        if (platform::GameObject* g = ref.Get()) platform::Destroy(g);
      },
      nullptr, true);
}

}  // namespace game
