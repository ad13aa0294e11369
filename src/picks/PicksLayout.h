#pragma once
// Where the pipes and the pipe cells stand, and the tuning of the pick bodies.
// World units as in WorldLayout.h; interface sizes in reference pixels of the 1080 x 1920 canvas.

#include "base/StoredKeys.h"
#include "board/BoardLayout.h"

namespace game::layout {

// Pipe row (world). The row object stands at (kMineCenterX, kPipeRowY); its pipes sit at local
// x -1.5 .. 1.5 (SpawnerPickMain lays them out), one unit apart.
inline constexpr int kPipeCount = 4;
/// Picks alive in the mine at most (about what four busy pipes keep in the air); past it
/// the oldest wears out, so a pile resting at the bottom of a dug-out mine cannot grow.
inline constexpr int kMaxLivePicks = 24;
/// Pipe slots the player can buy after the base pipe.
inline constexpr int kBuyableSlots = limits::kPipeSlots;
/// Where each slot's buy button waits, local x in the row: one unit right of the last pipe shown
/// while that slot is the one offered, nudged so the larger button clears the pipe cell beside it.
inline constexpr float kBuySlotButtonX[kBuyableSlots] = {0.56f, 1.06f, 1.56f};
/// Height of the pipe body above the mouth (the mouth sprite sits on the pipe's origin).
inline constexpr float kPipeBodyOffsetY = 1.f;

// Pipe cells (interface, over the pipes).
/// The pipes stand one unit (120 pixels on the reference screen) apart, so a pipe cell takes the
/// full unit and is taller than wide to keep the touch target large.
inline constexpr float kPipeCellWidth = 120.f;
inline constexpr float kPipeCellHeight = 140.f;
/// The cell's touch area, centred on it: past the 120 the pipes allow on each side (a neighbour's
/// nearer centre wins where two overlap), over the gap above and the timer bar below.
inline constexpr float kPipeCellTouchWidth = 150.f;
inline constexpr float kPipeCellTouchHeight = 180.f;
/// World offset from the pipe's origin to the cell's centre: the cell sits on the pipe's mouth, under
/// the top bar, with the timer bar between it and the picks coming out.
inline constexpr float kPipeCellOffsetY = 0.1f;
/// Timer bar under each pipe cell.
inline constexpr float kProgressWidth = 104.f;
inline constexpr float kProgressHeight = 22.f;
inline constexpr float kProgressGap = 6.f;
/// A full touch target (130 reference pixels at least).
inline constexpr float kBuySlotButtonSize = 132.f;

// Slot buying panel (interface).
inline constexpr float kBuyPanelWidth = 760.f;
inline constexpr float kBuyPanelHeight = 560.f;
inline constexpr float kBuyPanelButtonWidth = 420.f;
inline constexpr float kBuyPanelButtonHeight = 150.f;


/// The sparks of a tap draw over ore and picks, with the sell area's labels.
inline constexpr int kTapEffectSortingOrder = 40;

// Pick bodies (their physics layer is kPickLayer of EconomyLayout.h, with the collision matrix).
inline constexpr float kPickRadius = 0.35f;
/// Drawn size of a pick's 16-pixel sprite, world units.
inline constexpr float kPickSpriteScale = 1.f;
/// Wall contacts of a shovel of level 0; each level adds kPickHealthPerLevel (rounded).
inline constexpr float kPickHealthBase = 10.f;
inline constexpr float kPickHealthPerLevel = 1.75f;
inline constexpr float kFireBallHealth = 20.f;
/// Picks leave the mine so they never pile up: after kPickIdleSeconds of game time without a
/// wall contact (a pick lying on other picks or on ore wears nothing; a pick on a tile keeps
/// re-bouncing and touching it), and at the latest kPickLifeSeconds after it was fired. The life
/// limit stays under one spawn period at speed level 0 (20 s), so a pipe's picks never overlap
/// and even a row of four pipes keeps at most a handful of picks in the mine.
inline constexpr float kPickIdleSeconds = 3.f;
inline constexpr float kPickLifeSeconds = 16.f;

}  // namespace game::layout
