/*
 * Lays out the shop on the bottom panel and wires it to a ShopController placed on the row.
 * BuildShop makes a cell for each upgrade, the buy-pick button after them in the same row and the
 * pick-level button apart from it, then stores the widgets in the controller's fields. The two
 * pick buttons are bound here, while the cells get their press handlers in ShopController::Start.
 * The cells must follow the order of ShopUpgrades(), because the controller uses one index for
 * both lists.
 */
#include "shop/ShopBuilder.h"

#include <string>

#include "balance/AffordPulse.h"
#include "base/UiKit.h"
#include "base/WorldLayout.h"
#include "picks/SpawnerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/ShopController.h"
#include "shop/ShopItem.h"
#include "shop/ShopLayout.h"
#include "shop/ShopUpgrades.h"

namespace game {

using platform::GameObject;
using platform::Message;
using platform::Text;
using platform::Transform;
using platform::Vector2;

namespace {

// One line that shrinks to fit, down to kShopMinTextSize: with wrapping off, a long title or price
// gets smaller instead of breaking. A caller that wants two lines turns wrap back on, as the
// pick-level price does.
Text* ShopLabel(platform::Scene& scene, Transform* parent, const Message& text) {
  Text* t = ui::Label(scene, parent, text, layout::kShopTextSize, platform::TextAnchor::MiddleCenter, 4.f);
  t->bestFit = true;
  t->minSize = layout::kShopMinTextSize;
  t->wrap = false;
  return t;
}

GameObject* PayIcon(platform::Scene& scene, Transform* parent, const char* name, const char* sprite,
                    Vector2 at) {
  GameObject* g = ui::Centered(scene, name, parent, at, {layout::kShopPayIconSize, layout::kShopPayIconSize});
  ui::Icon(g, sprite);
  return g;
}

/// The button beats when the shop turns its price to the affordable colour with the coin mark shown
/// (a price paid by ticket or advertisement keeps the colour but shows another mark).
void PulseWhenAffordable(GameObject* button, platform::Text* price, GameObject* coinMark,
                         ShopController* shop) {
  auto* pulse = button->AddComponent<AffordPulse>();
  platform::Ref<platform::Text> text(price);
  platform::Ref<GameObject> coin(coinMark);
  platform::Ref<ShopController> owner(shop);
  // Looked up once, here, so the button component must already be on the object when the pulse is
  // added.
  platform::Ref<platform::Button> self(button->GetComponent<platform::Button>());
  // Asked again while the shop runs, so it holds Refs and answers no as soon as one of the four
  // objects is gone.
  pulse->affordable = [text, coin, owner, self] {
    const platform::Text* t = text.Get();
    const GameObject* c = coin.Get();
    const ShopController* s = owner.Get();
    platform::Button* b = self.Get();
    // activeInHierarchy counts for the buy-pick button: its coin lies inside the price block, and
    // the controller hides that block while the coin's own flag stays on. The colour test is for
    // equality, so a price must be given exactly colorAffordable to count.
    return t && c && s && b && b->IsInteractable() && c->activeInHierarchy() &&
           t->color == s->colorAffordable;
  };
}

// Button and ShopItem share one object, which lets the caller pass the cell's gameObject() to
// PulseWhenAffordable. No press is bound here, since the cell does not know its index.
ShopItem* BuildCell(platform::Scene& scene, Transform* row, const ShopUpgrade& look, float x) {
  GameObject* g =
      ui::Centered(scene, look.name, row, {x, 0}, {layout::kShopCellWidth, layout::kShopRowHeight});
  ui::Panel(g, "button_blue");
  auto* button = g->AddComponent<platform::Button>();
  auto* item = g->AddComponent<ShopItem>();
  item->btnBuy = button;

  GameObject* title = ui::Centered(scene, "Title", &g->transform, {0, layout::kShopCellTitleY},
                                   {layout::kShopCellWidth - 12.f, 52});
  ShopLabel(scene, &title->transform, look.title);

  GameObject* icon = ui::Centered(scene, "Icon", &g->transform, {-22, layout::kShopCellIconY},
                                  {layout::kShopCellIconSize, layout::kShopCellIconSize});
  ui::Icon(icon, look.icon);
  GameObject* badge = ui::Centered(scene, "Level", &g->transform, {46, layout::kShopCellIconY}, {76, 64});
  // The badge ignores presses so that a tap on the level number still reaches the cell's button.
  ui::Panel(badge, "panel_dark")->raycastTarget = false;
  // Levels are stored from 0 and shown from 1, so "1" is what a new player's cell shows.
  item->levelText = ShopLabel(scene, &badge->transform, "1");

  // The pay mark left of the price: a coin, a ticket or an advertisement.
  const Vector2 mark{-62, layout::kShopCellPriceY};
  // The three marks share one spot, so no more than one may be visible. The cell starts with the
  // coin, and ShopController::UpdateUICell swaps them later.
  item->panelBuy = PayIcon(scene, &g->transform, "Pay Coin", "icon_coin", mark);
  item->panelTicket = PayIcon(scene, &g->transform, "Pay Ticket", "icon_ticket", mark);
  item->panelReward = PayIcon(scene, &g->transform, "Pay Ad", "icon_ad", mark);
  item->panelTicket->SetActive(false);
  item->panelReward->SetActive(false);
  GameObject* price = ui::Centered(scene, "Price", &g->transform, {26, layout::kShopCellPriceY},
                                   {layout::kShopCellWidth - 76.f, 62});
  item->priceText = ShopLabel(scene, &price->transform, "");
  return item;
}

}  // namespace

ShopParts BuildShop(platform::Scene& scene, Transform* bottomPanel,
                    const std::vector<SpawnerController*>& spawners) {
  platform::SceneBuild build(scene);
  ShopParts parts;
  // Cancels the panel's own bottom offset, so the layout's heights need not know it: a bottom edge
  // at -40 gives a lift of 40, added to the row and to the pick-level button.
  const float lift = -ui::BottomEdgeOf(bottomPanel);

  const float rowWidth = layout::ShopRowWidth(static_cast<int>(ShopUpgrades().size()));
  GameObject* row = ui::Element(scene, "Shop", bottomPanel, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f},
                                {0, layout::kShopRowY + lift}, {rowWidth, layout::kShopRowHeight});
  parts.row = row;
  auto* shop = row->AddComponent<ShopController>();
  parts.shop = shop;

