#pragma once
// The economy in numbers: prices, level targets and prizes, and what each upgrade level is worth.

#include <array>
#include <span>

namespace game {

/// Constant lists and their lookups. Money is in hundredths. Lists ending in World2 serve every
/// world after the first. A lookup by level clamps to the first and last entry, so the last entry
/// holds for every level beyond it.
class ShopPrice {
 public:
  ShopPrice() = delete;

  // Shop upgrade categories of GetShopPrice.
  static constexpr int CategoryCapacity = 0;
  static constexpr int CategorySpeed = 1;
  static constexpr int CategoryExpandZone = 2;

  // Ten entries a line, so a line starts at index 0, 10, 20, ...
  // clang-format off

  // Shop upgrade prices by the upgrade's current level. The shop stops at level 20; the later
  // entries (the drop at index 24 of expandZonePrice among them) are never charged.
  static constexpr std::array<int, 32> capacityPrice = {
      75, 100, 125, 150, 200, 250, 300, 350, 400, 460,
      525, 600, 700, 800, 925, 1025, 1225, 1500, 1750, 2000,
      2250, 2500, 2750, 3000, 3500, 4000, 4500, 5000, 5500, 5700,
      5900, 6200,
  };
  static constexpr std::array<int, 32> capacityPriceWorld2 = {
      225, 300, 375, 450, 600, 750, 900, 1050, 1200, 1380,
      1575, 1800, 2100, 2400, 2775, 3075, 3675, 4500, 5250, 6000,
      6750, 7500, 8250, 9000, 10500, 12000, 13500, 15000, 16500, 17100,
      17700, 18600,
  };
  static constexpr std::array<int, 28> speedPrice = {
      100, 150, 200, 250, 300, 400, 500, 625, 700, 825,
      935, 1050, 1250, 1500, 1650, 1880, 2150, 2500, 2800, 3200,
      3700, 4250, 5000, 5700, 6600, 6800, 7000, 7200,
  };
  static constexpr std::array<int, 28> speedPriceWorld2 = {
      300, 450, 600, 750, 900, 1200, 1500, 1875, 2100, 2475,
      2805, 3150, 3750, 4500, 4950, 5640, 6450, 7500, 8400, 9600,
      11100, 12750, 15000, 17100, 19800, 20400, 21000, 21600,
  };
  static constexpr std::array<int, 31> expandZonePrice = {
      500, 750, 1000, 1250, 1500, 2000, 2500, 3500, 4500, 5500,
      6000, 7000, 8000, 9000, 10000, 11000, 12000, 13000, 14000, 15000,
      17500, 20000, 22500, 25000, 7000, 7500, 12900, 14800, 17000, 19600,
      20000,
  };
  static constexpr std::array<int, 31> expandZonePriceWorld2 = {
      1500, 2250, 3000, 3750, 4500, 6000, 7500, 10500, 13500, 16500,
      18000, 21000, 24000, 27000, 30000, 33000, 36000, 39000, 42000, 45000,
      52500, 60000, 67500, 75000, 21000, 22500, 38700, 44400, 51000, 58800,
      60000,
  };

  /// The price lists of each upgrade category (a new category is one row): the first world's and
  /// the later worlds'.
  struct UpgradePrices {
    std::span<const int> first;
    std::span<const int> later;
  };
  static constexpr std::array<UpgradePrices, 3> upgradePrices = {{
      {capacityPrice, capacityPriceWorld2},       // CategoryCapacity
      {speedPrice, speedPriceWorld2},             // CategorySpeed
      {expandZonePrice, expandZonePriceWorld2},   // CategoryExpandZone
  }};

  // Pick prices by the number of picks bought so far in this world.
  static constexpr std::array<int, 66> itemsPrice = {
      25, 30, 35, 40, 50, 60, 75, 90, 100, 110,
      125, 135, 150, 165, 175, 190, 200, 220, 235, 250,
      265, 285, 305, 325, 350, 375, 400, 425, 460, 490,
      525, 560, 600, 640, 680, 725, 790, 850, 900, 960,
      1025, 1100, 1175, 1250, 1350, 1450, 1550, 1650, 1775, 1900,
      2025, 2175, 2325, 2500, 2650, 2850, 3050, 3260, 3500, 3750,
      4000, 4275, 4575, 4900, 5250, 5600,
  };
  static constexpr std::array<int, 66> itemsPriceWorld2 = {
      75, 90, 105, 120, 150, 180, 225, 270, 300, 330,
      375, 405, 450, 495, 525, 570, 600, 660, 705, 750,
      795, 855, 915, 975, 1050, 1125, 1200, 1275, 1380, 1470,
      1575, 1680, 1800, 1920, 2040, 2175, 2370, 2550, 2700, 2880,
      3075, 3300, 3525, 3750, 4050, 4350, 4650, 4950, 5325, 5700,
      6075, 6525, 6975, 7500, 7950, 8550, 9150, 9780, 10500, 11250,
      12000, 12825, 13725, 14700, 15750, 16800,
  };

