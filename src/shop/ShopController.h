#pragma once
// The shop under the merge board: the upgrade cells (ShopUpgrades: capacity, speed, zone), the
// buy-pick button and the pick-level upgrade, each kept in step with the balance.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "base/StoredKeys.h"
#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneCheck.h"

namespace game {

class ShopItem;
class SpawnerController;
struct ShopUpgrade;

class ShopController : public platform::Component {
 public:
  static inline ShopController* Instance = nullptr;

  /// Upgrade cells stop here.
  static constexpr int kMaxLevel = limits::kUpgradeLevel;
  /// The first picks are paid with money only.
  static constexpr int kPaidOnlyPicks = 5;
  /// Past this many picks the buy button reads "Max items".
  static constexpr int kMaxPicks = limits::kPicksBought;
  /// Pick-level upgrades end at this counter in the first world and in later ones.
  static constexpr int kMaxUpdateItemWorld1 = 5;
  static constexpr int kMaxUpdateItemLater = 12;

  /// Price label colours: affordable (or offered for a ticket or an ad), and not.
  platform::Color colorAffordable = platform::Color(173 / 255.f, 255 / 255.f, 83 / 255.f, 1.f);
  platform::Color colorNotAffordable = platform::Color(255 / 255.f, 83 / 255.f, 92 / 255.f, 1.f);

  // Scene data.
  /// The cells, one an upgrade in the order of ShopUpgrades().
  std::vector<platform::Ref<ShopItem>> shopItems;
  platform::Ref<platform::Button> btnBuyItem;
  platform::Ref<platform::GameObject> btnBuyItemBlockPrice;
  platform::Ref<platform::GameObject> btnBuyItemRewardIcon;
  platform::Ref<platform::GameObject> btnBuyItemTicketBlock;
  platform::Ref<platform::Text> btnBuyItemPrice;
  platform::Ref<platform::GameObject> btnBuyItemIconCoin;
  platform::Ref<platform::Button> btnUpdateItem;
  platform::Ref<platform::Text> priceUpdateItemText;
  platform::Ref<platform::GameObject> btnUpdateItemIconCoin;
  /// Every pipe; told about speed upgrades.
  std::vector<platform::Ref<SpawnerController>> listSpawnerController;

  // Calls into parts wired by the main scene (skipped while unset).
  /// The collector's current level.
  std::function<int()> collectCoinLevel;
  /// The ad service's rewarded advertisement. Unset: no advertisement is ever ready, so without a
  /// ticket an offered item is not bought (and the buy button, which could do nothing, does not
  /// respond).
  std::function<void(std::function<void(bool ok)>)> showRewarded;
  /// The publisher's custom analytics event (id, value).
  std::function<void(int id, int value)> analyticsCustomEvent;

  /// Picks bought in this world.
  int lvlBuyItem = 0;
  /// Pick-level upgrades bought.
  int lvlUpdateItem = 0;
  /// The player's level.
  int currentLvl = 1;
  /// A cell button's shake is running.
  bool isClickAnimBuy = false;
  int worldId = 0;

  void DeclareRequired(platform::RequiredRefs& r) const override {
    OREFALL_NEEDS(r, btnBuyItem, btnUpdateItem, shopItems, listSpawnerController, collectCoinLevel,
                  showRewarded, analyticsCustomEvent);
  }
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  /// Raises upgrade `idx` (paid, or for a ticket or an advertisement when offered).
  void BuyItem(int idx, bool isRewarded);
  /// Buys a pick onto the board.
  void BuyPickItem(bool isRewarded);
  /// Raises the level of the picks that buying gives, and of those on the board.
  void BuyUpdateItem(bool isRewarded);

  void UpdateUIAllCells();
  void UpdateUIBtnBuyItem();
  void UpdateUIBtnUpdateItem();
  void UpdateUICell(ShopItem& item, int idx);

  /// Whether an unaffordable upgrade at `level` costing `price` is offered for a ticket or an ad.
  static bool IsOffered(const ShopUpgrade& upgrade, int level, int price, int balance);
  /// The last pick-level upgrade counter of the shop's world.
  int MaxUpdateItem() const { return worldId == 0 ? kMaxUpdateItemWorld1 : kMaxUpdateItemLater; }

 private:
  void ShakeCell(ShopItem& item);
  void ShakeBuyButton();
  /// What the shop's looks depend on beyond its own counters, to notice a change.
  struct Seen {
    int balance = 0;
    int tickets = 0;
    bool boardFull = false;
    int level = 0;
    bool operator==(const Seen&) const = default;
  };
  Seen Observe() const;
  void RefreshIfChanged();
  Seen seen_{};
  bool started_ = false;
  std::vector<uint64_t> cellHandlers_;
};

}  // namespace game
