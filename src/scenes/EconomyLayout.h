#pragma once
// Where the economy's objects stand in the main scene, how they look, and which physics layers
// meet. World units as in Layout.h (one tile is one unit).

#include <array>
#include <string_view>
#include <utility>

#include "scenes/Layout.h"

namespace game::layout {

// --- Physics layers ---------------------------------------------------------------------------
// Besides "Default" (0) and the three ore/money layers named in Tags:
/// Pick bodies.
inline constexpr std::string_view kPickLayer = "Pick";
/// The ore tile map of the mine (its TilemapCollider2D). Bursts fall through it.
inline constexpr std::string_view kMineTilesLayer = "MineTiles";
/// Trigger areas that take ore in: the storage and the sale point.
inline constexpr std::string_view kOreSensorLayer = "OreSensor";
/// Trigger areas that handle money: the gates and the collector.
inline constexpr std::string_view kMoneySensorLayer = "MoneySensor";

/// The collision matrix of the main scene: exactly these pairs of the layers above (and
/// Default) collide; every other pair among them is ignored.
///
///               Def    Ore    OPhys  Money  Pick   Tiles  OSens  MSens
///   Default     x      x      x      x      x      .      .      .
///   Ore         x      x      .      .      .      x      x      .
///   OrePhysics  x      .      .      .      .      .      x      .
///   Money       x      .      .      .      .      .      .      x
///   Pick        x      .      .      .      x      x      .      .
///   MineTiles   .      x      .      .      x      .      .      .
///   OreSensor   .      x      x      .      .      .      .      .
///   MoneySensor .      .      .      x      .      .      .      .
///
/// - Ore lies on the tiles and against the walls (Default) so a finger can tap it up, piles on
///   other ore, and drops into the storage and the sale point.
/// - A burst (OrePhysics) falls through tiles and resting ore, still bounces off the shaft walls,
///   and lands in the storage trigger.
/// - Money meets only the sell area's walls and floors and the money triggers: never ore, never
///   other money (no jams at the gates), never the sale point (converted money must not be sold
///   again).
/// - Picks hit tiles, walls and each other, and pass through ore and money; the ore triggers
///   never see them, so a pick that falls out of the mine is not stored as ore.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kCollidingLayers = {{
    {"Default", "Default"},
    {"Default", "Ore"},
    {"Default", "OrePhysics"},
    {"Default", "Money"},
    {"Default", "Pick"},
    {"Ore", "Ore"},
    {"Ore", "MineTiles"},
    {"Ore", "OreSensor"},
    {"OrePhysics", "OreSensor"},
    {"Money", "MoneySensor"},
    {"Pick", "Pick"},
    {"Pick", "MineTiles"},
}};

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
