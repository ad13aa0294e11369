/*
 * Holds collected ore bodies in a queue limited by maxCapacity. Ore enters through the trigger or
 * through AddOre; both end in Store, which hides the body, queues it and refreshes the labels,
 * while ExportOre gives bodies back from the front. Ore that finds no room goes back to the
 * spawner's pool, and on the trigger path ShowWarningFull then runs the warning and fires
 * warningFullFinished. Awake has to run first, because maxCapacity is 0 until it reads the level,
 * and a capacity of 0 counts as full.
 */
#include "economy/ResourceStorage.h"

#include <fmt/format.h>

#include "base/ShopPrice.h"
#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "economy/SpawnerOres.h"
#include "hub/GameManager.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace game {

using platform::GameObject;

namespace {

constexpr float kWarningPunch = 0.15f;
constexpr float kWarningSeconds = 1.f;
constexpr int kWarningVibrato = 5;

/// The object that owns a collider's body: the ore body itself, even for a collider on a child.
}  // namespace

void ResourceStorage::Awake() {
  Instance = this;
  // Read at wake: the mine asks IsMaxOre from its first contact on.
  levelCapacity = ReadLevel(keys::Capacity);
  listCapacityOre.clear();
  maxCapacity = ShopPrice::GetCapacityByLevel(levelCapacity);
  isShowWarningFull = false;
  const int layer = platform::LayerMask::NameToLayer(Tags::OreLayer);
  if (layer >= 0) layerMaskOre = layer;
  if (GameObject* label = warningUIFullText ? warningUIFullText->gameObject() : nullptr)
    label->SetActive(false);
  UpdateUICapacityOre();
}

void ResourceStorage::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ResourceStorage::OnTriggerEnter2D(platform::Collider2D* other) {
  GameObject* body = (other ? other->bodyObject() : nullptr);
  // Untagged bodies are not ore and pass through without being stored or destroyed.
  if (!body || body->CompareTag(Tags::Untagged)) return;
  // With a capacity of 10, a count of 9 accepts the tenth body; at 10 the next one takes the path
  // below.
  if (GetCountOre() < maxCapacity) {
    Store(body);
    return;
  }
  // Full: this ore is lost.
  if (SpawnerOres* spawner = SpawnerOres::Instance) {
    spawner->DestroyOre(body);
  } else {
    body->SetActive(false);
  }
  ShowWarningFull();
}

void ResourceStorage::AddOre(GameObject* body) {
  if (!body) return;
  if (GetCountOre() < maxCapacity) {
    Store(body);
    body->layer = layerMaskOre;
    body->transform.SetPosition(platform::Vector3(0.f, 30.f, 0.f));
    return;
  }
  // The caller shows the warning.
  if (SpawnerOres* spawner = SpawnerOres::Instance) {
    spawner->DestroyOre(body);
  } else {
    body->SetActive(false);
  }
}

void ResourceStorage::Store(GameObject* body) {
  // An accepted ore re-arms the warning, so it can show again the next time the storage fills.
  isShowWarningFull = false;
  // A stored body must leave the loose list, or it would keep taking up room in the mine's limit.
  if (SpawnerOres* spawner = SpawnerOres::Instance) spawner->ForgetLoose(body);
  listCapacityOre.emplace_back(body);
  body->SetActive(false);
  UpdateUICapacityOre();
}

GameObject* ResourceStorage::ExportOre() {
  while (!listCapacityOre.empty()) {
    GameObject* body = listCapacityOre.front().Get();
    // Popped before the labels are refreshed, so they show what remains; a reference whose body is
    // gone is skipped and the next one tried.
    listCapacityOre.pop_front();
    if (body) {
      UpdateUICapacityOre();
      return body;
    }
  }
  UpdateUICapacityOre();
  return nullptr;
}

bool ResourceStorage::IsMaxOre() const {
  return GetCountOre() >= maxCapacity;
}

int ResourceStorage::GetCountOre() const {
  return static_cast<int>(listCapacityOre.size());
}

void ResourceStorage::SetMaxCapacity(int lvl) {
  levelCapacity = lvl;
  maxCapacity = ShopPrice::GetCapacityByLevel(lvl);
  UpdateUICapacityOre();
}

void ResourceStorage::UpdateUICapacityOre() {
  // Dead references are dropped before counting, since GetCountOre is the plain queue size and
  // would include them.
  Prune();
  const int count = GetCountOre();
  if (platform::Text* label = capacityOreText.Get())
    label->SetText(fmt::format("{0}/{1}", count, maxCapacity));
  if (platform::Text* label = sellMachineCounterOreText.Get()) label->SetText(fmt::format("{0}", count));
}

void ResourceStorage::Prune() {
  std::erase_if(listCapacityOre, [](const platform::Ref<GameObject>& ref) { return !ref; });
}

void ResourceStorage::ShowWarningFull() {
  if (isShowWarningFull) return;
  const GameManager* hub = GameManager::Instance;
  // Returning before the flag is set leaves the warning armed, so a later call can still show it.
  if (!hub || hub->isMoveDown || hub->isPauseScene) return;
  isShowWarningFull = true;

  platform::Text* label = warningUIFullText.Get();
  // The callback holds a reference, not a bare pointer, because the punch may finish after this
  // component is gone.
  platform::Ref<ResourceStorage> self(this);
  auto finish = [self]() {
    ResourceStorage* storage = self.Get();
    if (!storage) return;
    if (platform::Text* text = storage->warningUIFullText.Get()) text->gameObject()->SetActive(false);
    // The hub answers with OnMoveDown(true): the storage does not reach into the view itself.
    storage->warningFullFinished.Invoke();
  };
  // Without a label there is nothing to wait for, but the event must still fire for its listeners.
  if (!label) {
    finish();
    return;
  }
  // The old punch ends before the label is shown: its finish callback hides the label, and running
  // later it would hide the new warning.
  warningPunch_.Kill(true);
  label->gameObject()->SetActive(true);
  warningPunch_ = platform::Tweens::DOPunchScale(
                      label->transform(), platform::Vector3(kWarningPunch, kWarningPunch, kWarningPunch),
                      kWarningSeconds, kWarningVibrato, 0.f)
                      .OnComplete(finish);
}

}  // namespace game
