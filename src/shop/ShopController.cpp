/*
 * Sells the shop's upgrades, picks and pick levels, and redraws the buttons when what they depend
 * on changes. Start loads the saved levels and binds the cells; from then on a purchase takes the
 * payment, raises a level, writes it to the store and redraws through UpdateUIAllCells. Update and
 * LateUpdate compare a fresh Observe() with the one kept from the last redraw, and redraw on a
 * difference. A payment by ticket or advertisement calls the same buying method again with
 * isRewarded set, which skips the coins.
 */
#include "shop/ShopController.h"

#include <fmt/format.h>

#include <algorithm>

#include "balance/BalanceController.h"
#include "base/AnalyticsEvents.h"
#include "base/GameStore.h"
#include "base/MoneyText.h"
#include "base/RefUse.h"
#include "base/RunStats.h"
#include "base/ShopPrice.h"
#include "base/StoredKeys.h"
#include "board/GameController.h"
#include "feedback/AudioManager.h"
#include "picks/SpawnerController.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shop/ShopItem.h"
#include "shop/ShopUpgrades.h"

namespace game {

void ShopController::Awake() {
  Instance = this;
}

void ShopController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  // The cell handlers capture this controller as a plain pointer, so they have to go before it
  // does. cellHandlers_ is still empty if Start has not run, hence the second bound.
  for (size_t i = 0; i < shopItems.size() && i < cellHandlers_.size(); ++i) {
    ShopItem* item = shopItems[i].Get();
    if (platform::Button* b = item ? item->btnBuy.Get() : nullptr) b->onClick.Remove(cellHandlers_[i]);
  }
}

void ShopController::Start() {
  isClickAnimBuy = false;
  worldId = ReadInt(keys::World);

  // One slot for each cell, filled or not, keeps handler i paired with shopItems[i] when a cell is
  // skipped.
  cellHandlers_.assign(shopItems.size(), 0);
  for (size_t i = 0; i < shopItems.size() && i < ShopUpgrades().size(); ++i) {
    ShopItem* item = shopItems[i].Get();
    if (!item) continue;
    item->level = ReadLevel(*ShopUpgrades()[i].level);
    if (platform::Button* b = item->btnBuy.Get()) {
      const int idx = static_cast<int>(i);
      // Keeps the index and not the item, so BuyItem looks the cell up anew at each press. The
      // click sound follows whether or not the purchase went through.
      cellHandlers_[i] = b->onClick.Add([this, idx] {
        BuyItem(idx, false);
        if (AudioManager::Instance) AudioManager::Instance->PlayClick();
      });
    }
  }

  lvlBuyItem = ReadLevel(keys::LvlItem);
  lvlUpdateItem = ReadLevel(keys::LvlUpdateItem);
  currentLvl = ReadInt(keys::Level);
  // A save from a later world plays on the last world's prices.
  worldId = std::clamp(worldId, 0, 1);
  // Set once the levels are loaded; until then RefreshIfChanged does nothing, so no look is drawn
  // from levels not yet read.
  started_ = true;
  UpdateUIAllCells();
}

// Gathers the outside values the looks depend on. A look that comes to depend on something new
// needs it added here, or its change will not cause a redraw. The shop's own levels are absent
// because the buying methods redraw by themselves.
ShopController::Seen ShopController::Observe() const {
  Seen s;
  if (BalanceController* b = BalanceController::Instance) {
    s.balance = b->balance;
    s.tickets = b->balanceTickets;
  }
  // With no board there is nowhere to put a pick, so it counts as full, in line with
  // UpdateUIBtnBuyItem.
  s.boardFull = !GameController::instance || GameController::instance->AllSlotsOccupied();
  s.level = collectCoinLevel ? collectCoinLevel() : 0;
  return s;
}

void ShopController::Update() {
  // Nobody tells the shop of a payment, a prize or a board filled by a reward: the looks follow
  // what they depend on whenever it changes. Here for what changed before the frame's updates
  // (a press, a contact), so the buttons that read the shop see it this frame...
  RefreshIfChanged();
}

void ShopController::LateUpdate() {
  // ...and here for what changed after them: prizes paid by delayed calls, tweens and panels.
  RefreshIfChanged();
}

void ShopController::RefreshIfChanged() {
  if (started_ && Observe() != seen_) UpdateUIAllCells();
}

