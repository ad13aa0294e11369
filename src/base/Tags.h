#pragma once
// Every object tag and layer name of the game, so that no other code spells one out.

#include <array>
#include <string_view>

namespace game {

/// Each constant's name is its text, except the layer names. Texts are compared exactly.
class Tags {
 public:
  Tags() = delete;

  // The stored keys are the rows of base/StoredKeys.h.

  /// The merge cells, the board's and the pipes' (the prefix of their stored keys too).
  static constexpr std::string_view Slot = "Slot";

  // Ore tags, in the order of the ore types.
  static constexpr std::string_view Dirt = "Dirt";
  static constexpr std::string_view Stone = "Stone";
  static constexpr std::string_view Coal = "Coal";
  static constexpr std::string_view Iron = "Iron";
  static constexpr std::string_view Gold = "Gold";
  static constexpr std::string_view Diamond = "Diamond";
  static constexpr std::string_view RedStone = "RedStone";
  static constexpr std::string_view GreenStone = "GreenStone";
  static constexpr std::string_view PinkDiamond = "PinkDiamond";
  static constexpr std::string_view BlueDiamond = "BlueDiamond";
  static constexpr std::string_view GreenDiamond = "GreenDiamond";
  static constexpr std::string_view PurpleDiamond = "PurpleDiamond";
  static constexpr std::string_view BlueStone = "BlueStone";
  static constexpr std::string_view OrangeStone = "OrangeStone";
  static constexpr std::array<std::string_view, 14> OreTags = {
      Dirt,       Stone,       Coal,        Iron,         Gold,          Diamond,   RedStone,
      GreenStone, PinkDiamond, BlueDiamond, GreenDiamond, PurpleDiamond, BlueStone, OrangeStone,
  };

  // Pick tags: the pick of item id n carries Shovels[n], "Shovel_" n + 1.
  static constexpr std::array<std::string_view, 19> Shovels = {
      "Shovel_1",  "Shovel_2",  "Shovel_3",  "Shovel_4",  "Shovel_5",  "Shovel_6",  "Shovel_7",
      "Shovel_8",  "Shovel_9",  "Shovel_10", "Shovel_11", "Shovel_12", "Shovel_13", "Shovel_14",
      "Shovel_15", "Shovel_16", "Shovel_17", "Shovel_18", "Shovel_19",
  };

  // Money tags: the number is the body's value in hundredths.
  static constexpr std::string_view Money1 = "Money1";
  static constexpr std::string_view Money2 = "Money2";
  static constexpr std::string_view Money5 = "Money5";
  static constexpr std::string_view Money10 = "Money10";
  static constexpr std::string_view Money20 = "Money20";
  static constexpr std::string_view Money25 = "Money25";
  static constexpr std::string_view Money50 = "Money50";
  static constexpr std::string_view Money75 = "Money75";
  static constexpr std::string_view Money100 = "Money100";
  static constexpr std::string_view Money125 = "Money125";
  static constexpr std::string_view Money150 = "Money150";
  static constexpr std::string_view Money200 = "Money200";
  static constexpr std::array<std::string_view, 12> MoneyTags = {
      Money1,  Money2,  Money5,   Money10,  Money20,  Money25,
      Money50, Money75, Money100, Money125, Money150, Money200,
  };

  /// The mine's tile map and the walls picks bounce off.
  static constexpr std::string_view Wall = "Wall";
  /// What an object without one of the tags above carries; trigger areas ignore it.
  static constexpr std::string_view Untagged = "Untagged";

  // Layer names.
  static constexpr std::string_view OreLayer = "Ore";
  static constexpr std::string_view OrePhysicsLayer = "OrePhysics";
  static constexpr std::string_view MoneyLayer = "Money";

  /// The pick tag of item id 0..18; Untagged (with a warning) for any other id.
  static std::string_view ShovelForItem(int itemId);
  /// The item id whose pick carries `tag`; -1 for a tag that is no pick's.
  static int ShovelIndex(std::string_view tag);
  /// The tag of ore type `idOre`; Dirt for any other number.
  static std::string_view OreTag(int idOre);
};

}  // namespace game
