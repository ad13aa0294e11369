#pragma once
// Where the round bonus shows (reference pixels of the 1080 x 1920 canvas).

namespace game::rounds {

/// The badge sits on the lower right corner of the balance's panel.
inline constexpr float kBadgeWidth = 150.f;
inline constexpr float kBadgeHeight = 58.f;
inline constexpr float kBadgeInset = 10.f;
inline constexpr float kBadgeTextSize = 40.f;
/// The world-completed panel's line, between its text and its button.
inline constexpr float kWorldLineY = -112.f;
inline constexpr float kWorldLineSize = 54.f;

}  // namespace game::rounds
