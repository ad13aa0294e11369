#include "feedback/AudioManager.h"

namespace game {

void AudioManager::Awake() { Instance = this; }

void AudioManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AudioManager::Play(Sound) {}
void AudioManager::PlayClick() {}
void AudioManager::PlayRandomHitGround() {}

}  // namespace game
