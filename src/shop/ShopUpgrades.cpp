/*
 * Ties each upgrade of the shop to the effect a new level has. A row's apply pointer leads to one
 * of the small functions above the table, which hand the change on to the storage, the pipes or
 * the mine. They store no level and take no payment, and a target that is not there is skipped.
 * The table is constant data with static lifetime, so the returned span stays valid for the whole
 * run.
 */
#include "shop/ShopUpgrades.h"

#include "base/AnalyticsEvents.h"
#include "base/ShopPrice.h"
#include "base/StoredKeys.h"
#include "economy/ResourceStorage.h"
#include "mine/TileController.h"
#include "picks/SpawnerController.h"
#include "platform/i18n/Tr.h"
#include "rewards/CasesManager.h"
#include "shop/ShopController.h"

namespace game {

namespace {

void MoreCapacity(ShopController&, int level) {
  if (ResourceStorage::Instance) ResourceStorage::Instance->SetMaxCapacity(level);
}

void FasterPipes(ShopController& shop, int level) {
  for (const auto& s : shop.listSpawnerController)
    if (SpawnerController* spawner = s.Get()) spawner->UpdateSetting(level);
}

// The level is not passed on: ExpandZone takes no argument. The case check comes second so that it
// runs on the zone already expanded.
void WiderZone(ShopController&, int) {
  if (TileController::Instance) TileController::Instance->ExpandZone();
  if (CasesManager::Instance) CasesManager::Instance->CheckNewOpenCase();
}

// clang-format off
constexpr ShopUpgrade kUpgrades[] = {
    {ShopPrice::CategoryCapacity,   &keys::Capacity,   analytics::kCapacityByAd, ShopOffer::FromSecondLevel,
     "Capacity", platform::TrNoop("Capacity"), "icon_cart",      "capacity", MoreCapacity},
    {ShopPrice::CategorySpeed,      &keys::Speed,      analytics::kSpeedByAd,    ShopOffer::FromSecondLevel,
     "Speed",    platform::TrNoop("Speed"),    "icon_lightning", "speed",    FasterPipes},
    {ShopPrice::CategoryExpandZone, &keys::ExpandZone, analytics::kZoneByAd,     ShopOffer::NearlyAffordable,
     "Zone",     platform::TrNoop("Zone"),     "arrow_down",     "zone",     WiderZone},
};
// clang-format on

}  // namespace

std::span<const ShopUpgrade> ShopUpgrades() { return kUpgrades; }

}  // namespace game
