#pragma once
// Settings panel layout and the publisher's addresses.

#include <string_view>

namespace game::layout {

// --- Settings panel (canvas units) ------------------------------------------------------------
inline constexpr float kSettingsPanelWidth = 860.f;
inline constexpr float kSettingsPanelHeight = 1040.f;
inline constexpr float kSettingsSwitchSize = 200.f;
inline constexpr float kSettingsSwitchGap = 250.f;
inline constexpr float kSettingsSwitchRowY = 170.f;
inline constexpr float kSettingsDim = 0.6f;

// --- Publisher --------------------------------------------------------------------------------
// The publisher's privacy-policy page, opened in the system browser outside the consent region.
// Placeholder until the publisher gives its own address.
inline constexpr std::string_view kPrivacyPolicyUrl = "https://example.com/privacy";
/// The publisher toolkit's version, shown after the game's on the settings panel.
inline constexpr std::string_view kToolkitVersion = "1.0.0";

}  // namespace game::layout
