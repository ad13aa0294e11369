#include "feedback/MoneyPop.h"

#include <string>

#include "flow/GameManager.h"
#include "mine/WorldText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tweens.h"
#include "state/MoneyText.h"

namespace game {

namespace {

constexpr float kRise = 0.8f;
constexpr float kSeconds = 0.65f;
constexpr int kOrder = 45;  // over the sale's labels
constexpr platform::Color kGold = platform::Color::Hex(0xFFC93CFF);

}  // namespace

void PopMoney(platform::Scene& scene, platform::Vector3 at, int amount) {
  if (const GameManager* hub = GameManager::Instance; hub && hub->showEffectTextDollar == 0) return;
  platform::GameObject* g = scene.CreateGameObject("Money Pop");
  // A little to one side or the other, so a stream of sales does not print on one spot (a fixed
  // cycle: the game's random numbers are left to the game).
  static int next = 0;
  next = (next + 3) % 7;
  const float dx = static_cast<float>(next - 3) * 0.12f;
  g->transform.SetPosition({at.x + dx, at.y, at.z});
  g->transform.localScale = {0.4f, 0.4f, 1.f};
  auto* text = g->AddComponent<WorldText>();
  text->text = MoneyToK(amount);
  text->text.insert(text->text.begin(), '+');
  text->size = 0.55f;
  text->sortingOrder = kOrder;
  text->style.color = kGold;
  text->style.outlineWidth = 0.08f;
  text->style.outlineColor = platform::Color::Hex(0x1A1423FF);
  // Pop in, rise, fade, gone.
  platform::Tweens::DOScale(&g->transform, 1.f, 0.18f).SetEase(platform::Ease::OutBack);
  platform::Tweens::DOMoveY(&g->transform, at.y + kRise, kSeconds).SetEase(platform::Ease::OutCubic);
  platform::Ref<WorldText> ref(text);
  platform::Tweens::To<float>([ref] { return ref ? ref->style.color.a : 0.f; },
                              [ref](float a) {
                                if (!ref) return;
                                ref->style.color.a = a;
                                ref->style.outlineColor.a = a;
                              },
                              0.f, kSeconds * 0.5f, g)
      .SetDelay(kSeconds * 0.5f)
      .OnComplete([ref] {
        if (ref) platform::Destroy(ref->gameObject());
      });
}

}  // namespace game
