#pragma once
// Where the economy's objects stand in the main scene and how they look. World units as in
// WorldLayout.h (one tile is one unit).

#include "base/PhysicsLayers.h"
#include "base/WorldLayout.h"

namespace game::layout {

// --- Ore and money bodies -----------------------------------------------------------------------
/// Collider radius in the body's own units: 0.2 at the mine's ore size 0.2, 0.5 in the sell area.
inline constexpr float kOreColliderRadius = 1.f;
/// Picture scale relative to the body. An 8-pixel ore sprite then spans the collider at any
/// size; a 16-pixel money sprite spans it at half that scale.
inline constexpr float kOreVisualScale = 4.f;
inline constexpr float kMoneyVisualScale = 2.f;
inline constexpr float kOreFriction = 0.5f;
inline constexpr float kOreBounciness = 0.15f;
inline constexpr float kOreAngularDrag = 0.5f;
/// Drawn over the tiles and the pipes.
inline constexpr int kOreSortingOrder = 20;
inline constexpr int kDirtEffectSortingOrder = 30;

/// Active ore and money bodies stay in here: the shaft and the sell area below it with a margin
/// (the sell area's walls stand 5.25 either side of the centre, its floor at -52.2, the mine's
/// ceiling at 8). A body found outside went through a wall or the floor and goes back to the pool.
inline constexpr float kPlayAreaHalfWidth = 8.f;
inline constexpr float kPlayAreaBottomY = -56.f;
inline constexpr float kPlayAreaTopY = 25.f;
/// Loose ore bodies the mine holds. While it holds this many, what picks' hits and broken tiles
/// give is owed instead of dropped, and drops where it was given as the player taps some up: the
/// bodies stay few, an untapped pile lies still (resting ore sleeps, each body on its own, see
/// PhysicsWorld), and nothing the mine gives is lost. A tile breaks into up to 14 bodies, so this
/// is about six tiles' worth between taps (fewer starves the player's taps of ore).
inline constexpr int kMaxLooseOre = 80;

// --- Storage ------------------------------------------------------------------------------------
/// The trigger band spans the shaft wall to wall (walls at kWallLeftX and kWallRightX, one unit
/// wide) so no falling ore slips past it.
inline constexpr float kStorageTriggerX = kMineCenterX;
inline constexpr float kStorageTriggerWidth = (kWallRightX - kWallLeftX) + 1.f;
inline constexpr float kStorageTriggerHeight = 2.f;

// --- Sell machine -------------------------------------------------------------------------------
/// The rail the machine slides on (its local x runs -4..4 around this point).
inline constexpr float kSellMachineX = kCameraX;
inline constexpr float kSellMachineY = -36.f;
/// The machine's picture: 24 x 21 source pixels at twice the tile scale.
inline constexpr float kSellMachineScale = 2.f;
/// The ore count sits on the machine's front.
inline constexpr float kSellMachineCounterOffsetY = 0.3f;

}  // namespace game::layout
