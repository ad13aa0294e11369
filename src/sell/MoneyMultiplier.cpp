/*
 * Runs one gate of the sell area: a money body entering its trigger is either swallowed against a
 * counter or copied into more bodies, as typeMultiplier says. Start prepares the label, blink
 * timer and marker name, Update drives the label punch, the slide and the blinking, and the
 * trigger hands bodies to Swallow or Multiply. Both change the money through SpawnerOres, whose
 * count also decides when the view may go back up.
 */
#include "sell/MoneyMultiplier.h"

#include <fmt/format.h>

#include <cstdlib>

#include "base/Tags.h"
#include "economy/ResourceStorage.h"
#include "economy/SpawnerOres.h"
#include "feedback/AudioManager.h"
#include "feedback/WorldText.h"
#include "hub/GameManager.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "sell/CollectCoin.h"

namespace game {

using platform::GameObject;

namespace {

constexpr float kMoveUpDelay = 1.f;

}  // namespace

void MoneyMultiplier::Start() {
  if (blink) {
    bc = GetComponent<platform::BoxCollider2D>();
    spriteRenderer = gameObject()->GetComponentInChildren<platform::SpriteRenderer>(true);
  }
  isAnimStart = false;
  // The first toggle waits startTimeDelay; later ones wait timeDelayBlink.
  timerBlink = startTimeDelay;
  UpdateLabel();
  // Must be set before Marker(), which puts it into the name.
  _id = std::abs(gameObject()->GetInstanceID());
  marker_ = Marker();
}

void MoneyMultiplier::OnDisable() {
  // Update clears isAnimStart only when it sees a punch end, so a punch finished here needs the
  // flag reset by hand, or AnimTextScale would refuse every later one.
  punch_.Complete();
  isAnimStart = false;
}

void MoneyMultiplier::OnDestroy() {
  punch_.Kill();
}

void MoneyMultiplier::Update() {
  platform::Engine& engine = platform::Engine::Get();
  if (punch_.IsActive()) {
    punch_.Advance(engine.time.deltaTime);
    if (!punch_.IsActive()) isAnimStart = false;
  }
  if (isMove) {
    // p runs from 0 to twice the half width and back at 2 units per second. At p = 0 a plain gate
    // is at its left end and an inverse one at its right.
    const float p =
        platform::Mathf::PingPong(2.f * static_cast<float>(engine.time.time), 2.f * kSlideHalfWidth);
    platform::Vector3 pos = transform()->position();
    pos.x = inverse ? centerXPos + kSlideHalfWidth - p : centerXPos - kSlideHalfWidth + p;
    transform()->SetPosition(pos);
  }
  if (blink) {
    if (timerBlink <= 0.f) {
      timerBlink = timeDelayBlink;
      ChangeBlink();
    } else {
      timerBlink -= engine.time.deltaTime;
    }
  }
}

void MoneyMultiplier::OnTriggerEnter2D(platform::Collider2D* other) {
  GameObject* body = (other ? other->bodyObject() : nullptr);
  if (!body || body->CompareTag(Tags::Untagged) || !SpawnerOres::Instance) return;
  // A body the collector took back earlier in this step is parked high above the mine: cloning it
  // there would drop coins onto the mine that no sale ever collects.
  if (!body->activeSelf() || body->layer != SpawnerOres::Instance->layerMaskMoney) return;
  switch (typeMultiplier) {
    case TypeMultiplier::Subtraction:
      Swallow(body);
      break;
    case TypeMultiplier::Addition:
      Multiply(body, value);
      break;
    case TypeMultiplier::Multiplier:
      // The count is of extra bodies: with value 3 a multiplier adds 2 for 3 in all, while an
      // addition adds 3 for 4 in all.
      Multiply(body, value - 1);
      break;
  }
}

// Starting from value 3, two bodies are removed and the third breaks the gate and passes, still
// counted as money on sale.
void MoneyMultiplier::Swallow(GameObject* body) {
  SpawnerOres* spawner = SpawnerOres::Instance;
  --value;
  if (value < 1) {
    // Spent: the gate breaks and this body goes on.
    platform::Destroy(gameObject());
  } else {
    spawner->DestroyOre(body);
    spawner->SubtractMoneySell();
    UpdateLabel();
    AnimTextScale();
  }
  const ResourceStorage* storage = ResourceStorage::Instance;
  const bool storageEmpty = !storage || storage->GetCountOre() <= 0;
  if (spawner->countSellMoney <= 0 && storageEmpty && GameManager::Instance) {
    // Not owned by the gate: it may have just broken.
    platform::DOVirtual::DelayedCall(
        kMoveUpDelay,
        [] {
          // Looked up when the call fires, because a second of real time has passed and the view
          // may have moved already.
          GameManager* hub = GameManager::Instance;
          // Money made meanwhile sends the view up with its last coins. A world this sale
          // completes shows its panel over the sell area.
          const CollectCoin* collector = CollectCoin::Instance;
          const SpawnerOres* money = SpawnerOres::Instance;
          if (!hub || !hub->isMoveDown || (collector && collector->WorldReached()) ||
              (money && money->countSellMoney > 1))
            return;
          hub->OnMoveUp();
        },
        /*realTime=*/true);
  }
  const GameManager* hub = GameManager::Instance;
  if (hub && hub->isMoveDown && !hub->isPauseScene) {
    PlaySound(Sound::SaleMultiplier);
  }
}

void MoneyMultiplier::Multiply(GameObject* body, int count) {
  if (marker_.empty()) marker_ = Marker();
  const std::string& marker = marker_;
  // A body bearing this gate's marker was handled here before. Another gate's marker differs by id
  // and overwrites the name, so gates in a row each act on the same body.
  if (body->name == marker) return;
  body->name = marker;
  // The body keeps its tag while it is copied.
  const std::string_view tagMoney = body->tag;
  const platform::Vector3 at = body->transform.position();
  SpawnerOres* spawner = SpawnerOres::Instance;
  for (int i = 0; i < count; ++i) spawner->MultiplerMoney(at, kNewMoneySize, marker, tagMoney);
  AnimTextScale();
}

std::string MoneyMultiplier::Marker() const {
  const char* kind = typeMultiplier == TypeMultiplier::Addition ? "Addition" : "Multiplier";
  return fmt::format("{0}_{1}", kind, _id);
}

std::string MoneyMultiplier::LabelText() const {
  switch (typeMultiplier) {
    case TypeMultiplier::Multiplier:
      return fmt::format("x{}", value);
    case TypeMultiplier::Addition:
      return fmt::format("+{}", value);
    case TypeMultiplier::Subtraction:
      return value <= 0 ? std::string("0") : fmt::format("-{}", value);
  }
  return {};
}

void MoneyMultiplier::UpdateLabel() {
  if (WorldText* label = subtractionValueText.Get()) label->SetText(LabelText());
}

// The trigger's state leads and the picture and label copy it, so a hidden gate takes no bodies.
void MoneyMultiplier::ChangeBlink() {
  platform::BoxCollider2D* trigger = bc.Get();
  if (!trigger) return;
  trigger->SetEnabled(!trigger->enabled());
  const bool on = trigger->enabled();
  if (platform::SpriteRenderer* picture = spriteRenderer.Get()) picture->SetEnabled(on);
  if (WorldText* label = subtractionValueText.Get()) label->SetEnabled(on);
}

void MoneyMultiplier::AnimTextScale() {
  WorldText* label = subtractionValueText.Get();
  // Bodies arriving during a punch do not restart it; Update or OnDisable clears the flag.
  if (!label || isAnimStart) return;
  isAnimStart = true;
  punch_.Play(label->transform(), platform::Vector3(0.2f, 0.2f, 0.f), 0.1f, 10, 1.f, platform::Ease::InSine);
}

}  // namespace game
