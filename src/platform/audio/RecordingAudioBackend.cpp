/*
 * Adds a log of plays and stops to the silent clock-based backend, which still decides what is
 * active.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include <algorithm>

namespace platform {

VoiceId RecordingAudioBackend::Play(const PlayRequest& request) {
  VoiceId id = NullAudioBackend::Play(request);
  if (request.clip)
    plays.push_back({request.clip->name(), request.volume, request.pitch, request.loop, request.oneShot, id, Now(),
                     request.clip});
  return id;
}

void RecordingAudioBackend::Stop(VoiceId voice) {
  // Asked before the base class removes the voice; afterwards no voice would count as active and
  // no stop would be recorded.
  if (IsActive(voice)) {
    ++stops;
    stoppedAt.emplace_back(voice, Now());
  }
  NullAudioBackend::Stop(voice);
}

int RecordingAudioBackend::CountPlays(const std::string& clip) const {
  return static_cast<int>(
      std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return p.clip == clip; }));
}

}  // namespace platform