// Tells whether an upgrade the player cannot pay in coins may be had for a ticket or an
// advertisement. UpdateUICell and BuyItem both ask here, so the mark on the cell and the effect of
// a press follow the same rule.
bool ShopController::IsOffered(const ShopUpgrade& upgrade, int level, int price, int balance) {
  switch (upgrade.offer) {
    case ShopOffer::FromSecondLevel:
      return level >= 1;
    case ShopOffer::NearlyAffordable:
      // At least 70 % of the price, rounded as the float product rounds (52.5 gives 52).
      return platform::Mathf::RoundToInt(static_cast<float>(price) * 0.7f) <= balance;
  }
  return false;
}

void ShopController::UpdateUIAllCells() {
  // Taken before drawing, so a value that changes during the redraw still differs at the next
  // check.
  seen_ = Observe();
  for (size_t i = 0; i < shopItems.size() && i < ShopUpgrades().size(); ++i)
    if (ShopItem* item = shopItems[i].Get()) UpdateUICell(*item, static_cast<int>(i));
  UpdateUIBtnBuyItem();
  UpdateUIBtnUpdateItem();
}

// Picks the pay mark first: coins when they suffice, then a ticket, then an advertisement if the
// upgrade is offered that way, otherwise the coin with the price in the unaffordable colour. The
// level number and the "Max" look come after and override it.
void ShopController::UpdateUICell(ShopItem& item, int idx) {
  const ShopUpgrade& upgrade = ShopUpgrades()[static_cast<size_t>(idx)];
  const int price = ShopPrice::GetShopPrice(upgrade.category, item.level, worldId);
  platform::Text* priceLabel = item.priceText.Get();
  if (BalanceController* balance = BalanceController::Instance) {
    const bool affordable = balance->CheckIsHaveMoney(price);
    if (!affordable && IsOffered(upgrade, item.level, price, balance->balance)) {
      // The text stays: the ticket or ad block says how it is paid.
      if (priceLabel) priceLabel->color = colorAffordable;
      const bool ticket = balance->CheckIsHaveTickets(1);
      SetShown(item.panelBuy, false);
      SetShown(item.panelTicket, ticket);
      SetShown(item.panelReward, !ticket);
    } else {
      if (priceLabel) {
        priceLabel->SetText(MoneyToK(price));
        priceLabel->color = affordable ? colorAffordable : colorNotAffordable;
      }
      SetShown(item.panelBuy, true);
      SetShown(item.panelReward, false);
      SetShown(item.panelTicket, false);
    }
  }
  // Shown from 1 and capped: level 0 reads 1, while kMaxLevel - 1 and kMaxLevel both read
  // kMaxLevel.
  SetText(item.levelText, fmt::format("{0}", std::min(item.level, kMaxLevel - 1) + 1));
  // Must stay last, as it replaces the price and the marks chosen above. The button is not
  // switched on again here, since a purchase can only raise the level.
  if (item.level >= kMaxLevel) {
    if (priceLabel) priceLabel->SetMessage(platform::Message("Max"));
    SetInteractable(item.btnBuy, false);
    SetShown(item.panelBuy, true);
    SetShown(item.panelReward, false);
    SetShown(item.panelTicket, false);
  }
}

// Tries coins, then a ticket, then an advertisement. A rewarded call goes straight to the purchase
// whatever the balance, but a cell at its maximum still refuses it.
void ShopController::BuyItem(int idx, bool isRewarded) {
  if (idx < 0 || static_cast<size_t>(idx) >= shopItems.size() || static_cast<size_t>(idx) >= ShopUpgrades().size())
    return;
  const ShopUpgrade& upgrade = ShopUpgrades()[static_cast<size_t>(idx)];
  ShopItem* item = shopItems[static_cast<size_t>(idx)].Get();
  BalanceController* balance = BalanceController::Instance;
  if (!item || item->level >= kMaxLevel || !balance) return;

  const int price = ShopPrice::GetShopPrice(upgrade.category, item->level, worldId);
  if (balance->CheckIsHaveMoney(price) || isRewarded) {
    platform::StoreBatch purchase(Store());  // the price and what it bought land together
    if (!isRewarded) balance->Subtract(price);
    ++item->level;
    WriteInt(*upgrade.level, item->level);
    UpdateUIAllCells();
    // Gets the level already raised: buying from level 2 passes 3. The batch is still open here,
    // so store writes made by the effect join the purchase.
    upgrade.apply(*this, item->level);
    PlaySound(Sound::Purchase);
  } else if (IsOffered(upgrade, item->level, price, balance->balance)) {
    if (balance->CheckIsHaveTickets(1)) {
      balance->SubtractTicket();
      // The nested call buys and shakes the cell. The shake at the end of this outer call then
      // finds isClickAnimBuy set and does nothing.
      BuyItem(idx, true);
    } else if (showRewarded) {
      platform::Ref<ShopController> self(this);
      // The answer may come after the shop is gone, so the callback holds a Ref and a copy of the
      // analytics id. Without a completed advertisement nothing is bought.
      showRewarded([self, idx, analyticsId = upgrade.analyticsByAd](bool ok) {
        ShopController* shop = self.Get();
        if (!ok || !shop) return;
        shop->BuyItem(idx, true);
        if (shop->analyticsCustomEvent) shop->analyticsCustomEvent(analyticsId, 1);
      });
    }
  }
  // The rewarded path above may have removed the cell's object with the scene.
  if (ShopItem* cell =
          static_cast<size_t>(idx) < shopItems.size() ? shopItems[static_cast<size_t>(idx)].Get() : nullptr)
    ShakeCell(*cell);
}

