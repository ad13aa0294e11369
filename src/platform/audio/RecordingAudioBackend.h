#pragma once
// Test fake: plays nothing, keeps time like the null backend and records every play.

#include <string>
#include <vector>

#include "platform/audio/NullAudioBackend.h"

namespace platform {

struct AudioPlayRecord {
  std::string clip;
  float volume = 1.f;  ///< heard volume (mute and listener volume applied)
  float pitch = 1.f;
  bool loop = false;
  bool oneShot = false;
  VoiceId voice = 0;
};

class RecordingAudioBackend : public NullAudioBackend {
 public:
  using NullAudioBackend::NullAudioBackend;

  const char* name() const override { return "recording"; }
  VoiceId Play(const PlayRequest& request) override;
  void Stop(VoiceId voice) override;

  /// Every play, oldest first.
  std::vector<AudioPlayRecord> plays;
  /// Stop calls for voices that were still active.
  int stops = 0;

  /// Plays of the clip with this name.
  int CountPlays(const std::string& clip) const;
  void Clear() {
    plays.clear();
    stops = 0;
  }
};

}  // namespace platform
