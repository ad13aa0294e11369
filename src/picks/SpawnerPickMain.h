#pragma once
// The row of pipes: creates the pick bodies, lays the pipes out side by side and sells the extra
// pipe slots.

#include <array>
#include <functional>
#include <vector>

#include "base/SceneInstance.h"
#include "picks/SlotBuyItem.h"
#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneCheck.h"
#include "platform/scene/Template.h"
#include "platform/tween/Tweener.h"

namespace game {

class PickController;

class SpawnerPickMain : public SceneInstance<SpawnerPickMain> {
 public:
  static inline SpawnerPickMain* Instance = nullptr;

  /// Slot prices (hundredths) in the first world and from the second world on.
  static constexpr std::array<int, 4> pricesSlot = {1000, 2500, 5000, 10000};
  static constexpr std::array<int, 4> pricesSlotWorld2 = {3000, 7500, 30000, 50000};

  // Scene data.
  /// The purchasable pipe slots, in order.
  std::vector<SlotBuyItem> listBtnBuySlot;
  /// The pick template of each item id (index = item id).
  std::vector<platform::Template> listTemplatePick;
  /// The pipes, left to right.
  std::vector<platform::Ref<platform::GameObject>> listPipes;
  platform::Ref<platform::GameObject> panelBuySlot;
  platform::Ref<platform::GameObject> bgBlackpanelBuySlot;
  platform::Ref<platform::Text> priceBuySlotText;
  platform::Ref<platform::Button> btnPanelBuySlot;

  /// The row's own pipe picture, hidden at start.
  platform::SpriteRenderer* spPipe = nullptr;

  void DeclareRequired(platform::RequiredRefs& r) const override {
    OREFALL_NEEDS(r, panelBuySlot, btnPanelBuySlot);
  }
  void Start() override;
  void Update() override;

  /// Most picks in the mine at once; past it the oldest wears out. A pick dies only by wall
  /// contacts, so picks resting in a pile at the bottom of a dug-out mine would stay for ever.
  /// 0: no bound.
  int maxLivePicks = 0;

  /// Fires a pick of the item one unit below the pipe and throws it down; returns it. The pick
  /// is one of this pipe's retired picks of that item when there is one, else made fresh.
  platform::GameObject* SpawnPick(int idItem, int idPipe);
  /// Takes a retired pick back, hidden, for its pipe to fire again; false when it has no
  /// place here (the caller destroys it).
  bool Park(PickController* pick);
  /// Retired picks waiting to be fired again (tests and diagnostics).
  int pooledPickCount() const;
  /// Opens the buying panel for slot `idx`.
  void ClickOpenPanelBuy(int idx);
  /// Marks the slot bought and shows its pipe and cell.
  void Buy(int idSlot);
  /// Shows 1 + bought pipes, centred in the row.
  void OnUpdatePipePosition();
  /// The price of slot `idx` in the current world.
  static int PriceOfSlot(int idx);

 private:
  /// Index of a pool: one per pipe and item, so a pick goes back only to the pipe that fired it
  /// and is hidden at least the rest of that pipe's spawn period before it flies again.
  int PoolKey(size_t pipe, size_t item) const;
  std::vector<std::vector<platform::Ref<PickController>>> pools_;
  /// The shake of a pipe that fired: jumps of its scale, played here rather than as a tween so
  /// that a shot allocates nothing.
  /// A pipe's shake, played from Update over kept room rather than by a tween per shot.
  struct PipeShake {
    platform::TweenPath<platform::Vector3> path;
    std::vector<float> ends;
    bool playing = false;
    float elapsed = 0.f;
  };
  void StartShake(size_t pipe);
  std::vector<PipeShake> shakes_;
  /// The live picks, copied while wearing the oldest out (kept to reuse its room).
  std::vector<PickController*> scratch_;
};

}  // namespace game
