#pragma once
// The money denominations and which money each ore yields in the first and in later worlds.

#include <array>
#include <string_view>

#include "base/Tags.h"

namespace game {

/// Value in hundredths of each money tag, in rank order (the order of Tags::MoneyTags).
inline constexpr std::array<int, 12> kMoneyValues = {1, 2, 5, 10, 20, 25, 50, 75, 100, 125, 150, 200};

struct OreMoney {
  std::string_view ore;
  std::string_view firstWorld;
  std::string_view laterWorlds;
};

/// The first world pays Money1 for its last four ores; later worlds price every ore.
inline constexpr std::array<OreMoney, 14> kOreMoney = {{
    {Tags::Dirt, Tags::Money1, Tags::Money5},
    {Tags::Stone, Tags::Money2, Tags::Money10},
    {Tags::Coal, Tags::Money5, Tags::Money20},
    {Tags::Iron, Tags::Money10, Tags::Money25},
    {Tags::Gold, Tags::Money20, Tags::Money50},
    {Tags::Diamond, Tags::Money25, Tags::Money75},
    {Tags::RedStone, Tags::Money50, Tags::Money100},
    {Tags::GreenStone, Tags::Money50, Tags::Money100},
    {Tags::PinkDiamond, Tags::Money75, Tags::Money125},
    {Tags::BlueDiamond, Tags::Money100, Tags::Money150},
    {Tags::GreenDiamond, Tags::Money1, Tags::Money150},
    {Tags::PurpleDiamond, Tags::Money1, Tags::Money200},
    {Tags::BlueStone, Tags::Money1, Tags::Money20},
    {Tags::OrangeStone, Tags::Money1, Tags::Money50},
}};

}  // namespace game
