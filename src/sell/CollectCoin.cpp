#include "sell/CollectCoin.h"

#include <fmt/format.h>

#include "balance/BalanceController.h"
#include "base/AnalyticsEvents.h"
#include "base/GameStore.h"
#include "base/MoneyText.h"
#include "base/Saturating.h"
#include "base/ShopPrice.h"
#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "board/GameController.h"
#include "economy/ResourceStorage.h"
#include "economy/SpawnerOres.h"
#include "feedback/AudioManager.h"
#include "feedback/HapticVibroController.h"
#include "hub/GameManager.h"
#include "mine/TileController.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "rounds/RoundBonus.h"

namespace game {

using platform::GameObject;

namespace {

float Fraction(int value, int max) {
  return max != 0 ? static_cast<float>(value) / static_cast<float>(max) : 0.f;
}

}  // namespace

void CollectCoin::Awake() {
  Instance = this;
  // Read at wake: the other parts ask for the level and world from their start on.
  worldLevel = ReadInt(keys::World);
  level = ReadInt(keys::Level);
  valueProgress = ReadInt(keys::LevelProgress);
  maxProgress = ShopPrice::GetLvlProgress(level, worldLevel);
  listTagsMoney.assign(Tags::MoneyTags.begin(), Tags::MoneyTags.end());
  progressWorld = ReadInt(keys::WorldProgress, worldLevel);
  maxProgressWorld = GetProgressWorldValue(worldLevel);
  _prevLevel = level;
  isNextWorld = false;
}

void CollectCoin::Start() {
  if (platform::Text* title = progressWorldTitleText.Get())
    title->SetMessage(platform::Message("World {0}").Args(static_cast<long long>(worldLevel) + 1));
  UpdateUIProgress();
  UpdateUILevelInfo();
  InitLvlSellBlock();
  if (analyticsGameStarted) analyticsGameStarted(AnalyticsLevel());
}

void CollectCoin::OnDestroy() {
  if (platform::Engine* e = platform::Engine::Current()) e->time.ReleasePause(this);
  if (Instance == this) Instance = nullptr;
}

int CollectCoin::GetMoneyByTag(std::string_view tag) {
  return SpawnerOres::MoneyValue(tag);
}

int CollectCoin::GetProgressWorldValue(int world) {
  if (world < 0) world = 0;
  const auto& targets = ShopPrice::listProgressWorldValue;
  return targets[std::min(static_cast<size_t>(world), targets.size() - 1)];
}

void CollectCoin::OnTriggerEnter2D(platform::Collider2D* other) {
  Collect((other ? other->bodyObject() : nullptr));
}

void CollectCoin::Collect(GameObject* body) {
  if (!body || isNextWorld) return;
  bool accepted = false;
  for (std::string_view tag : listTagsMoney) accepted = accepted || body->tag == tag;
  if (!accepted) return;

  // The round bonus: ore pays more after every completed second world.
  const int value = RoundBonus::PayNow(GetMoneyByTag(body->tag));
  // The balance and both progresses of one coin land together: one commit rather than three.
  platform::StoreBatch coin(Store());
  if (BalanceController* balance = BalanceController::Instance) {
    balance->Add(value);
    valueProgress = SatAdd(valueProgress, value);
  }
  if (SpawnerOres* spawner = SpawnerOres::Instance) {
    spawner->DestroyOre(body);
    spawner->SubtractMoneySell();
    // At most one body of the sale is still on its way.
    if (spawner->countSellMoney <= 1) {
      const ResourceStorage* storage = ResourceStorage::Instance;
      if (storage && storage->GetCountOre() <= 0 && GameManager::Instance) {
        Invoke(
            kMoveUpDelay,
            [this] {
              GameManager* hub = GameManager::Instance;
              // A gate may have made more money meanwhile: its last coins send the view up. A
              // world this sale completes shows its panel over the sell area.
              const SpawnerOres* money = SpawnerOres::Instance;
              if (!hub || !hub->isMoveDown || WorldReached() || (money && money->countSellMoney > 1)) return;
              hub->OnMoveUp();
            },
            /*realTime=*/true);
      }
    }
  }
  WriteInt(keys::LevelProgress, valueProgress);
  progressWorld = SatAdd(progressWorld, value);
  WriteInt(keys::WorldProgress, worldLevel, progressWorld);
  UpdateUIProgress();
  CheckLevelCompleted();
  CheckWorldCompleted();
  const GameManager* hub = GameManager::Instance;
  if (hub && hub->isMoveDown && !hub->isPauseScene) PlaySound(Sound::Sale2);
}

bool CollectCoin::CompletionsHeld() {
  const GameManager* hub = GameManager::Instance;
  return hub && hub->isPauseScene;
}

bool CollectCoin::SaleUnderway() {
  const SpawnerOres* spawner = SpawnerOres::Instance;
  const ResourceStorage* storage = ResourceStorage::Instance;
  const GameManager* hub = GameManager::Instance;
  if (spawner && (spawner->countSellMoney > 0 || spawner->CountOreInSellArea() > 0)) return true;
  // Ore left in the cart keeps the sale going while the player is down there to pour it.
  return hub && hub->isMoveDown && storage && storage->GetCountOre() > 0;
}

void CollectCoin::CheckHeldCompletions() {
  CheckLevelCompleted();
  CheckWorldCompleted();
}

void CollectCoin::CheckLevelCompleted() {
  if (valueProgress < maxProgress || maxProgress == 0 || CompletionsHeld()) return;
  const int prize = ShopPrice::GetLvlPrize(level, worldLevel);
  // Money beyond the target is not carried over.
  valueProgress = 0;
  level = SatAdd(level, 1);
  maxProgress = ShopPrice::GetLvlProgress(level, worldLevel);
  WriteInt(keys::Level, level);
  WriteInt(keys::LevelProgress, 0);
  if (GameObject* panel = panelLevelCompleted.Get()) panel->SetActive(true);
  if (onLevelCompleted) onLevelCompleted(prize);
  UpdateUIProgress();
  UpdateUILevelInfo();
  PlaySound(Sound::LevelCompleted);
  if (HapticVibroController* haptic = HapticVibroController::Instance) haptic->OnVibrationHard();
  if (onNewLevel) onNewLevel(level);
  if (analyticsGameFinished) analyticsGameFinished();
  if (analyticsGameStarted) analyticsGameStarted(AnalyticsLevel());
}

void CollectCoin::CheckWorldCompleted() {
  if (progressWorld < maxProgressWorld || maxProgressWorld == 0 || CompletionsHeld() || SaleUnderway()) return;
  // Held until the scene is loaded again: no panel closing or advertisement lets the world run.
  platform::Engine::Get().time.HoldPause(this);
  progressWorld = 0;
  isNextWorld = true;
  maxProgressWorld = 0;
  WriteInt(keys::WorldProgress, worldLevel, 0);
  // A completed second world is a round of the bonus.
  if (worldLevel >= 1)
    if (RoundBonus* bonus = RoundBonus::Instance) bonus->OnRoundCompleted();
  ++worldLevel;
  if (worldLevel >= 2) {
    // After the second world the second is played again, under the other header.
    worldLevel = 1;
    if (GameObject* header = panelWorldCompletedHeader.Get()) header->SetActive(false);
    if (GameObject* header = panelWorldCompletedHeaderNew.Get()) header->SetActive(true);
  }
  WriteInt(keys::World, worldLevel);
  if (GameObject* panel = panelWorldCompleted.Get()) panel->SetActive(true);
  PlaySound(Sound::LevelCompleted);
  if (platform::KeyValueStore* store = Store()) ResetAtWorldEnd(*store);
  // The key reads "" again; a session that started on "" could not tell the reset from its own.
  if (TileController* tiles = TileController::Instance) tiles->DiscardUnsaved();
  if (GameController* board = GameController::instance) board->ClearAllSlots();
  if (analyticsCustomEvent) analyticsCustomEvent(analytics::kWorldCompleted, 10);
  if (onWorldCompleted) onWorldCompleted();
}

void CollectCoin::UpdateUIProgress() {
  if (platform::Text* text = progressText.Get())
    text->SetText(MoneyToK(valueProgress) + "/" + TargetText(maxProgress, shownMax_));
  if (platform::Image* img = progressImg.Get()) img->fillAmount = Fraction(valueProgress, maxProgress);
  UpdateUIWorldProgress();
}

void CollectCoin::UpdateUIWorldProgress() {
  if (platform::Slider* slider = progressWorldSlider.Get())
    slider->SetValue(Fraction(progressWorld, maxProgressWorld));
  if (platform::Text* text = progressWorldText.Get())
    text->SetText(MoneyToK(progressWorld) + " / " + TargetText(maxProgressWorld, shownMaxWorld_));
}

const std::string& CollectCoin::TargetText(int target, ShownTarget& shown) {
  // A target changes with the level, the progress with every coin: the target is written anew only
  // when it changed.
  if (!shown.valid || shown.value != target) shown = {target, MoneyToK(target), true};
  return shown.text;
}

void CollectCoin::UpdateUILevelInfo() {
  if (platform::Text* text = levelText.Get()) text->SetMessage(platform::Message("Level {0}").Args(level));
  if (platform::Text* text = prizeMoneyText.Get())
    text->SetText(MoneyToK(ShopPrice::GetLvlPrize(level, worldLevel)));
}

void CollectCoin::InitLvlSellBlock() {
  GameObject* parent = parentLvlSpawnTemplate.Get();
  const std::vector<platform::Template>& list = worldLevel == 0 ? listTemplatesLvl : listTemplatesLvlWorld2;
  if (!parent || list.empty()) return;
  const int size = static_cast<int>(list.size());
  int index = level;
  if (index < 0 || index >= size) {
    // Past the list: any but the first and the last.
    index = size > 2 ? platform::Engine::Get().random.Range(1, size - 1) : size - 1;
  }
  const platform::Template& tmpl = list[static_cast<size_t>(index)];
  if (!tmpl) return;
  GameObject* block =
      platform::InstantiateIn(*parent->scene(), tmpl, parent->transform.position(), 0.f, &parent->transform);
  if (!block) return;
  block->transform.localPosition = platform::Vector3();
  block->transform.localRotation = 0.f;
}

void CollectCoin::UpdateLvlSellBlock() {
  if (level == _prevLevel) return;
  _prevLevel = level;
  if (GameObject* parent = parentLvlSpawnTemplate.Get()) {
    for (platform::Transform* child : parent->transform.children()) platform::Destroy(child->gameObject);
  }
  InitLvlSellBlock();
}

}  // namespace game
