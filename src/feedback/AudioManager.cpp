/*
 * Plays the game's effects and music from a table in which each entry has its own audio source.
 * Awake settles which copy survives and makes those sources; Start then reads the stored switches,
 * starts or pauses the music and adds two extra sources for ground hits and the coin tick. Effect
 * calls check `isSoundOn` first, while the music calls ignore it. A request that finds no entry or
 * source logs a warning and plays nothing.
 */
#include "feedback/AudioManager.h"

#include <array>

#include "platform/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/Template.h"
#include "base/StoredKeys.h"

namespace game {

using platform::AudioSource;

namespace {

// Music sits under the effects whatever its entry asks for.
constexpr float kMusicVolume = 0.2f;
constexpr float kGiveOreVolume = 0.5f;
constexpr float kGiveOreTickVolume = 0.75f;
constexpr float kHitGroundPitch = 1.5f;

}  // namespace

void PlaySound(Sound sound) {
  if (AudioManager* audio = AudioManager::Instance) audio->Play(sound);
}

void AudioManager::Awake() {
  // The mini-game scene brings its own copy; the first one keeps playing.
  if (Instance && Instance != this) {
    // Start and Update test this flag, so a copy waiting for its destruction neither touches the
    // music nor updates the audio device a second time.
    duplicate_ = true;
    platform::Destroy(gameObject());
    return;
  }
  Instance = this;
  platform::DontDestroyOnLoad(gameObject());
  for (AudioManagerType& entry : sounds) {
    auto* source = gameObject()->AddComponent<AudioSource>();
    source->clip = entry.clip;
    source->playOnAwake = false;
    source->volume = entry.volume;
    source->loop = entry.loop;
    if (const SoundRow* row = FindSound(entry.name); row && row->ignoresListenerVolume)
      source->ignoreListenerVolume = true;
    // The play methods take a null source as a missing sound, so each entry needs this link before
    // its first request.
    entry.source = source;
  }
}

void AudioManager::Start() {
  if (duplicate_) return;
  // Synthesized a slice a frame by the device, in the table's order: none waits on the first frame.
  std::vector<platform::AudioClipPtr> clips;
  for (const AudioManagerType& entry : sounds) clips.push_back(entry.clip);
  clips.insert(clips.end(), soundsHitGround.begin(), soundsHitGround.end());
  platform::Audio::MakeAhead(clips);
  // Only a stored 1 means on; any other value leaves the switch off.
  isSoundOn = ReadInt(keys::Sound) == 1;
  isMusicOn = ReadInt(keys::Music) == 1;
  PlayOrPauseBgMusic(isMusicOn);

  hitGround = gameObject()->AddComponent<AudioSource>();
  giveOreSource = gameObject()->AddComponent<AudioSource>();
  // The tick borrows the button click's clip. Without a click entry the source stays without a
  // clip and PlayGiveOre is silent.
  if (AudioManagerType* click = Find(Sound::BtnClick)) giveOreSource->clip = click->clip;
  giveOreSource->playOnAwake = false;
  giveOreSource->volume = kGiveOreVolume;
}

void AudioManager::Update() {
  if (!duplicate_) platform::Audio::Update();
}

void AudioManager::OnDestroy() {
  // A destroyed duplicate must not clear the pointer to the surviving component.
  if (Instance == this) Instance = nullptr;
}

void AudioManager::WarnMissing(std::string_view name) {
  // Once per name: a missing sound is asked for on every coin.
  if (warnedMissing_.emplace(name).second) platform::LogWarning("Sound: {} not found!", name);
}

AudioManagerType* AudioManager::Find(Sound name) {
  for (AudioManagerType& entry : sounds)
    if (entry.name == name) return &entry;
  return nullptr;
}

// The pitch is written to the entry's source and stays there, so a later PlayClick or Play by
// string on the same entry is heard at it too.
void AudioManager::Play(Sound name) {
  if (!isSoundOn) return;
  AudioManagerType* entry = Find(name);
  if (!entry || !entry->source) {
    WarnMissing(SoundName(name));
    return;
  }
  const SoundRow* row = FindSound(name);
  entry->source->pitch = row ? row->pitch : 1.f;
  entry->source->PlayOneShot(entry->clip);
}

void AudioManager::Play(const std::string& name) {
  if (!isSoundOn) return;
  for (AudioManagerType& entry : sounds) {
    if (SoundName(entry.name) != name) continue;
    if (entry.source) {
      entry.source->Play();
      return;
    }
    // Only the first entry of that name counts; if it has no source, the loop ends and the request
    // is logged as missing.
    break;
  }
  WarnMissing(name);
}

void AudioManager::PlayClick() {
  if (!isSoundOn) return;
  AudioManagerType* entry = Find(Sound::BtnClick);
  if (!entry || !entry->source) {
    WarnMissing(SoundName(Sound::BtnClick));
    return;
  }
  entry->source->PlayOneShot(entry->clip);
}

void AudioManager::PlayGiveOre() {
  if (!isSoundOn) return;
  if (!giveOreSource) {
    WarnMissing("Give Ore");
    return;
  }
  // Replaces the volume given in Start, from the first tick onward.
  giveOreSource->volume = kGiveOreTickVolume;
  if (giveOreSource->clip) giveOreSource->PlayOneShot(giveOreSource->clip);
}

void AudioManager::PlayRandomHitGround() {
  if (!isSoundOn) return;
  if (!hitGround || soundsHitGround.empty()) {
    WarnMissing("Step");
    return;
  }
  // The top of the range is the last index, so the pool's last clip never plays.
  int count = static_cast<int>(soundsHitGround.size());
  int index = platform::Engine::Get().random.Range(0, count - 1);
  hitGround->volume = 1.f;
  hitGround->pitch = kHitGroundPitch;
  if (const platform::AudioClipPtr& clip = soundsHitGround[static_cast<size_t>(index)]) hitGround->PlayOneShot(clip);
}

// Sets the volume to kMusicVolume on each call, which discards an earlier
// ChangeBackgroundMusicVolume. Music that is already playing is left running rather than
// restarted.
void AudioManager::PlayOrPauseBgMusic(bool isPlay) {
  AudioManagerType* music = Find(Sound::BackgroundMusic);
  if (!music || !music->source) {
    WarnMissing("Background Music");
    return;
  }
  AudioSource* source = music->source;
  source->volume = kMusicVolume;
  if (!isPlay)
    source->Pause();
  else if (!source->isPlaying())
    source->Play();  // a paused source resumes where it stopped
}

void AudioManager::ChangeBackgroundMusicVolume(float volume) {
  AudioManagerType* music = Find(Sound::BackgroundMusic);
  if (!music || !music->source) {
    WarnMissing("Background Music");
    return;
  }
  // Scales the entry's own table volume, not the current one, so repeated calls do not compound:
  // an entry at 0.5 with `volume` 0.4 gives 0.2 every time.
  music->source->volume = music->volume * volume;
}

}  // namespace game
