#include "sell/MoneyPop.h"

#include <string>

#include "base/MoneyText.h"
#include "feedback/WorldText.h"
#include "hub/GameManager.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/tween/Ease.h"

namespace game {

namespace {

constexpr int kOrder = 45;  // over the sale's labels
constexpr platform::Color kGold = platform::Color::Hex(0xFFC93CFF);
constexpr platform::Color kOutline = platform::Color::Hex(0x1A1423FF);

/// The holder of the current scene's pops.
platform::Ref<platform::GameObject>& Holder() {
  static platform::Ref<platform::GameObject> holder;
  return holder;
}

MoneyPop* TakePop(platform::Scene& scene) {
  platform::Ref<platform::GameObject>& holder = Holder();
  if (!holder || holder->scene() != &scene) holder = platform::Ref<platform::GameObject>(scene.CreateGameObject("Money Pops"));
  for (platform::Transform* child : holder->transform.children())
    if (!child->gameObject->activeSelf()) return child->gameObject->GetComponent<MoneyPop>();
  platform::GameObject* g = scene.CreateGameObject("Money Pop", &holder->transform);
  auto* pop = g->AddComponent<MoneyPop>();
  pop->text = g->AddComponent<WorldText>();
  pop->text->size = 0.55f;
  pop->text->sortingOrder = kOrder;
  pop->text->style.outlineWidth = 0.08f;
  return pop;
}

}  // namespace

void PopMoney(platform::Scene& scene, platform::Vector3 at, int amount) {
  if (const GameManager* hub = GameManager::Instance; hub && hub->showEffectTextDollar == 0) return;
  MoneyPop* pop = TakePop(scene);
  if (!pop || !pop->text) return;
  // A little to one side or the other, so a stream of sales does not print on one spot (a fixed
  // cycle: the game's random numbers are left to the game).
  static int next = 0;
  next = (next + 3) % 7;
  const float dx = static_cast<float>(next - 3) * 0.12f;
  std::string shown = MoneyToK(amount);  // a short text: no allocation
  shown.insert(shown.begin(), '+');
  pop->text->SetText(shown);
  pop->Show({at.x + dx, at.y, at.z});
}

void MoneyPop::Show(platform::Vector3 at) {
  at_ = at;
  age_ = 0.f;
  gameObject()->SetActive(true);
  transform()->SetPosition(at);
  transform()->localScale = {kStartScale, kStartScale, 1.f};
  text->style.color = kGold;
  text->style.outlineColor = kOutline;
}

void MoneyPop::Update() {
  age_ += platform::Engine::Get().time.deltaTime;
  if (age_ >= kSeconds) {
    gameObject()->SetActive(false);
    return;
  }
  // Pop in, rise, then fade over the second half.
  const float grow = platform::Evaluate(platform::Ease::OutBack, std::min(1.f, age_ / kGrowSeconds));
  const float s = kStartScale + (1.f - kStartScale) * grow;
  transform()->localScale = {s, s, 1.f};
  const float rise = platform::Evaluate(platform::Ease::OutCubic, age_ / kSeconds);
  transform()->SetPosition({at_.x, at_.y + kRise * rise, at_.z});
  const float half = kSeconds * 0.5f;
  const float alpha = age_ <= half ? 1.f : 1.f - platform::Evaluate(platform::Ease::OutQuad, (age_ - half) / half);
  text->style.color.a = kGold.a * alpha;
  text->style.outlineColor.a = kOutline.a * alpha;
}

}  // namespace game
