#pragma once
// Where the sell area's objects stand: the sale point under the sell machine, the gates, the
// collector and the walls around them, framed by the sell camera (y = -41.5, size 11: the view
// runs from y -52.5 to -30.5 and about x -5.7 to 6.7). World units as in WorldLayout.h.

#include "base/WorldLayout.h"
#include "economy/EconomyLayout.h"
#include "platform/core/Rect.h"

namespace game::sell_layout {

inline constexpr float kCenterX = layout::kSellMachineX;

/// The money stays between these walls (Default layer: ore and money both meet them).
inline constexpr float kWallHalfGap = 5.25f;
inline constexpr float kWallThickness = 1.f;
/// Up to the bottom of the mine's shaft walls, so money thrown up by a gate stays inside.
inline constexpr float kWallTopY = -35.f;
inline constexpr float kWallBottomY = -53.f;

/// The sale point: the machine drops ore at y -38.25 anywhere along its -4..4 rail.
inline constexpr float kSalePointY = -39.5f;
inline constexpr float kSaleTriggerWidth = 9.f;
inline constexpr float kSaleTriggerHeight = 1.f;
/// The picture (24 x 16 source pixels) stretched over the trigger, hanging below it.
inline constexpr float kSalePictureScaleX = kSaleTriggerWidth / 1.5f;
inline constexpr float kSalePictureScaleY = 1.5f;
inline constexpr float kSalePictureOffsetY = -0.6f;

struct GateSpot {
  float x, y, width;
};
/// Gates: a band of the given width, 0.8 high; a 12-pixel gate picture stretched over it.
/// A gate throws its new bodies up to about 6.7 units high and several units sideways (a push
/// of up to 9 up on a body of mass 0.8), so no adding or multiplying gate sits within another
/// one's throw: two of them would feed each other without end. One such gate at the top, one
/// 8 units deeper; the subtraction gate, which makes nothing, sits between them.
inline constexpr float kGateHeight = 0.8f;
inline constexpr GateSpot kMultiplierGate{kCenterX - 1.5f, -41.8f, 5.f};
inline constexpr int kMultiplierValue = 3;
inline constexpr GateSpot kSubtractionGate{kCenterX + 2.5f, -46.f, 3.f};
inline constexpr int kSubtractionValue = 10;
/// The adding gate slides over the whole width and blinks.
inline constexpr GateSpot kSlidingGate{kCenterX, -49.8f, 3.f};
inline constexpr int kSlidingValue = 3;
inline constexpr float kSlidingBlinkDelay = 2.f;
inline constexpr float kSlidingBlinkStart = 3.f;
inline constexpr float kGateLabelSize = 0.7f;
/// The first visit's "Hold and slide" stands between the multiplying gate and the subtracting
/// one, clear of both and of the ore piles at the walls.
inline constexpr float kSellHintWordsY = (kMultiplierGate.y + kSubtractionGate.y) * 0.5f;
/// Spinning stars at the ends of the adding and multiplying gates, degrees per second.
inline constexpr float kSpinnerSpeed = 120.f;
inline constexpr float kSpinnerScale = 0.6f;

/// The collector across the bottom, and a floor under it that holds money it leaves alone.
inline constexpr float kCollectorY = -51.f;
inline constexpr float kCollectorWidth = 2.f * kWallHalfGap;
inline constexpr float kCollectorHeight = 1.f;
inline constexpr float kCollectorPictureScaleY = 2.f;
inline constexpr float kFloorY = -52.2f;
/// Money anywhere else (over a wall and falling, or back up in the mine) has left the sale.
inline constexpr platform::Rect kMoneyArea = platform::Rect::MinMax(
    kCenterX - kWallHalfGap - kWallThickness, kFloorY - 3.f, kCenterX + kWallHalfGap + kWallThickness, kWallTopY + 20.f);
/// Where ore dropped by the sell machine falls to the sale point: the sell area under the
/// storage's band (ore above it is the mine's, or about to be stored).
inline constexpr platform::Rect kSaleOreArea =
    platform::Rect::MinMax(kCenterX - kWallHalfGap - kWallThickness, kFloorY - 3.f,
                           kCenterX + kWallHalfGap + kWallThickness, layout::kStorageTriggerY - 1.f);

/// The sell block's decoration by level: piles of ore against the walls between the gates.
inline constexpr float kDecorationY = -44.3f;
inline constexpr int kDecorationTemplates = 15;

inline constexpr int kOrderBack = 5;
inline constexpr int kOrderGates = 10;
inline constexpr int kOrderLabels = 40;

// Interface (reference pixels, from the top of the canvas).
inline constexpr float kLevelPanelTop = -190.f;
inline constexpr float kLevelPanelHeight = 214.f;
/// The panel stops short of the screen's right edge: the wheel's icon heads the column there
/// (150 wide, 24 from the edge), and must not cover the level prize.
inline constexpr float kLevelPanelRightInset = 24.f + 150.f + 8.f;

}  // namespace game::sell_layout
