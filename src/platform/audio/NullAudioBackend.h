#pragma once
// Plays nothing, but keeps time: a voice is active for its clip's length at its pitch.

#include <functional>
#include <utility>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

/// For runs without a sound device (headless, or when the device would not open).
class NullAudioBackend : public AudioBackend {
 public:
  /// Seconds of real time; the default reads the current engine's simulated real time.
  using TimeSource = std::function<double()>;
  explicit NullAudioBackend(TimeSource now = {});

  const char* name() const override { return "null"; }
  VoiceId Play(const PlayRequest& request) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsActive(VoiceId voice) const override;

  bool IsPaused(VoiceId voice) const;
  /// Current volume of an active voice (0 when unknown).
  float VolumeOf(VoiceId voice) const;
  /// Voices started and not yet finished or stopped.
  int activeCount() const;

 protected:
  /// Seconds of real time now, from the time source.
  double Now() const;

 private:
  struct Voice {
    double length;     ///< seconds at its pitch
    double played;     ///< seconds heard before the last resume
    double resumedAt;  ///< time of the last start or resume
    float volume;
    bool loop;
    bool paused;
  };
  bool Finished(const Voice& v) const;
  const Voice* Find(VoiceId voice) const;
  /// The voice's entry (finished or not), or null.
  Voice* Entry(VoiceId voice);

  TimeSource now_;
  /// A flat list rather than a map: a sale starts hundreds of voices a second, and the list
  /// keeps its room, so starting one allocates nothing.
  std::vector<std::pair<VoiceId, Voice>> voices_;
};

}  // namespace platform
