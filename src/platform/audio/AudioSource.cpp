/*
 * Turns a component's clip, volume, pitch and pause settings into voices on the backend and keeps
 * the sounding ones in step with those settings. Play and PlayOneShot both end in StartVoice,
 * which brings the older voices up to date before it asks for a new one. The shared state is
 * voices_: Prune drops entries whose sound has ended, Sync pushes volume and listener pause, and
 * Stop empties the list. A changed volume or mute is therefore heard at the next Update or the
 * next sound started.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
constexpr float kMinPitch = 0.1f;
constexpr float kMaxPitch = 3.f;
}  // namespace

float AudioSource::HeardVolume() const {
  if (mute) return 0.f;
  float v = std::clamp(volume, 0.f, 1.f);
  return ignoreListenerVolume ? v : v * std::clamp(AudioListener::volume, 0.f, 1.f);
}

bool AudioSource::ListenerHolds() const {
  return AudioListener::pause && !ignoreListenerPause;
}

void AudioSource::Prune() {
  AudioBackend& b = Audio::Backend();
  std::erase_if(voices_, [&b](const Voice& v) { return !b.IsActive(v.id); });
}

VoiceId AudioSource::StartVoice(const AudioClipPtr& c, float scale, bool oneShot) {
  Sync();  // what already plays catches up first, so the new voice and the old agree
  AudioBackend& b = Audio::Backend();
  PlayRequest r;
  r.clip = c;
  r.volume = std::clamp(appliedVolume_ * scale, 0.f, 1.f);
  r.pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  r.loop = loop && !oneShot;
  r.oneShot = oneShot;
  VoiceId id = b.Play(r);
  // An id of 0 means the backend started nothing, so no entry is kept.
  if (id == 0) return 0;
  // The request carries no pause state, so a voice started while the listener is paused has to be
  // held right after it starts.
  if (heldByListener_) b.SetPaused(id, true);
  voices_.push_back({id, scale, !oneShot, false});
  return id;
}

void AudioSource::Sync() {
  if (ListenerHolds() != heldByListener_) ApplyPause();
  float heard = HeardVolume();
  // appliedVolume_ starts at -1, which HeardVolume cannot return, so the first Sync gets past this
  // test and sets a real volume.
  if (heard == appliedVolume_) return;
  appliedVolume_ = heard;
  AudioBackend& b = Audio::Backend();
  for (const Voice& v : voices_) b.SetVolume(v.id, std::clamp(heard * v.scale, 0.f, 1.f));
}

void AudioSource::Play() {
  autoPlayPending_ = false;
  Prune();
  auto main = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.main; });
  // Resuming comes before the clip check, so a paused source carries on even if its clip has been
  // cleared since.
  if (main != voices_.end() && main->paused) {
    UnPause();
    return;
  }
  if (!clip) {
    LogWarning("AudioSource on '{}': Play without a clip", gameObject() ? gameObject()->name : "?");
    return;
  }
  if (main != voices_.end()) {
    Audio::Backend().Stop(main->id);
    voices_.erase(main);
  }
  StartVoice(clip, 1.f, false);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale) {
  if (!oneShotClip) {
    LogWarning("AudioSource on '{}': PlayOneShot without a clip", gameObject() ? gameObject()->name : "?");
    return;
  }
  Prune();
  StartVoice(oneShotClip, std::max(volumeScale, 0.f), true);
}

void AudioSource::Stop() {
  autoPlayPending_ = false;
  AudioBackend& b = Audio::Backend();
  for (const Voice& v : voices_) b.Stop(v.id);
  voices_.clear();
}

void AudioSource::Pause() {
  Prune();
  for (Voice& v : voices_) v.paused = true;
  ApplyPause();
}

void AudioSource::UnPause() {
  for (Voice& v : voices_) v.paused = false;
  ApplyPause();
}

void AudioSource::ApplyPause() {
  AudioBackend& b = Audio::Backend();
  heldByListener_ = ListenerHolds();
  // Either reason holds a voice. Lifting the listener's pause leaves a voice held by Pause silent,
  // and UnPause does not override the listener.
  for (const Voice& v : voices_) b.SetPaused(v.id, v.paused || heldByListener_);
}

bool AudioSource::isPlaying() const {
  AudioBackend& b = Audio::Backend();
  return std::any_of(voices_.begin(), voices_.end(),
                     [&b](const Voice& v) { return !v.paused && b.IsActive(v.id); });
}

bool AudioSource::isPaused() const {
  AudioBackend& b = Audio::Backend();
  return std::any_of(voices_.begin(), voices_.end(),
                     [&b](const Voice& v) { return v.paused && b.IsActive(v.id); });
}

void AudioSource::OnEnable() {
  autoPlayPending_ = true;
}

void AudioSource::OnDisable() {
  // A hidden source falls silent, as it would if its object were gone.
  Stop();
}

void AudioSource::Update() {
  if (autoPlayPending_) {
    // The request is spent even when playOnAwake is false, so setting that flag later has no
    // effect until the next OnEnable.
    autoPlayPending_ = false;
    if (playOnAwake) Play();
  }
  if (voices_.empty()) return;
  Prune();
  Sync();
}

}  // namespace platform