// One flag serves all cells, so while one shakes a press on another does not start a second shake.
void ShopController::ShakeCell(ShopItem& item) {
  platform::Button* button = item.btnBuy.Get();
  if (isClickAnimBuy || !button) return;
  isClickAnimBuy = true;
  platform::Ref<ShopController> self(this);
  platform::Tweens::DOShakeScale(button->transform(), 0.5f, 0.25f, 10, 90.f, true)
      .SetEase(platform::Ease::OutSine)
      .OnKill([self] {
        if (ShopController* shop = self.Get()) shop->isClickAnimBuy = false;
      });
}

// Unlike ShakeCell, a repeated call restarts the shake instead of being ignored.
void ShopController::ShakeBuyButton() {
  platform::Button* button = btnBuyItem.Get();
  if (!button) return;
  // A shake starts from the scale it finds: finish the last one first so the button never drifts.
  platform::Tweens::DOKill(button->transform(), true);
  platform::Tweens::DOShakeScale(button->transform(), 0.5f, 0.1f, 10, 90.f, true)
      .SetEase(platform::Ease::OutSine);
}

// The board and the pick limit are checked before any payment, and again on the rewarded call made
// after a ticket or an advertisement.
void ShopController::BuyPickItem(bool isRewarded) {
  BalanceController* balance = BalanceController::Instance;
  if (!balance) return;
  // A full board would take the money and place nothing.
  if (GameController::instance && GameController::instance->AllSlotsOccupied()) return;
  // The counter's stored range ends at the last pick; one more would not load back.
  if (lvlBuyItem >= kMaxPicks) return;

  const int price = ShopPrice::GetPriceItems(lvlBuyItem, worldId);
  if (balance->CheckIsHaveMoney(price) || isRewarded) {
    platform::StoreBatch purchase(Store());  // the price and what it bought land together
    if (!isRewarded) balance->Subtract(price);
    ++lvlBuyItem;
    ++RunStats::Get().picksBought;
    WriteInt(keys::LvlItem, lvlBuyItem);
    // The board reads the raised counter from the store for its special-pick schedule.
    if (GameController::instance) GameController::instance->PlaceRandomItem();
    UpdateUIAllCells();
    ShakeBuyButton();
    return;
  }
  // Below kPaidOnlyPicks a pick can be had for coins alone, so a press without enough of them ends
  // here.
  if (lvlBuyItem < kPaidOnlyPicks) return;
  if (balance->CheckIsHaveTickets(1)) {
    balance->SubtractTicket();
    BuyPickItem(true);
    // Played here because the purchase branch above makes no sound of its own.
    PlaySound(Sound::Purchase);
  } else if (showRewarded) {
    platform::Ref<ShopController> self(this);
    showRewarded([self](bool ok) {
      ShopController* shop = self.Get();
      if (!ok || !shop) return;
      shop->BuyPickItem(true);
      PlaySound(Sound::Purchase);
      if (shop->analyticsCustomEvent) shop->analyticsCustomEvent(analytics::kPickByAd, 1);
    });
  }
}

