/*
 * Simulates playback by arithmetic on a clock, so callers see voices start, pause and end without
 * a device. Play stores a voice's length and start time, and every later question compares the
 * time heard so far with that length. Nothing runs in the background: a finished voice stays in
 * the list until the next Play clears it, so queries go through Find, which hides it.
 */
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

// Adds the time banked before the last resume to the time since. A 2 s voice with 1.5 s played and
// resumed at 10.0 is finished at 10.5. A paused voice counts just the banked part.
bool NullAudioBackend::Finished(const Voice& v) const {
  if (v.loop) return false;
  double at = v.played + (v.paused ? 0.0 : Now() - v.resumedAt);
  return at >= v.length;
}

NullAudioBackend::Voice* NullAudioBackend::Entry(VoiceId voice) {
  // Voice ids only grow, and the list keeps the order they started in: a binary search finds one
  // (a sale's sources ask after dozens of voices for every coin).
  auto it = std::lower_bound(voices_.begin(), voices_.end(), voice,
                             [](const auto& kv, VoiceId id) { return kv.first < id; });
  return it == voices_.end() || it->first != voice ? nullptr : &it->second;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
  const Voice* v = const_cast<NullAudioBackend*>(this)->Entry(voice);
  return v == nullptr || Finished(*v) ? nullptr : v;
}

VoiceId NullAudioBackend::Play(const PlayRequest& request) {
  if (!request.clip) return 0;
  std::erase_if(voices_, [this](const auto& kv) { return Finished(kv.second); });
  // The floor keeps the division below from hitting zero; a 3 s clip at pitch 1.5 lasts 2 s.
  float pitch = std::max(request.pitch, 0.01f);
  VoiceId id = NextVoiceId();
  voices_.emplace_back(id, Voice{request.clip->length() / pitch, 0.0, Now(), request.volume, request.loop, false});
  return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
  std::erase_if(voices_, [voice](const auto& kv) { return kv.first == voice; });
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
  Voice* entry = Entry(voice);
  // Repeating the current state must do nothing: a second resume would move resumedAt forward and
  // lose the time heard since the first.
  if (entry == nullptr || entry->paused == paused || Finished(*entry)) return;
  Voice& v = *entry;
  double now = Now();
  if (paused)
    v.played += now - v.resumedAt;
  else
    v.resumedAt = now;
  v.paused = paused;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (Voice* v = Entry(voice)) v->volume = volume;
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