  // Centre of the first cell: the row's left edge plus half a cell.
  float x = -rowWidth * 0.5f + layout::kShopCellWidth * 0.5f;
  for (const ShopUpgrade& upgrade : ShopUpgrades()) {
    ShopItem* cell = BuildCell(scene, &row->transform, upgrade, x);
    parts.cells.push_back(cell);
    // Appended in the order of the upgrades; skipping or sorting cells here would make a press buy
    // a different upgrade from the one shown.
    shop->shopItems.emplace_back(cell);
    PulseWhenAffordable(cell->gameObject(), cell->priceText.Get(), cell->panelBuy.Get(), shop);
    // After the loop x is the centre of the cell that would come next. Below, half a cell back
    // finds its left edge and half the button forward finds the button's centre. For example, with
    // cells of 100, a gap of 10, a button of 160 and the last cell at 0, x is 110, the edge 60 and
    // the button's centre 140.
    x += layout::kShopCellWidth + layout::kShopGap;
  }

  // Buy a pick: the pick, the pay mark beside it, the price under them.
  const float buyX = x - layout::kShopCellWidth * 0.5f + layout::kBuyPickWidth * 0.5f;
  GameObject* buy = ui::Centered(scene, "Buy Pick", &row->transform, {buyX, 0},
                                 {layout::kBuyPickWidth, layout::kShopRowHeight});
  ui::Panel(buy, "button_green");
  parts.buyPick = buy->AddComponent<platform::Button>();
  GameObject* pick = ui::Centered(scene, "Pick", &buy->transform, {-50, 40}, {120, 120});
  ui::Icon(pick, "pick_0");
  GameObject* plus = ui::Centered(scene, "Plus", &buy->transform, {-98, 86}, {52, 52});
  ui::Icon(plus, "icon_plus");
  // The coin sits in a block of its own, so the controller can hide the coin alone or the whole
  // block. The ticket and ad marks are outside it at the same spot and can take its place.
  GameObject* block = ui::Centered(scene, "Price Block", &buy->transform, {70, 40}, {90, 90});
  GameObject* coin = ui::Centered(scene, "Coin", &block->transform, {0, 0}, {84, 84});
  ui::Icon(coin, "icon_coin");
  GameObject* ticket = PayIcon(scene, &buy->transform, "Ticket", "icon_ticket", {70, 40});
  GameObject* ad = PayIcon(scene, &buy->transform, "Ad", "icon_ad", {70, 40});
  ticket->SetActive(false);
  ad->SetActive(false);
  GameObject* buyLabel =
      ui::Centered(scene, "Price", &buy->transform, {0, -66}, {layout::kBuyPickWidth - 24.f, 76});
  shop->btnBuyItem = parts.buyPick;
  shop->btnBuyItemBlockPrice = block;
  shop->btnBuyItemIconCoin = coin;
  shop->btnBuyItemTicketBlock = ticket;
  shop->btnBuyItemRewardIcon = ad;
  shop->btnBuyItemPrice = ShopLabel(scene, &buyLabel->transform, "");

