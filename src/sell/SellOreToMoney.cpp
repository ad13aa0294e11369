/*
 * Turns an ore that enters the trigger into money, counts the sale, plays its sound and pops the
 * amount it brings. The boost methods only switch a flag and the label's words; the next ore to
 * arrive reads the flag. The label's punch is stepped by hand in Update, and isAnimStart keeps a
 * second one from starting meanwhile.
 */
#include "sell/SellOreToMoney.h"

#include <string>

#include "base/RunStats.h"
#include "economy/SpawnerOres.h"
#include "feedback/AudioManager.h"
#include "feedback/WorldText.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/Tweens.h"
#include "rounds/RoundBonus.h"
#include "sell/MoneyPop.h"

namespace game {

void SellOreToMoney::Awake() {
  Instance = this;
  isEnableSellX2 = false;
  isAnimStart = false;
}

void SellOreToMoney::Update() {
  if (!punch_.IsActive()) return;
  punch_.Advance(platform::Engine::Get().time.deltaTime);
  if (!punch_.IsActive()) isAnimStart = false;
}

void SellOreToMoney::OnDisable() {
  // Update does not run on a disabled component, so the punch is finished here; otherwise the
  // label would stay part-way through it.
  punch_.Complete();
  isAnimStart = false;
}

void SellOreToMoney::OnDestroy() {
  punch_.Kill();
  // Another sale point may have taken Instance in its own Awake; that one is left in place.
  if (Instance == this) Instance = nullptr;
}

void SellOreToMoney::OnTriggerEnter2D(platform::Collider2D* other) {
  SpawnerOres* spawner = SpawnerOres::Instance;
  platform::GameObject* body = (other ? other->bodyObject() : nullptr);
  if (!spawner || !body) return;
  // The tag changes to money below; the extra body is made for the ore.
  const std::string oreTag = body->tag;
  spawner->TransformOreToMoney(body, 1.f);
  ++RunStats::Get().oresSold;
  PlaySound(Sound::Sale);
  if (isEnableSellX2) {
    // This body comes on top of the converted one, yet oresSold has risen by one only.
    spawner->SpawnMoney(body->transform.position(), kExtraMoneySize, platform::Vector3(), oreTag);
  }
  // What this ore brings, over the point where it turned into money.
  // With the round bonus the ore pays more.
  const int value = RoundBonus::PreviewNow(SpawnerOres::MoneyValue(body->tag)) * (isEnableSellX2 ? 2 : 1);
  // The doubling is applied after the bonus: a preview of 15 pops as 30 while the boost is on.
  if (platform::Scene* scene = gameObject()->scene()) PopMoney(*scene, body->transform.position(), value);
  PunchLabel();
}

void SellOreToMoney::OnEnableSellX2() {
  isEnableSellX2 = true;
  if (WorldText* label = sellText.Get()) label->SetMessage(platform::Message("Sell X2"));
}

void SellOreToMoney::OnDisableSellX2() {
  isEnableSellX2 = false;
  if (WorldText* label = sellText.Get()) label->SetMessage(platform::Message("Sell"));
}

void SellOreToMoney::PunchLabel() {
  WorldText* label = sellText.Get();
  if (!label || isAnimStart) return;
  isAnimStart = true;
  punch_.Play(label->transform(), platform::Vector3(0.2f, 0.2f, 0.f), 0.1f, 10, 1.f, platform::Ease::InSine);
}

}  // namespace game
