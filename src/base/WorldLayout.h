#pragma once
// Where things stand in the main scene. World units: one tile is one unit; the grid sits at the
// origin, so cell (x, y) covers [x, x+1) x [y, y+1) and the mine's columns x = -3..3 cover
// world x in [-3, 4). The camera looks at x = 0.5, the mine's middle.

namespace game::layout {

// The mine.
inline constexpr int kMineMinX = -3;
inline constexpr int kMineMaxX = 3;
/// Top row of ore tiles, one row under the cell of the zone's anchor (0, 1): picks are made one
/// unit below the pipes (y 3.6) and must start above the ore.
inline constexpr int kMineTopY = 2;
/// Last dug row (bedrock below it); zone level 30 opens down to y = -28.
inline constexpr int kMineBottomY = -32;
inline constexpr float kMineCenterX = 0.5f;
/// Shaft walls stand one unit wide on both sides of the mine.
inline constexpr float kWallLeftX = -3.5f;
inline constexpr float kWallRightX = 4.5f;

// Camera (orthographic size is half the view height): the mine framing at zone level 0.
inline constexpr float kCameraX = kMineCenterX;
inline constexpr float kCameraStartY = -1.f;
inline constexpr float kCameraSizeMine = 8.f;
inline constexpr float kCameraSizeSell = 11.f;
inline constexpr float kSellAreaCameraY = -41.5f;
/// The camera frames its size for a 9:16 screen: the mine and both walls across (x from -4 to 5),
/// and the whole sell area; a taller phone shows more height instead of losing the sides.
inline constexpr float kMinViewAspect = 9.f / 16.f;
/// Rows of the rock behind everything: from above the mine's view to below the sell area's on
/// a 9:21 phone (the sell view then reaches y = -56).
inline constexpr int kBackdropTopY = 10;
inline constexpr int kBackdropBottomY = -58;

// Pipe row above the mine (zone levels 0 and 1; the camera moves them from level 2 on).
inline constexpr float kPipeRowY = 4.6f;
inline constexpr float kPipePictureY = 4.f;
/// Highest the pipe row stands above the mine camera's centre: its nozzles and cells stay clear of
/// the top bar at every zone level (the first levels' framing).
inline constexpr float kPipeRowMaxAboveCamera = 5.6f;
inline constexpr float kCeilingY = 8.f;

/// The storage's trigger: a band below the mine that catches ore falling freely.
inline constexpr float kStorageTriggerY = -34.f;

// Interface (reference pixels of the 1080 x 1920 canvas, from the bottom).
/// The interface keeps the reference width on every screen (the game is never wider than 9:16),
/// so nothing is cut at the sides; a taller phone gets more height between the bars.
inline constexpr float kCanvasMatch = 0.f;
inline constexpr float kBottomPanelHeight = 720.f;
/// Under the bottom panel, a band of its colour down past the screen's edge: taller than 9:18, the
/// safe area leaves up to 180 units under the panel (9:21) where the mine's deep rows showed. It
/// reaches up over the panel's lower rim, so the two read as one.
inline constexpr float kBottomPanelSkirt = 420.f;
inline constexpr float kBottomPanelSkirtOverlap = 40.f;
inline constexpr float kBoardCenterY = 480.f;
inline constexpr float kStoragePlateX = 150.f;
/// Seconds of real time the mine view's panel takes no press after it comes back: the sell area's
/// Mine button lies over the shop's Zone cell, and a second quick tap on Mine (or a tap on it just
/// as a sale sends the view back by itself) would otherwise buy an upgrade. A deliberate tap on
/// the shop comes later than this; a double tap's second press comes within 0.3 s.
inline constexpr float kMineViewPressGuard = 0.5f;

/// Parking place of pooled bodies.
inline constexpr float kPoolParkY = 30.f;

}  // namespace game::layout