  // The pick-level upgrade, right of the board.
  GameObject* up = ui::Element(scene, "Upgrade Pick", bottomPanel, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f},
                               {layout::kUpgradePickX, layout::kBoardCenterY + lift},
                               {layout::kUpgradePickWidth, layout::kUpgradePickHeight});
  ui::Panel(up, "button_blue");
  parts.upgradePick = up->AddComponent<platform::Button>();
  GameObject* upTitle =
      ui::Centered(scene, "Title", &up->transform, {0, 92}, {layout::kUpgradePickWidth - 16.f, 52});
  ShopLabel(scene, &upTitle->transform, Message("Pick Level"));
  GameObject* upPick = ui::Centered(scene, "Pick", &up->transform, {-16, 18}, {100, 100});
  ui::Icon(upPick, "pick_1");
  GameObject* arrow = ui::Centered(scene, "Arrow", &up->transform, {54, 34}, {60, 60});
  ui::Icon(arrow, "arrow_up");
  // The one pay mark of this button: a pick level is paid in coins, with no ticket or ad route.
  GameObject* upCoin = PayIcon(scene, &up->transform, "Coin", "icon_coin", {-72, -66});
  // Full width and two lines for "Lvl 10 Required"; a price is short enough to clear the coin.
  GameObject* upPrice =
      ui::Centered(scene, "Price", &up->transform, {6, -66}, {layout::kUpgradePickWidth - 16.f, 100});
  shop->btnUpdateItem = parts.upgradePick;
  shop->btnUpdateItemIconCoin = upCoin;
  shop->priceUpdateItemText = ShopLabel(scene, &upPrice->transform, "");
  shop->priceUpdateItemText->wrap = true;

  // Added after the labels and coins exist, because the pulse keeps the objects it is given at
  // this moment.
  PulseWhenAffordable(buy, shop->btnBuyItemPrice.Get(), coin, shop);
  PulseWhenAffordable(up, shop->priceUpdateItemText.Get(), upCoin, shop);

  for (SpawnerController* s : spawners) shop->listSpawnerController.emplace_back(s);

  platform::Ref<ShopController> ref(shop);
  // The false says that nothing has been paid yet, so the controller itself charges coins or looks
  // for another way to pay.
  parts.buyPick->onClick.Add([ref] {
    if (ShopController* s = ref.Get()) s->BuyPickItem(false);
  });
  parts.upgradePick->onClick.Add([ref] {
    if (ShopController* s = ref.Get()) s->BuyUpdateItem(false);
  });
  return parts;
}

}  // namespace game
