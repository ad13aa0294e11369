/*
 * Builds the bar from the outside in, each panel before the icon and label parented to it, and
 * collects the pieces other code needs in the returned TopBarParts. The balance component comes
 * last because it is handed the two labels made earlier. The scene objects are only pointed to by
 * the result.
 */
#include "balance/TopBarBuilder.h"

#include "balance/BalanceController.h"
#include "balance/BalanceCountUp.h"
#include "base/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

using namespace platform;

TopBarParts BuildTopBar(Scene& scene, Transform* canvas) {
  TopBarParts bar;
  // Anchored to both top corners, so the width is relative: 32 less than the canvas, 16 on each
  // side.
  GameObject* top = ui::Element(scene, "Top Bar", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-32, 170});
  ui::Panel(top, "panel");
  bar.root = top;
  GameObject* coins =
      ui::Element(scene, "Coins", &top->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {24, 0}, {470, 122});
  ui::Panel(coins, "panel_dark");
  GameObject* coinIcon =
      ui::Element(scene, "Coin Icon", &coins->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, {96, 96});
  ui::Icon(coinIcon, "icon_coin");
  bar.coinIcon = coinIcon;
  bar.coins = coins;
  // Stretched over the coin panel: the -132 leaves 120 for the icon on the left and 12 on the
  // right, so 338 of 470 for the number.
  GameObject* coinText =
      ui::Element(scene, "Balance", &coins->transform, {0, 0}, {1, 1}, {0, 0.5f}, {120, 0}, {-132, 0});
  bar.balanceText = ui::Label(scene, &coinText->transform, "0.5", 64, TextAnchor::MiddleLeft, 0);

  // The coin panel ends at 24 + 470 = 494, so starting at 516 leaves a gap of 22.
  GameObject* tickets =
      ui::Element(scene, "Tickets", &top->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {516, 0}, {300, 122});
  ui::Panel(tickets, "panel_dark");
  GameObject* ticketIcon = ui::Element(scene, "Ticket Icon", &tickets->transform, {0, 0.5f}, {0, 0.5f},
                                       {0, 0.5f}, {12, 0}, {96, 96});
  ui::Icon(ticketIcon, "icon_ticket");
  GameObject* ticketText =
      ui::Element(scene, "Ticket Count", &tickets->transform, {0, 0}, {1, 1}, {0, 0.5f}, {120, 0}, {-132, 0});
  bar.ticketsText = ui::Label(scene, &ticketText->transform, "0", 64, TextAnchor::MiddleLeft, 0);

  GameObject* gear = ui::Element(scene, "Settings", &top->transform, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-16, 0},
                                 {144, 144});
  ui::Panel(gear, "button_blue");
  GameObject* gearIcon = ui::Centered(scene, "Gear", &gear->transform, {0, 4}, {88, 88});
  ui::Icon(gearIcon, "icon_gear");
  // No click handler is attached here; the caller gets the button through the result.
  bar.settings = gear->AddComponent<Button>();

  bar.balance = scene.CreateGameObject("Balance")->AddComponent<BalanceController>();
  bar.balance->balanceText = bar.balanceText;
  // Must sit on the label's own object, since BalanceCountUp finds its Text with GetComponent.
  bar.balanceText->gameObject()->AddComponent<BalanceCountUp>();
  bar.balance->balanceTicketsText = bar.ticketsText;
  return bar;
}

}  // namespace game
