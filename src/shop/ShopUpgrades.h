#pragma once
// The shop's upgrade cells, one row each: the stored level and the price lists it climbs, the
// analytics counter of a purchase an advertisement paid for, when a level the balance cannot pay
// is offered for a ticket or an advertisement, the cell's look, its name in the balance report's
// timeline, and what a new level changes.

#include <span>

namespace game {

class ShopController;
struct IntKey;

/// When an upgrade the balance cannot pay is offered for a ticket or an advertisement.
enum class ShopOffer {
  /// From its second level on.
  FromSecondLevel,
  /// While the balance holds at least 70 % of the price.
  NearlyAffordable,
};

struct ShopUpgrade {
  /// Its price lists (ShopPrice::upgradePrices).
  int category;
  const IntKey* level;
  int analyticsByAd;
  ShopOffer offer;
  /// The cell: object name, title and icon sprite.
  const char* name;
  const char* title;
  const char* icon;
  /// Its rows in the balance report's timeline (kind "upgrade").
  const char* event;
  /// Puts a new level to work (the shop holds the pipes' spawners).
  void (*apply)(ShopController& shop, int level);
};

/// The upgrades, in the order of their cells.
std::span<const ShopUpgrade> ShopUpgrades();

}  // namespace game
