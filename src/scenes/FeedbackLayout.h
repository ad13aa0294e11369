#pragma once
// Sound table, settings panel layout and the publisher's addresses.

#include <array>
#include <string_view>

#include "feedback/AudioManager.h"

namespace game::layout {

// --- Sound table ------------------------------------------------------------------------------
// Clips are synthesized from assets/sounds; each entry's volume is its recipe's `volume`.
struct SoundRow {
  Sound name;
  std::string_view clip;
  bool loop = false;
};

inline constexpr std::array<SoundRow, kSoundCount> kSoundTable = {{
    {Sound::BtnClick, "BtnClick"},
    {Sound::BackgroundMusic, "BackgroundMusic", true},
    {Sound::Purchase, "Purchase"},
    {Sound::Sale, "Sale"},
    {Sound::SaleDiamond, "SaleDiamond"},
    {Sound::Pop, "Pop"},
    {Sound::Dirt, "Dirt"},
    {Sound::Shovel, "Shovel"},
    {Sound::Crunch, "Crunch"},
    {Sound::LevelCompleted, "LevelCompleted"},
    {Sound::CrunchOre, "CrunchOre"},
    {Sound::CrunchStone, "CrunchStone"},
    {Sound::CrunchCoal, "CrunchCoal"},
    {Sound::ImpoveForAds, "ImpoveForAds"},
    {Sound::OpenBox, "OpenBox"},
    {Sound::SparkStone, "SparkStone"},
    {Sound::GiveOre, "GiveOre"},
    {Sound::GiveCash, "GiveCash"},
    {Sound::MagicEffect, "MagicEffect"},
    {Sound::SpawnPick, "SpawnPick"},
    {Sound::BtnClick2, "BtnClick2"},
    {Sound::Sale2, "Sale2"},
    {Sound::SaleMultiplier, "SaleMultiplier"},
    {Sound::Explosive, "Explosive"},
    {Sound::FortuneWheelTick, "FortuneWheelTick"},
    {Sound::FortunePrize, "FortunePrize"},
    {Sound::WoodPillar, "WoodPillar"},
}};

/// Pick impacts. The last clip of the pool is never drawn, so the first comes again at the end
/// and all three thuds are heard.
inline constexpr std::array<std::string_view, 4> kHitGroundPool = {"HitGround1", "HitGround2", "HitGround3",
                                                                   "HitGround1"};

// --- Settings panel (canvas units) ------------------------------------------------------------
/// Over every other panel: the board's drag layer, the buy-slot panel, cases and the roulette.
inline constexpr int kSettingsCanvasOrder = 70;
inline constexpr float kSettingsPanelWidth = 860.f;
inline constexpr float kSettingsPanelHeight = 1040.f;
/// Four switches in a row: sound, music, vibration, effects.
inline constexpr float kSettingsSwitchSize = 170.f;
inline constexpr float kSettingsSwitchGap = 200.f;
inline constexpr float kSettingsSwitchRowY = 170.f;
inline constexpr float kSettingsDim = 0.6f;

// --- Publisher --------------------------------------------------------------------------------
// The game's own privacy page (what stays on the device, what the analytics file holds), shipped
// in its files and opened in the system browser outside the consent region: under the assets.
inline constexpr std::string_view kPrivacyPage = "privacy/index.html";
/// The publisher toolkit's version, shown after the game's on the settings panel.
inline constexpr std::string_view kToolkitVersion = "1.0.0";

}  // namespace game::layout
