#pragma once
// What plays sound: the SDL_mixer device, silence, or a recording fake for tests.

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

/// One playing sound of a backend. Unique for the run across backends; 0 means none.
using VoiceId = uint64_t;

struct PlayRequest {
  AudioClipPtr clip;
  /// Heard volume 0..1, with the source's mute and the listener volume already applied.
  float volume = 1.f;
  /// Playback speed and pitch together (1 = as recorded).
  float pitch = 1.f;
  bool loop = false;
  /// Mixed over whatever the source already plays.
  bool oneShot = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  /// Starts a voice; 0 when nothing could play.
  virtual VoiceId Play(const PlayRequest& request) = 0;
  /// Unknown or finished voices are ignored by every call below.
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  /// Started and neither finished nor stopped; a paused voice is still active.
  virtual bool IsActive(VoiceId voice) const = 0;
  /// Clips to make before they are asked for, in this order. A backend that plays no samples
  /// ignores them.
  virtual void MakeAhead(const std::vector<AudioClipPtr>& clips) { (void)clips; }
  /// Once a frame: works for at most `budgetSeconds` on the clips that voices wait for, then on
  /// those to make ahead, and starts the voices whose clips are made.
  virtual void Update(double budgetSeconds) { (void)budgetSeconds; }

 protected:
  static VoiceId NextVoiceId();
};

}  // namespace platform
