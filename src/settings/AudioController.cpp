/*
 * Backs the sound and music switches: a press flips the state between 0 and 1, redraws the icons,
 * tells the AudioManager and stores the new state. The Play methods just pass requests on.
 */
#include "settings/AudioController.h"

#include "base/StoredKeys.h"
#include "feedback/AudioManager.h"
#include "platform/Engine.h"
#include "platform/ui/Image.h"

namespace game {

void AudioController::Start() {
  soundStatus = ReadInt(keys::Sound);
  musicStatus = ReadInt(keys::Music);
  ShowIcons();
}

void AudioController::ChangeSound() {
  // Any value other than 0 turns to 0, while ShowIcons shows the on picture for 1 alone: a stored
  // 2 looks off and becomes 0 at the next press.
  soundStatus = soundStatus == 0 ? 1 : 0;
  ShowIcons();
  if (AudioManager::Instance) AudioManager::Instance->isSoundOn = soundStatus == 1;
  WriteInt(keys::Sound, soundStatus);
}

void AudioController::ChangeMusic() {
  musicStatus = musicStatus == 0 ? 1 : 0;
  ShowIcons();
  // Without an AudioManager the choice is still shown and stored.
  if (AudioManager::Instance) AudioManager::Instance->PlayOrPauseBgMusic(musicStatus == 1);
  WriteInt(keys::Music, musicStatus);
}

void AudioController::PlayClick() {
  if (AudioManager::Instance) AudioManager::Instance->PlayClick();
}

void AudioController::PlayClick2() {
  PlaySound(Sound::BtnClick2);
}

void AudioController::Play(Sound name) {
  PlaySound(name);
}

void AudioController::Play(const std::string& name) {
  if (AudioManager::Instance) AudioManager::Instance->Play(name);
}

void AudioController::PlayOrPauseBgMusic(bool isPlay) {
  if (AudioManager::Instance) AudioManager::Instance->PlayOrPauseBgMusic(isPlay);
}

void AudioController::ShowIcons() {
  if (soundSetting) soundSetting->sprite = soundStatus == 1 ? soundOn : soundOff;
  if (musicSetting) musicSetting->sprite = musicStatus == 1 ? musicOn : musicOff;
}

}  // namespace game
