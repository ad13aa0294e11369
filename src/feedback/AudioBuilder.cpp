/*
 * Creates the sound object and fills its two clip lists from the sound rows and the ground-hit
 * pool. The lists must be complete before the component wakes, because AudioManager::Awake makes
 * one source per entry and an entry added later would have none.
 */
#include "feedback/AudioBuilder.h"

#include <string_view>

#include "base/Sounds.h"
#include "feedback/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Assets.h"

namespace game {

using namespace platform;

AudioManager* BuildAudio(Scene& scene) {
  GameObject* g = scene.CreateGameObject("Audio Manager");
  auto* audio = g->AddComponent<AudioManager>();
  const Assets& assets = Assets::Get();
  for (const SoundRow& row : kSounds) {
    AudioManagerType entry;
    entry.name = row.sound;
    entry.clip = assets.GetClip(row.name);
    entry.loop = assets.ClipLoops(row.name);
    entry.volume = assets.ClipVolume(row.name);
    // A missing clip keeps no entry, so its requests log the not-found line.
    if (entry.clip) audio->sounds.push_back(std::move(entry));
  }
  // Clips that cannot be found are skipped, so the pool may end up shorter or empty.
  for (std::string_view name : kHitGroundPool)
    if (AudioClipPtr clip = assets.GetClip(name)) audio->soundsHitGround.push_back(std::move(clip));
  return audio;
}

}  // namespace game
