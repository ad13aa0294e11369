#pragma once
// Every sound of the game is asked for by name here.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Sounds.h"
#include "platform/Forward.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace game {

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
  platform::AudioSource* hitGround = nullptr;
  platform::AudioSource* giveOreSource = nullptr;
  bool isSoundOn = true;
  bool isMusicOn = true;

  void Awake() override;
  void Start() override;
  /// Lets the sound device make a slice of the sounds each frame.
  void Update() override;
  void OnDestroy() override;

  /// One-shot over whatever the entry plays, at its row's pitch.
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

/// Plays `sound` once through the running sound component; nothing when there is none.
void PlaySound(Sound sound);

}  // namespace game
