#pragma once
// Where things stand in the mini-game scene, and how its picks feel. The scene is laid out around
// x = -50, far from the main scene's objects, which keep running beside it. World units as in
// WorldLayout.h (one tile is one unit).

#include <array>
#include <string_view>

#include "platform/core/Rect.h"

namespace game::minigame_layout {

inline constexpr std::string_view kBrickMapFile = "maps/minigame.tmj";
inline constexpr std::string_view kBrickLayer = "Bricks";

// The field: bricks in columns x = -54..-47 (world [-54, -46)), walls one unit wide outside.
inline constexpr float kFieldCenterX = -50.f;
inline constexpr float kWallLeftX = -54.5f;
inline constexpr float kWallRightX = -45.5f;
inline constexpr float kCeilingY = 5.5f;
inline constexpr float kWallBottomY = -10.f;
/// Where the mini game's money bodies may be: the field, with room above its ceiling for the
/// picks' money to fall from.
inline constexpr platform::Rect kMoneyPlayArea =
    platform::Rect::MinMax(kWallLeftX - 1.f, kWallBottomY - 2.f, kWallRightX + 1.f, kCeilingY + 4.f);
/// The field's middle and a radius that covers it (money lying there goes back to the pool).
inline constexpr float kFieldMiddleY = -2.f;
inline constexpr float kFieldRadius = 10.f;

// Camera: shows the walls edge to edge on a portrait screen.
inline constexpr float kCameraY = -1.5f;
inline constexpr float kCameraSize = 9.f;

// The pillar (the paddle) and the catch zone under it. Tuned for a player new to the game: a
// hand that goes after the lowest falling pick half a second late, at 8 units a second, plays
// out most of a level-0 round (median 37 of 45 s from Start over 24 seeds; none ended under 20
// s), where a 2-unit pillar one unit higher lost all three picks in 15-25 s. A pillar that is
// never moved still loses them (median 19 s), and an attentive hand (0.3 s, 12 units a second)
// plays 23 rounds of 24 to the end. Low in the field, a pick's way down from the bricks is longer.
// The pillar's x stays in [-53, -47], so a 3-unit pillar overhangs the walls at either end.
inline constexpr float kPillarY = -7.5f;
inline constexpr float kPillarWidth = 3.f;
inline constexpr float kPillarHeight = 0.5f;
inline constexpr float kCatchZoneY = -9.f;
inline constexpr float kCatchZoneHeight = 1.f;
/// Money that arrives after the end lies here until the scene goes.
inline constexpr float kFloorY = -9.5f;

// Picks: a perfect bounce without friction keeps the game lively.
inline constexpr float kPickFriction = 0.f;
inline constexpr float kPickBounciness = 1.f;
inline constexpr float kPickAngularDrag = 0.5f;
/// The pick's collider: a shovel's outline (blade down-left, handle up-right), half a unit wide.
inline constexpr float kPickHalf = 0.3f;

// A round's game time by mini-game level (past the end the last): 40 s, 50 s, then 60 s at every
// later level. The rounds grew by 10 s a level up to 220 s, and the main game stands still while
// one runs: in the second world a round of two to three minutes sat inside a wait for the next
// upgrade and made it pass five minutes (5.1-6.4 min in the six-hour balance reports). A minute
// still lets a player who has learnt the game fill a level's purse; the purse's target grows.
inline constexpr std::array<int, 3> kGameSeconds = {40, 50, 60};

// Sorting orders.
inline constexpr int kOrderBackdrop = -100;
inline constexpr int kOrderWalls = 0;
inline constexpr int kOrderBricks = 5;
inline constexpr int kOrderPillar = 10;
inline constexpr int kOrderPicks = 20;

// Interface (reference pixels of the 1080 x 1920 canvas).
inline constexpr float kTopBarHeight = 250.f;
inline constexpr float kCountdownSize = 260.f;

// The mini-game button in the main view: under the top bar on the left.
inline constexpr float kButtonX = 20.f;
inline constexpr float kButtonY = -200.f;
inline constexpr float kButtonSize = 150.f;

}  // namespace game::minigame_layout
