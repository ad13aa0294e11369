#pragma once
// The mine's scene data beside the shared layout: map files, the shaft around the mine, drawing
// order and the storage-full text. Tile kinds and healths live in assets/maps/mine.tsj.
//
// Tile healths (mine.tsj). The first world ends at 1000 coins collected, which the ore of the
// rows down to about y = -20 pays (iron and gold, with the gates' help); the shop's twenty zone
// levels open rows down to y = -21. Those 25 rows hold about 20 000 health (dirt 20-30, stone 50,
// coal 90, iron 160, gold 260, diamond 380), the locked rows below another 30 000 (red and green
// stone 480-560). Picks deal 5 (Shovel_1) to about 40 (Shovel_10) while the world lasts; with one
// to four pipes firing every 10-20 s and some ten tile hits per pick, many of them on locked
// cells, the open cells lose 5-20 health a second: 20-70 minutes of digging, and the waits for
// the zone prices between them put the first world at one to three hours. A new row costs about
// what the picks of its zone level clear in two to five minutes, so no row stalls or melts.
// The second world is about half as tough again (its prices are three times the first's, and
// the board keeps its merged picks).

#include <string_view>

#include "scenes/Layout.h"

namespace game::mine_layout {

/// Map files by world index, under the assets folder.
inline constexpr std::string_view kMapFiles[] = {"maps/world1.tmj", "maps/world2.tmj"};
/// Tiled layers of a mine map.
inline constexpr std::string_view kOreLayer = "Ore";
inline constexpr std::string_view kLockLayer = "LockZone";
/// Tile names in mine.tsj.
inline constexpr std::string_view kCrackTiles[] = {"Crack1", "Crack2", "Crack3"};
inline constexpr std::string_view kBedrockTile = "Bedrock";

/// Sprites of the shaft (assets/sprites/mine.sprites).
inline constexpr std::string_view kWallLeftSprite = "shaft_wall_left";
inline constexpr std::string_view kWallRightSprite = "shaft_wall_right";

/// The shaft walls: one column each side of the mine, from under the bedrock to above the
/// ceiling, so that the view never shows their ends.
inline constexpr int kWallLeftColumn = layout::kMineMinX - 1;
inline constexpr int kWallRightColumn = layout::kMineMaxX + 1;
inline constexpr int kWallTopRow = 12;
inline constexpr int kWallBottomRow = layout::kMineBottomY - 3;
/// The bedrock floor: a slab under the bedrock row, across the mine and the walls.
inline constexpr int kFloorRow = layout::kMineBottomY - 2;

// Drawing order inside the world (higher on top).
inline constexpr int kOrderWalls = -5;
inline constexpr int kOrderOre = 0;
inline constexpr int kOrderCracks = 1;
inline constexpr int kOrderLock = 2;
inline constexpr int kOrderWarning = 50;

/// The floating storage-full text (world units).
inline constexpr std::string_view kWarningFullText = "Storage full!";
inline constexpr float kWarningTextSize = 0.55f;

}  // namespace game::mine_layout
