#pragma once
// Test fake: plays nothing, keeps time like the null backend and records every play.

#include <string>
#include <utility>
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
  /// Real time of the play (the time source's seconds), and the clip itself, to mix it again.
  double at = 0;
  AudioClipPtr source;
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
  /// When each of those voices was stopped.
  std::vector<std::pair<VoiceId, double>> stoppedAt;

  /// Plays of the clip with this name.
  int CountPlays(const std::string& clip) const;
  void Clear() {
    plays.clear();
    stops = 0;
    stoppedAt.clear();
  }
};

}  // namespace platform