  // What a level pays, and the money that completes it, by level number.
  static constexpr std::array<int, 38> levelPrizePrice = {
      100, 100, 150, 200, 250, 500, 750, 800, 1000, 1250,
      1500, 1750, 2000, 2250, 2500, 2750, 3000, 3250, 3600, 4000,
      4200, 4500, 5000, 5500, 6000, 6500, 7000, 7500, 8000, 8500,
      9000, 9500, 10000, 12500, 14800, 17000, 19600, 20000,
  };
  static constexpr std::array<int, 38> levelPrizePriceWorld2 = {
      300, 300, 450, 600, 750, 1500, 2250, 2400, 3000, 3750,
      4500, 5250, 6000, 6750, 7500, 8250, 9000, 9750, 10800, 12000,
      12600, 13500, 15000, 16500, 18000, 19500, 21000, 22500, 24000, 25500,
      27000, 28500, 30000, 37500, 44400, 51000, 58800, 60000,
  };
  static constexpr std::array<int, 33> levelProgressTargetMoney = {
      250, 250, 500, 750, 1000, 1500, 2000, 3000, 3500, 4000,
      5000, 6000, 7000, 8000, 9000, 10000, 10500, 11500, 12500, 14000,
      15000, 16500, 17500, 18500, 20000, 21000, 22000, 23000, 24000, 25000,
      27000, 29000, 30000,
  };
  static constexpr std::array<int, 33> levelProgressTargetMoneyWorld2 = {
      1000, 1000, 1750, 2500, 3000, 4500, 6000, 9000, 10500, 12000,
      15000, 18000, 21000, 24000, 27000, 30000, 31500, 34500, 37500, 42000,
      45000, 49500, 52500, 55500, 60000, 63000, 66000, 69000, 72000, 75000,
      81000, 87000, 90000,
  };

  // Money to collect in a world, by world index (only 0 and 1 are played).
  static constexpr std::array<int, 3> listProgressWorldValue = {100000, 300000, 350000};
  static constexpr int kMaxWorldProgress = 350000;
  static_assert(kMaxWorldProgress == listProgressWorldValue.back());

  // Pick-level upgrade by its counter, for all worlds: the first world uses 0..4, later worlds
  // start the counter at 5. The required value is a player level.
  static constexpr std::array<int, 15> updateItemPrice = {
      500, 750, 1500, 2500, 5000, 1500, 2250, 4500, 7500, 15000,
      7500, 15000, 22500, 30000, 45000,
  };
  static constexpr std::array<int, 15> requiredLvlUpdateItem = {
      5, 10, 12, 15, 17, 5, 10, 12, 15, 17,
      20, 25, 30, 32, 35,
  };

  // Worth of each upgrade level: ore bodies in the storage; spawn timer rate factor; spawn time
  // one tap takes off (the jump after index 15 is intended); pick bounce factor; open zone size
  // in tile cells.
  static constexpr std::array<int, 36> listCapacityValue = {
      30, 35, 40, 45, 50, 55, 60, 65, 70, 75,
      80, 85, 90, 95, 100, 105, 110, 120, 130, 140,
      150, 160, 170, 175, 180, 190, 200, 200, 180, 190,
      200, 210, 220, 230, 240, 250,
  };
  static constexpr std::array<float, 26> listSpeedSpawnValue = {
      1.0f, 1.05f, 1.1f, 1.15f, 1.2f, 1.25f, 1.25f, 1.25f, 1.25f, 1.25f,
      1.3f, 1.3f, 1.3f, 1.3f, 1.3f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f,
      1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f,
  };
  static constexpr std::array<float, 26> listClickSpeedValue = {
      0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f, 0.55f, 0.6f, 0.65f, 0.7f,
      0.75f, 0.8f, 0.85f, 0.9f, 0.95f, 1.0f, 2.1f, 2.2f, 2.3f, 2.4f,
      2.5f, 2.6f, 2.7f, 2.8f, 2.9f, 3.0f,
  };
  static constexpr std::array<float, 28> listSpeedPickValue = {
      1.5f, 2.0f, 3.0f, 4.0f, 4.5f, 5.0f, 5.5f, 6.0f, 6.5f, 7.0f,
      7.5f, 8.0f, 8.5f, 9.0f, 9.5f, 10.0f, 10.5f, 11.0f, 11.25f, 11.5f,
      12.0f, 12.0f, 12.0f, 12.0f, 12.0f, 12.0f, 12.0f, 12.0f,
  };
  static constexpr std::array<int, 28> listRadiusExpandZoneValue = {
      4, 4, 5, 6, 7, 8, 9, 10, 11, 12,
      13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
      23, 24, 25, 26, 27, 28, 29, 30,
  };
  // clang-format on

  /// Price of raising `categoryId` (Category*) from `lvl` to `lvl` + 1. A negative world counts as
  /// the first; an unknown category costs 0, with a warning.
  static int GetShopPrice(int categoryId, int lvl, int worldId);
  /// Price of the next pick after `lvl` bought. This and the next two lookups give the first
  /// entry of the first-world list for a negative world, whatever the index.
  static int GetPriceItems(int lvl, int worldId);
  /// Prize of completing level `lvl`.
  static int GetLvlPrize(int lvl, int worldId);
  /// Money that must reach the collector to complete level `lvl`.
  static int GetLvlProgress(int lvl, int worldId);
  /// Price of the pick-level upgrade at counter `lvl`; the same in every world.
  static int GetPriceUpdateItem(int lvl, int worldId);
  /// Player level needed before the pick-level upgrade at counter `lvl` can be bought.
  static int GetRequiredLvlUpdateItem(int lvl);
  static int GetCapacityByLevel(int lvl);
  static float GetSpeedSpawnByLevel(int lvl);
  static float GetClickSpeedByLevel(int lvl);
  static float GetSpeedPickByLevel(int lvl);
  static int GetRadiusExpandZone(int lvl);
};

}  // namespace game