// Works in two steps: the first chooses the label, the second the pay mark and whether the button
// can be pressed. The cases that can be paid return early; what falls through to the end is
// disabled.
void ShopController::UpdateUIBtnBuyItem() {
  const int price = ShopPrice::GetPriceItems(lvlBuyItem, worldId);
  const bool free = GameController::instance && !GameController::instance->AllSlotsOccupied();
  BalanceController* balance = BalanceController::Instance;

  if (lvlBuyItem > kMaxPicks) {
    SetMessage(btnBuyItemPrice, platform::Message("Max items"));
    SetShown(btnBuyItemIconCoin, false);
  } else if (!free) {
    SetMessage(btnBuyItemPrice, platform::Message("No slots available"));
    SetShown(btnBuyItemIconCoin, false);
    SetShown(btnBuyItemTicketBlock, false);
    SetShown(btnBuyItemRewardIcon, false);
    SetShown(btnBuyItemBlockPrice, true);
  } else {
    SetMessage(btnBuyItemPrice, platform::Message("Buy item {0}").Args(MoneyToK(price)));
    SetShown(btnBuyItemIconCoin, true);
  }

  if (lvlBuyItem <= kMaxPicks && free && balance) {
    if (balance->CheckIsHaveMoney(price)) {
      SetInteractable(btnBuyItem, true);
      SetShown(btnBuyItemBlockPrice, true);
      SetShown(btnBuyItemRewardIcon, false);
      SetShown(btnBuyItemTicketBlock, false);
      return;
    }
    if (lvlBuyItem >= kPaidOnlyPicks) {
      const bool ticket = balance->CheckIsHaveTickets(1);
      // Without a ticket only an advertisement pays; with no ad service the press could do nothing.
      SetInteractable(btnBuyItem, ticket || static_cast<bool>(showRewarded));
      SetShown(btnBuyItemBlockPrice, false);
      SetShown(btnBuyItemTicketBlock, ticket);
      SetShown(btnBuyItemRewardIcon, !ticket);
      return;
    }
    // Too few coins and too early for other payment: the coin price stays in view, and the button
    // is disabled below.
    SetShown(btnBuyItemBlockPrice, true);
    SetShown(btnBuyItemRewardIcon, false);
    SetShown(btnBuyItemTicketBlock, false);
  }
  SetInteractable(btnBuyItem, false);
}

void ShopController::UpdateUIBtnUpdateItem() {
  const int max = MaxUpdateItem();
  const int price = ShopPrice::GetPriceUpdateItem(lvlUpdateItem, worldId);
  const int required = ShopPrice::GetRequiredLvlUpdateItem(lvlUpdateItem);
  // Can only rise: with a saved level of 8 and a reported 5 it stays 8. BuyUpdateItem relies on
  // the value kept here, and Observe() watches the same source, so a new level brings a redraw
  // that updates it.
  if (collectCoinLevel) currentLvl = std::max(currentLvl, collectCoinLevel());

  if (lvlUpdateItem >= max) {
    SetMessage(priceUpdateItemText, platform::Message("Max"));
    SetShown(btnUpdateItemIconCoin, false);
  } else if (currentLvl < required) {
    SetMessage(priceUpdateItemText, platform::Message("Lvl {0} Required").Args(required));
    SetShown(btnUpdateItemIconCoin, false);
  } else {
    SetText(priceUpdateItemText, MoneyToK(price));
    SetShown(btnUpdateItemIconCoin, true);
  }
  BalanceController* balance = BalanceController::Instance;
  // The same conditions as in BuyUpdateItem; change them together, or the button will accept
  // presses that do nothing.
  SetInteractable(btnUpdateItem, lvlUpdateItem < max && currentLvl >= required && balance &&
                                     balance->CheckIsHaveMoney(price));
}

// isRewarded spares the player the payment and nothing else: the maximum, the required level and
// the coin check apply as before.
void ShopController::BuyUpdateItem(bool isRewarded) {
  const int price = ShopPrice::GetPriceUpdateItem(lvlUpdateItem, worldId);
  const int required = ShopPrice::GetRequiredLvlUpdateItem(lvlUpdateItem);
  BalanceController* balance = BalanceController::Instance;
  // Affordability holds even for a rewarded call.
  if (lvlUpdateItem >= MaxUpdateItem() || currentLvl < required || !balance ||
      !balance->CheckIsHaveMoney(price))
    return;
  platform::StoreBatch purchase(Store());  // the price and what it bought land together
  if (!isRewarded) balance->Subtract(price);
  ++lvlUpdateItem;
  WriteInt(keys::LvlUpdateItem, lvlUpdateItem);
  if (GameController::instance) GameController::instance->IncreaseLvlUpdateItem();
  // Price and required level both depend on lvlUpdateItem, so the redraw must follow the increment
  // to show the next step.
  UpdateUIAllCells();
  ShakeBuyButton();
  PlaySound(Sound::Purchase);
}

}  // namespace game
