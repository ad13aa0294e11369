#pragma once
// Every sound of the game, each named once: the enumeration, the name it is asked for by, and the
// recipe of that name in assets/sounds (which also holds its volume and whether it loops), with
// how it plays.

#include <array>
#include <string_view>

namespace game {

// One row a sound, in the enumeration's order (its values are fixed: a new sound goes last).
// Columns: the name (the enumeration's and the recipe's), the pitch of its one-shots, and whether
// it stays audible when the master volume is turned down.
// clang-format off
#define OREFALL_SOUNDS(X)                  \
  X(BtnClick,          1.f,  true)         \
  X(BackgroundMusic,   1.f,  false)        \
  X(Purchase,          1.f,  false)        \
  X(Sale,              1.f,  false)        \
  X(SaleDiamond,       1.f,  false)        \
  X(Pop,               1.f,  false)        \
  X(Dirt,              1.f,  false)        \
  X(Shovel,            1.f,  false)        \
  X(Crunch,            1.f,  false)        \
  X(LevelCompleted,    1.f,  false)        \
  X(CrunchOre,         1.f,  false)        \
  X(CrunchStone,       1.f,  false)        \
  X(CrunchCoal,        1.f,  false)        \
  X(ImproveForAds,      1.f,  false)        \
  X(OpenBox,           1.f,  false)        \
  X(SparkStone,        1.f,  false)        \
  X(GiveOre,           1.f,  false)        \
  X(GiveCash,          1.f,  false)        \
  X(MagicEffect,       1.f,  false)        \
  X(SpawnPick,         1.5f, false)        \
  X(BtnClick2,         1.f,  false)        \
  X(Sale2,             1.f,  false)        \
  X(SaleMultiplier,    1.f,  false)        \
  X(Explosive,         1.f,  false)        \
  X(FortuneWheelTick,  1.f,  false)        \
  X(FortunePrize,      1.f,  false)        \
  X(WoodPillar,        1.f,  false)
// clang-format on

/// Sound entry names.
enum class Sound {
#define OREFALL_SOUND_ENUM(name, pitch, audible) name,
  OREFALL_SOUNDS(OREFALL_SOUND_ENUM)
#undef OREFALL_SOUND_ENUM
};

/// How one sound plays.
struct SoundRow {
  Sound sound;
  /// The enumeration's name and the recipe's.
  std::string_view name;
  float pitch;
  /// Heard even when the master volume is down (clicks).
  bool ignoresListenerVolume;
};

inline constexpr SoundRow kSounds[] = {
#define OREFALL_SOUND_ROW(name, pitch, audible) {Sound::name, #name, pitch, audible},
    OREFALL_SOUNDS(OREFALL_SOUND_ROW)
#undef OREFALL_SOUND_ROW
};

inline constexpr int kSoundCount = static_cast<int>(std::size(kSounds));

/// The row of a sound; null for a value outside the enumeration.
constexpr const SoundRow* FindSound(Sound sound) {
  const auto i = static_cast<std::size_t>(sound);
  return i < std::size(kSounds) ? &kSounds[i] : nullptr;
}

/// The enumeration name as text ("SpawnPick"); empty for a value outside the enumeration.
constexpr std::string_view SoundName(Sound sound) {
  const SoundRow* row = FindSound(sound);
  return row ? row->name : std::string_view{};
}

/// Pick impacts, played at random. The last clip of the pool is never drawn, so the first comes
/// again at the end and all three thuds are heard.
inline constexpr std::array<std::string_view, 4> kHitGroundPool = {"HitGround1", "HitGround2", "HitGround3",
                                                                   "HitGround1"};

}  // namespace game
