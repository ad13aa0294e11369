/*
 * Launches picks from a row of pipes and sells the extra pipes. SpawnPick takes a hidden pick from
 * the pool for its pipe and item, or instantiates one, then enforces the live limit, starts the
 * pipe's shake and throws the pick. Park is the way back into those pools, found by the key stored
 * in the pick. Start restores bought slots from the store; ClickOpenPanelBuy prepares the shared
 * confirm button, which leads to Buy. Both Start and Buy end by laying out the pipes from the
 * isEnable flags.
 */
#include "picks/SpawnerPickMain.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "balance/BalanceController.h"
#include "base/MoneyText.h"
#include "base/RefUse.h"
#include "base/RunStats.h"
#include "base/StoredKeys.h"
#include "feedback/AudioManager.h"
#include "hub/GameManager.h"
#include "picks/PickController.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

using platform::Vector3;

namespace {

/// Local x of each pipe by the number of pipes shown; empty entries keep the pipe where it is.
using PipeRowLayout = std::array<std::optional<float>, 4>;
// The row is chosen by pipes shown minus one. Neighbours stand one unit apart, and with one to
// three pipes shown the next place to the right stays free: two pipes stand at -1 and 0, leaving
// 1.
constexpr std::array<PipeRowLayout, 4> kPipeLayouts = {{
    {-0.5f, std::nullopt, std::nullopt, std::nullopt},
    {-1.f, 0.f, 1.f, std::nullopt},
    {-1.5f, -0.5f, 0.5f, 1.5f},
    {-1.5f, -0.5f, 0.5f, 1.5f},
}};

}  // namespace

void SpawnerPickMain::Start() {
  spPipe = GetComponent<platform::SpriteRenderer>();
  // Starts true so that slot 0 is offered when nothing is bought. With just slot 0 bought, slot 1
  // keeps its button and the groups of the later slots are hidden.
  bool previousBought = true;
  for (size_t i = 0; i < listBtnBuySlot.size(); ++i) {
    SlotBuyItem& item = listBtnBuySlot[i];
    const int index = static_cast<int>(i);
    const bool bought = ReadInt(keys::SlotSpawn, index) == 1;
    if (bought) {
      SetShownOf(item.btnBuy, false);
      SetShown(item.slot, true);
      item.isEnable = true;
      previousBought = true;
      continue;
    }
    SetShownOf(item.btnBuy, true);
    SetShown(item.slot, false);
    item.isEnable = false;
    if (platform::Button* btn = item.btnBuy.Get()) {
      platform::Ref<SpawnerPickMain> self(this);
      btn->onClick.Add([self, index] {
        if (!self) return;
        self->ClickOpenPanelBuy(index);
        if (AudioManager* audio = AudioManager::Instance) audio->PlayClick();
      });
    }
    // Only the first slot after the bought ones is offered.
    if (!previousBought) SetShown(item.parentObj, false);
    previousBought = false;
  }
  // Must follow the loop, since it counts the isEnable flags set there.
  OnUpdatePipePosition();
  if (spPipe) spPipe->SetEnabled(false);
}

