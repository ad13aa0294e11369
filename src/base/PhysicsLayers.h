#pragma once
// The main scene's physics layers and which of them meet, one table for every feature that puts
// a body or a trigger on one.

#include <array>
#include <string_view>
#include <utility>

namespace game {

namespace layout {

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

}  // namespace layout

/// Layer indices of the main scene.
struct MainPhysicsLayers {
  int ore = -1;
  int orePhysics = -1;
  int money = -1;
  int pick = -1;
  int mineTiles = -1;
  int oreSensor = -1;
  int moneySensor = -1;
};

/// Names the main scene's layers on the current engine and sets their collision matrix. Safe
/// to call again (names keep their layers). Needed before anything looks a layer up by name.
MainPhysicsLayers SetupMainPhysicsLayers();

}  // namespace game
