#include "platform/audio/NullAudioBackend.h"

#include <algorithm>

#include "platform/Engine.h"

namespace platform {

NullAudioBackend::NullAudioBackend(TimeSource now) : now_(std::move(now)) {}

double NullAudioBackend::Now() const {
  if (now_) return now_();
  Engine* e = Engine::Current();
  return e ? e->time.realtimeSinceStartup : 0.0;
}

bool NullAudioBackend::Finished(const Voice& v) const {
  if (v.loop) return false;
  double at = v.played + (v.paused ? 0.0 : Now() - v.resumedAt);
  return at >= v.length;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() || Finished(it->second) ? nullptr : &it->second;
}

VoiceId NullAudioBackend::Play(const PlayRequest& request) {
  if (!request.clip) return 0;
  std::erase_if(voices_, [this](const auto& kv) { return Finished(kv.second); });
  float pitch = std::max(request.pitch, 0.01f);
  VoiceId id = NextVoiceId();
  voices_[id] = Voice{request.clip->length() / pitch, 0.0, Now(), request.volume, request.loop, false};
  return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
  voices_.erase(voice);
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.paused == paused || Finished(it->second)) return;
  Voice& v = it->second;
  double now = Now();
  if (paused)
    v.played += now - v.resumedAt;
  else
    v.resumedAt = now;
  v.paused = paused;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.volume = volume;
}

bool NullAudioBackend::IsActive(VoiceId voice) const {
  return Find(voice) != nullptr;
}

bool NullAudioBackend::IsPaused(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && v->paused;
}

float NullAudioBackend::VolumeOf(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->volume : 0.f;
}

int NullAudioBackend::activeCount() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [this](const auto& kv) { return !Finished(kv.second); }));
}

}  // namespace platform