platform::GameObject* SpawnerPickMain::SpawnPick(int idItem, int idPipe) {
  if (listPipes.empty() || listTemplatePick.empty()) return nullptr;
  // An index out of range, negative ones included, falls back to the last entry: with 4 pipes,
  // idPipe 7 fires from pipe 3. Such a shot does not shake the pipe.
  const bool pipeInRange = idPipe >= 0 && idPipe < static_cast<int>(listPipes.size());
  platform::GameObject* pipe =
      listPipes[pipeInRange ? static_cast<size_t>(idPipe) : listPipes.size() - 1].Get();
  const bool itemInRange = idItem >= 0 && idItem < static_cast<int>(listTemplatePick.size());
  const platform::Template& tmpl =
      listTemplatePick[itemInRange ? static_cast<size_t>(idItem) : listTemplatePick.size() - 1];
  if (!pipe || !tmpl) return nullptr;

  const Vector3 at = pipe->transform.position();
  const Vector3 spawnAt(at.x, at.y - 1.f, at.z);
  const size_t pipeIndex = pipeInRange ? static_cast<size_t>(idPipe) : listPipes.size() - 1;
  const size_t itemIndex = itemInRange ? static_cast<size_t>(idItem) : listTemplatePick.size() - 1;
  const int key = PoolKey(pipeIndex, itemIndex);
  // One pool exists per pipe and item, so a change in either list's length invalidates the old
  // keys. Picks still flying lose their home, which makes Park refuse them, and parked ones are
  // destroyed before their pools go.
  if (pools_.size() != listPipes.size() * listTemplatePick.size()) {
    // Other pipes or templates: the keys the picks hold mean nothing any more.
    for (PickController* p : PickController::All())
      if (p->homeKey() >= 0) p->SetHome(nullptr, -1);
    for (auto& old : pools_)
      for (auto& p : old)
        if (p) platform::Destroy(p->gameObject());
    pools_.clear();
    pools_.resize(listPipes.size() * listTemplatePick.size());
  }
  platform::GameObject* pick = nullptr;
  std::vector<platform::Ref<PickController>>& pool = pools_[static_cast<size_t>(key)];
  // Takes the pick parked last and drops dead entries on the way, so the loop ends with a usable
  // pick or an empty pool.
  while (!pool.empty() && !pick) {
    PickController* pooled = pool.back().Get();
    pool.pop_back();
    if (!pooled || pooled->gameObject()->pendingDestroy()) continue;  // destroyed while parked
    pick = pooled->gameObject();
    // Moved and rearmed while still hidden, so the pick does not come alive at the place where it
    // retired.
    pick->transform.SetPosition(spawnAt);
    pick->transform.SetRotation(0.f);
    pooled->Rearm();
    pick->SetActive(true);
  }
  if (!pick) {
    pick = platform::InstantiateIn(*gameObject()->scene(), tmpl, spawnAt, 0.f);
    if (pick) {
      PickController* pc = pick->GetComponent<PickController>();
      // The dynamite and the fire ball end in an explosion of their own; they are not reused.
      if (pc && pc->typePick == PickController::TypePick::None) pc->SetHome(this, key);
    }
  }
  ++RunStats::Get().picksSpawned;
  if (!pick) return nullptr;
  // The new pick counts towards the limit but is skipped when wearing out. With a limit of 30 and
  // 31 live, one other pick is worn out and the loop stops.
  if (maxLivePicks > 0) {
    int live = 0;
    for (const PickController* p : PickController::All()) live += p->removed() ? 0 : 1;
    // Copy: a worn-out pick leaves the registry (hidden) or stays there until its destroy.
    scratch_.assign(PickController::All().begin(), PickController::All().end());
    for (PickController* p : scratch_) {
      if (live <= maxLivePicks) break;
      if (p->removed() || p->gameObject() == pick) continue;
      p->WearOut();
      --live;
    }
    // Drops the raw pointers, which may soon dangle, but keeps the capacity for the next shot.
    scratch_.clear();
  }

  if (pipeInRange) {
    // Stops any tween on the pipe's transform, which would otherwise fight with the scale that
    // Update writes.
    platform::Tweens::DOKill(&pipe->transform);
    pipe->transform.localScale = Vector3::One();
    StartShake(pipeIndex);
  }

  platform::Random& random = platform::Engine::Get().random;
  if (auto* body = pick->GetComponent<platform::Rigidbody2D>()) {
    // The sideways impulse lies within 6.15 either way against 6 downwards, so a pick leaves at
    // most about 46 degrees off vertical. These draws come from the engine's shared generator:
    // adding or reordering them changes the values drawn later.
    const float r = random.Range(-1.025f, 1.025f);
    body->AddForce({6.f * r, -6.f}, platform::ForceMode2D::Impulse);
    body->AddTorque(random.Range(-0.25f, 0.25f), platform::ForceMode2D::Impulse);
  }

  if (AudioManager* audio = AudioManager::Instance) {
    GameManager* hub = GameManager::Instance;
    if (!hub || (!hub->isMoveDown && !hub->isPauseScene)) audio->Play(Sound::SpawnPick);
  }
  return pick;
}

