#pragma once
// The mine's scene data beside the shared layout: map files, the shaft around the mine, drawing
// order and the storage-full text. Tile kinds and healths live in assets/maps/mine.tsj.
//
// Tile healths and ore by depth (mine.tsj, world1.tmj, world2.tmj). Each zone level opens one
// more row. The top rows (soft stone and coal with a few iron tiles, open from the start) are dug
// in seconds for the first levels. The first zone levels open rows of tough iron (4000) with a
// little coal and stone: picks pay per hit and a broken tile pays a handful more, so these rows
// keep paying while the player saves for the next zone. The row a zone level leaves at the bottom
// holds few soft tiles, so the picks land on paying iron rather than falling through to locked
// rows that yield only dirt. A player saves for the zone once about two rows of open tiles are
// left. Deeper the first world steps up slowly (iron with gold, gold with iron, then diamond with
// a little red stone), so the first world takes about an hour; each band of five rows is tougher
// than the one above. The second world's rows climb the same way over its ores, its blue and
// orange stone tough enough (1200, 2600) to keep paying while the player saves for its dearer zones.
// `orefall --report DIR` shows what these numbers make of a player's first hours.

#include <string_view>

#include "base/WorldLayout.h"
#include "platform/i18n/Tr.h"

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
inline constexpr const char* kWarningFullText = platform::TrNoop("Storage full!");
inline constexpr float kWarningTextSize = 0.55f;

}  // namespace game::mine_layout
