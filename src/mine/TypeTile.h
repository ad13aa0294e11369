#pragma once
// The kinds of ore a mine tile holds; the ore tag of each is Tags::OreTags at the same index.

namespace game {

/// Values are stored in map data (the tile property typeOre), so they never change.
enum class TypeTile : int {
  Dirt = 0,
  Stone = 1,
  Coal = 2,
  Iron = 3,
  Gold = 4,
  Diamond = 5,
  RedStone = 6,
  GreenStone = 7,
  PinkDiamond = 8,
  BlueDiamond = 9,
  GreenDiamond = 10,
  PurpleDiamond = 11,
  BlueStone = 12,
  OrangeStone = 13,
  /// Never damaged: boulders and bedrock.
  None = 14,
};

}  // namespace game