void SpawnerPickMain::StartShake(size_t pipe) {
  // Tweens::DOShakeScale(pipe, 0.5, 0.5, 10, 90) with its OutQuad, over kept room.
  constexpr float kDuration = 0.5f, kStrength = 0.5f, kRandomness = 90.f;
  constexpr int kVibrato = 10;
  // Resized only when the pipe count changes, so each pipe's path buffers are reused. A shot
  // during a running shake replaces its path and starts again from zero.
  if (shakes_.size() != listPipes.size()) shakes_.resize(listPipes.size());
  PipeShake& shake = shakes_[pipe];
  platform::ShakePathInto(shake.path, Vector3(kStrength, kStrength, kStrength), kDuration, kVibrato, kRandomness,
                          /*fadeOut=*/true, platform::TweenManager::Get().random());
  platform::PathEnds(shake.path.durations, shake.ends);
  shake.playing = true;
  shake.elapsed = 0.f;
}

void SpawnerPickMain::Update() {
  const float dt = platform::Engine::Get().time.deltaTime;
  for (size_t p = 0; p < shakes_.size() && p < listPipes.size(); ++p) {
    PipeShake& shake = shakes_[p];
    if (!shake.playing) continue;
    platform::GameObject* pipe = listPipes[p].Get();
    if (!pipe) {
      shake.playing = false;
      continue;
    }
    shake.elapsed += dt;
    // The last step ends with a zero offset, leaving the scale at exactly one. The scale is set
    // from one each frame, not added to, so no error builds up.
    if (shake.ends.empty() || shake.elapsed >= shake.ends.back()) shake.playing = false;
    const Vector3 offset = shake.playing ? platform::PathOffsetAt(shake.path.offsets, shake.ends, shake.elapsed,
                                                                  platform::Ease::OutQuad)
                                         : Vector3::Zero();
    pipe->transform.localScale = Vector3::One() + offset;
  }
}

// Numbers the pools pipe by pipe: with 10 templates, pipe 2 and item 3 give 23. The item must be
// below the template count, or keys of different pipes would collide.
int SpawnerPickMain::PoolKey(size_t pipe, size_t item) const {
  return static_cast<int>(pipe * listTemplatePick.size() + item);
}

bool SpawnerPickMain::Park(PickController* pick) {
  if (!pick) return false;
  const int key = pick->homeKey();
  // Picks without a home carry -1 and are refused here.
  if (key < 0 || key >= static_cast<int>(pools_.size())) return false;
  std::vector<platform::Ref<PickController>>& pool = pools_[static_cast<size_t>(key)];
  // A pipe never has more picks out than the mine holds; more waiting would be dead weight.
  const size_t most = static_cast<size_t>(std::max(maxLivePicks, 1));
  if (pool.size() >= most) return false;
  if (pool.capacity() < most) pool.reserve(most);
  pick->gameObject()->SetActive(false);
  pool.emplace_back(pick);
  return true;
}

int SpawnerPickMain::pooledPickCount() const {
  int n = 0;
  // Entries whose pick was destroyed while parked are not counted.
  for (const auto& pool : pools_)
    for (const auto& p : pool) n += p ? 1 : 0;
  return n;
}

