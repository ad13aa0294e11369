#pragma once
// Every sound of the game is asked for by name here.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {
class AudioSource;
}

namespace game {

/// Sound entry names (values fixed).
enum class Sound {
  BtnClick = 0,
  BackgroundMusic = 1,
  Purchase = 2,
  Sale = 3,
  SaleDiamond = 4,
  Pop = 5,
  Dirt = 6,
  Shovel = 7,
  Crunch = 8,
  LevelCompleted = 9,
  CrunchOre = 10,
  CrunchStone = 11,
  CrunchCoal = 12,
  ImpoveForAds = 13,
  OpenBox = 14,
  SparkStone = 15,
  GiveOre = 16,
  GiveCash = 17,
  MagicEffect = 18,
  SpawnPick = 19,
  BtnClick2 = 20,
  Sale2 = 21,
  SaleMultiplier = 22,
  Explosive = 23,
  FortuneWheelTick = 24,
  FortunePrize = 25,
  WoodPillar = 26,
};

inline constexpr int kSoundCount = 27;

/// The enumeration name as text ("SpawnPick"); empty for a value outside the enumeration.
std::string_view SoundName(Sound name);

/// One row of the sound table.
struct AudioManagerType {
  Sound name = Sound::BtnClick;
  platform::AudioClipPtr clip;
  bool loop = false;
  float volume = 1.f;
  /// Made at start-up.
  platform::AudioSource* source = nullptr;
};

class AudioManager : public platform::Component {
 public:
  static inline AudioManager* Instance = nullptr;

  /// The sound table, any order, any subset of names; set before the object wakes.
  std::vector<AudioManagerType> sounds;
  /// Pick-impact clips.
  std::vector<platform::AudioClipPtr> soundsHitGround;
  platform::AudioSource* hitGground = nullptr;
  platform::AudioSource* giveOreSource = nullptr;
  bool isSoundOn = true;
  bool isMusicOn = true;

  void Awake() override;
  void Start() override;
  /// Lets the sound device make a slice of the sounds each frame.
  void Update() override;
  void OnDestroy() override;

  /// One-shot over whatever the entry plays; SpawnPick at pitch 1.5, everything else at 1.
  void Play(Sound name);
  /// Restarts the entry whose enumeration name is exactly `name`, at the source's last pitch.
  void Play(const std::string& name);
  void PlayClick();
  /// The rapid tick of coin count-ups, on a source of its own.
  void PlayGiveOre();
  void PlayRandomHitGround();
  void PlayOrPauseBgMusic(bool isPlay);
  void ChangeBackgroundMusicVolume(float volume);
  /// In memory only; the settings switch writes the store.
  void ChangeSoundStatus(bool enable) { isSoundOn = enable; }

  /// The first entry of that name, or null.
  AudioManagerType* Find(Sound name);

 private:
  void WarnMissing(std::string_view name);

  bool duplicate_ = false;
  std::set<std::string, std::less<>> warnedMissing_;
};

}  // namespace game
