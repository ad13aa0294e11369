#include "sell/LevelUpFlash.h"

#include "hub/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "sell/CollectCoin.h"

namespace game {

void LevelUpFlash::Update() {
  const CollectCoin* collector = CollectCoin::Instance;
  if (!collector) return;
  // The first look only learns the level; a new world starts again from 1.
  if (seenLevel_ > 0 && collector->level > seenLevel_) Play();
  seenLevel_ = collector->level;
}

void LevelUpFlash::Play() {
  // No pulse of its own: the collector's level completion already gives the hard one.
  if (const GameManager* hub = GameManager::Instance; hub && hub->showEffectTextDollar == 0) return;
  if (platform::Image* img = flash.Get()) {
    img->gameObject()->SetActive(true);
    img->color.a = peakAlpha;
    platform::Ref<platform::Image> ref(img);
    // Real time: the roulette that follows a level-up stops the game clock.
    platform::Tweens::To<float>([ref] { return ref ? ref->color.a : 0.f; },
                                [ref](float a) {
                                  if (ref) ref->color.a = a;
                                },
                                0.f, seconds, img->gameObject())
        .SetUpdate(true)
        .OnComplete([ref] {
          if (ref) ref->gameObject()->SetActive(false);
        });
  }
  if (platform::GameObject* g = punchTarget.Get())
    platform::Tweens::DOPunchScale(&g->transform, platform::Vector3(0.08f, 0.08f, 0.f), 0.35f, 3, 0.6f)
        .SetUpdate(true);
}

}  // namespace game
