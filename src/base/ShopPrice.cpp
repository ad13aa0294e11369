/*
 * Looks up prices, targets and upgrade values in the constant lists of ShopPrice. World-dependent
 * lookups choose a list first, through ByWorld or the category table, and the level then goes
 * through Clamped, so a level out of range still gives a real entry.
 */
#include "base/ShopPrice.h"

#include <cstddef>

#include "platform/core/Log.h"

namespace game {

namespace {

// Takes arrays and spans alike and returns a copy of the entry. The list must not be empty, as
// front() and back() need an element.
template <class List>
auto Clamped(const List& list, int index) {
  // Tested before the cast: -1 as size_t is huge and would give the last entry instead of the
  // first.
  if (index < 0) return list.front();
  if (static_cast<std::size_t>(index) >= list.size()) return list.back();
  return list[static_cast<std::size_t>(index)];
}

/// The first-world list for world 0, the later-world one for any world above; a negative world
/// gives the first entry of the first-world list.
template <std::size_t N>
int ByWorld(const std::array<int, N>& first, const std::array<int, N>& later, int lvl, int worldId) {
  if (worldId < 0) return first.front();
  return Clamped(worldId == 0 ? first : later, lvl);
}

}  // namespace

int ShopPrice::GetShopPrice(int categoryId, int lvl, int worldId) {
  if (categoryId < 0 || static_cast<std::size_t>(categoryId) >= upgradePrices.size()) {
    platform::LogWarning("ShopPrice: no shop category {}", categoryId);
    return 0;
  }
  const UpgradePrices& prices = upgradePrices[static_cast<std::size_t>(categoryId)];
  // Unlike ByWorld, a negative world still uses the level here: capacity at level 3 in world -1
  // costs 150, while GetPriceItems(3, -1) gives 25.
  return Clamped(worldId > 0 ? prices.later : prices.first, lvl);
}

int ShopPrice::GetPriceItems(int lvl, int worldId) {
  return ByWorld(itemsPrice, itemsPriceWorld2, lvl, worldId);
}

int ShopPrice::GetLvlPrize(int lvl, int worldId) {
  return ByWorld(levelPrizePrice, levelPrizePriceWorld2, lvl, worldId);
}

int ShopPrice::GetLvlProgress(int lvl, int worldId) {
  return ByWorld(levelProgressTargetMoney, levelProgressTargetMoneyWorld2, lvl, worldId);
}

int ShopPrice::GetPriceUpdateItem(int lvl, int /*worldId*/) {
  return Clamped(updateItemPrice, lvl);
}

int ShopPrice::GetRequiredLvlUpdateItem(int lvl) {
  return Clamped(requiredLvlUpdateItem, lvl);
}

int ShopPrice::GetCapacityByLevel(int lvl) {
  return Clamped(listCapacityValue, lvl);
}

float ShopPrice::GetSpeedSpawnByLevel(int lvl) {
  return Clamped(listSpeedSpawnValue, lvl);
}

float ShopPrice::GetClickSpeedByLevel(int lvl) {
  return Clamped(listClickSpeedValue, lvl);
}

float ShopPrice::GetSpeedPickByLevel(int lvl) {
  return Clamped(listSpeedPickValue, lvl);
}

int ShopPrice::GetRadiusExpandZone(int lvl) {
  return Clamped(listRadiusExpandZoneValue, lvl);
}

}  // namespace game