// An index outside the table gets the price of slot 0. In hundredths, slot 2 costs 50.00 in the
// first world and 300.00 from the second on.
int SpawnerPickMain::PriceOfSlot(int idx) {
  const bool inRange = idx >= 0 && idx < static_cast<int>(pricesSlot.size());
  const size_t i = inRange ? static_cast<size_t>(idx) : 0;
  if (GameManager* hub = GameManager::Instance; hub && hub->worldId > 0) return pricesSlotWorld2[i];
  return pricesSlot[i];
}

void SpawnerPickMain::ClickOpenPanelBuy(int idx) {
  platform::GameObject* panel = panelBuySlot.Get();
  if (!panel) return;
  // The closing animation from Buy may still run, and its completion would hide the panel just
  // opened.
  platform::Tweens::DOKill(&panel->transform);
  panel->transform.localScale = Vector3::Zero();
  panel->SetActive(true);
  SetShown(bgBlackpanelBuySlot, true);
  platform::Tweens::DOScale(&panel->transform, 1.f, 0.25f).SetEase(platform::Ease::OutBack);

  const int price = PriceOfSlot(idx);
  if (priceBuySlotText) priceBuySlotText->SetText(MoneyToK(price));

  BalanceController* balance = BalanceController::Instance;
  platform::Button* confirm = btnPanelBuySlot.Get();
  if (!balance || !confirm) return;
  if (balance->CheckIsHaveMoney(price)) {
    confirm->interactable = true;
    // The slots share this button. Without clearing it, opening slot 0 and then slot 1 would leave
    // both purchases on one press.
    confirm->onClick.RemoveAll();
    platform::Ref<SpawnerPickMain> self(this);
    confirm->onClick.Add([self, price, idx] {
      if (BalanceController* b = BalanceController::Instance) b->SubtractWithoutCheck(price);
      if (self) self->Buy(idx);
    });
  } else {
    confirm->interactable = false;
  }
}

void SpawnerPickMain::Buy(int idSlot) {
  const bool inRange = idSlot >= 0 && idSlot < static_cast<int>(listBtnBuySlot.size());
  if (inRange) {
    // The stored 1 is what Start reads back to show the slot as bought.
    WriteInt(keys::SlotSpawn, idSlot, 1);
    SlotBuyItem& item = listBtnBuySlot[static_cast<size_t>(idSlot)];
    SetShown(item.slot, true);
    SetShownOf(item.btnBuy, false);
    item.isEnable = true;
  }
  if (platform::GameObject* panel = panelBuySlot.Get()) {
    platform::Ref<platform::GameObject> ref(panel);
    platform::Tweens::DOKill(&panel->transform);
    platform::Tweens::DOScale(&panel->transform, 0.f, 0.5f).SetEase(platform::Ease::InSine).OnComplete([ref] {
      if (ref) ref->SetActive(false);
    });
  }
  SetShown(bgBlackpanelBuySlot, false);
  // Reveals the next slot's button group, which Start hid while this slot was unsold.
  if ((idSlot == 0 || idSlot == 1) && idSlot + 1 < static_cast<int>(listBtnBuySlot.size()))
    SetShown(listBtnBuySlot[static_cast<size_t>(idSlot) + 1].parentObj, true);
  OnUpdatePipePosition();
}

void SpawnerPickMain::OnUpdatePipePosition() {
  // The first pipe is free. With two slots bought the count is 3, so pipes 0 to 2 are active.
  int count = 1;
  for (const SlotBuyItem& item : listBtnBuySlot) count += item.isEnable ? 1 : 0;
  const PipeRowLayout& layout = kPipeLayouts[static_cast<size_t>(std::clamp(count, 1, 4) - 1)];
  for (size_t i = 0; i < listPipes.size(); ++i) {
    platform::GameObject* pipe = listPipes[i].Get();
    if (!pipe) continue;
    pipe->SetActive(static_cast<int>(i) < count);
    // An empty entry, or a pipe beyond the layout's four, keeps its position.
    if (i < layout.size() && layout[i]) pipe->transform.localPosition = Vector3(*layout[i], 0.f, 0.f);
  }
}

}  // namespace game
