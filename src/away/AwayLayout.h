#pragma once
// Where the panel of earnings while away stands (reference pixels of the 1080 x 1920 canvas).

namespace game::away {

inline constexpr float kBoxWidth = 900.f;
inline constexpr float kBoxHeight = 900.f;
inline constexpr float kTitleSize = 80.f;
inline constexpr float kTitleHeight = 140.f;
inline constexpr float kTimeY = 190.f;
inline constexpr float kTimeSize = 52.f;
inline constexpr float kAmountY = 40.f;
inline constexpr float kAmountSize = 104.f;
inline constexpr float kCoinIconSize = 120.f;
inline constexpr float kDoubleY = -160.f;
inline constexpr float kCollectY = -330.f;

}  // namespace game::away
