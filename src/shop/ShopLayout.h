#pragma once
// Where the shop stands on the bottom panel. Reference pixels of the 1080 x 1920 canvas: x from
// the canvas' middle, y from its bottom edge (as WorldLayout.h gives the board).

namespace game::layout {

/// The shop row under the board: the upgrade cells, then the buy-pick button.
inline constexpr float kShopRowY = 150.f;
inline constexpr float kShopRowHeight = 240.f;
inline constexpr float kShopCellWidth = 190.f;
inline constexpr float kShopGap = 14.f;
inline constexpr float kBuyPickWidth = 390.f;
/// The row's width, centred: the cells, the button and the gaps between them.
constexpr float ShopRowWidth(int cells) {
  return static_cast<float>(cells) * (kShopCellWidth + kShopGap) + kBuyPickWidth;
}

/// The pick-level upgrade right of the board, level with the storage plate on its left.
inline constexpr float kUpgradePickX = 390.f;
inline constexpr float kUpgradePickWidth = 220.f;
inline constexpr float kUpgradePickHeight = 250.f;

// Inside a cell (from its centre).
inline constexpr float kShopCellTitleY = 88.f;
inline constexpr float kShopCellIconY = 22.f;
inline constexpr float kShopCellIconSize = 84.f;
inline constexpr float kShopCellPriceY = -72.f;
inline constexpr float kShopPayIconSize = 56.f;
inline constexpr float kShopTextSize = 44.f;
/// Nothing a player must read is drawn smaller.
inline constexpr float kShopMinTextSize = 36.f;

}  // namespace game::layout
