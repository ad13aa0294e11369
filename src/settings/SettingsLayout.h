#pragma once
// Where the settings panel's parts stand.

#include <string_view>

namespace game::layout {

// --- Settings panel (canvas units) ------------------------------------------------------------
inline constexpr float kSettingsPanelWidth = 860.f;
inline constexpr float kSettingsPanelHeight = 1040.f;
/// Four switches in a row: sound, music, vibration, effects.
inline constexpr float kSettingsSwitchSize = 170.f;
inline constexpr float kSettingsSwitchGap = 200.f;
inline constexpr float kSettingsSwitchRowY = 170.f;
inline constexpr float kSettingsDim = 0.6f;

}  // namespace game::layout
