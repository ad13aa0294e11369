#pragma once
// A component that plays clips through the audio service: one main voice plus overlapping one-shots.

#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  /// 0..1. Changes reach sounds already playing on the next update.
  float volume = 1.f;
  /// Speed and pitch together, clamped to [0.1, 3]; read when a sound starts.
  float pitch = 1.f;
  /// Play() repeats the clip until stopped.
  bool loop = false;
  /// Keeps playing (and timing) at volume 0.
  bool mute = false;
  /// Starts the clip when the object is shown (checked on the update after, so builders can set it).
  bool playOnAwake = false;
  /// Heard at full volume whatever AudioListener::volume is.
  bool ignoreListenerVolume = false;
  /// Keeps playing while AudioListener::pause is set.
  bool ignoreListenerPause = false;

  /// Plays `clip` from the start, replacing what Play started before; a paused source resumes.
  void Play();
  /// Plays `oneShotClip` once over whatever the source plays, at volume × volumeScale.
  void PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale = 1.f);
  /// Stops everything the source plays, one-shots included.
  void Stop();
  /// Pauses what the source plays now (sounds started later play); UnPause or Play resumes it.
  void Pause();
  void UnPause();
  /// Something of this source is sounding: started, not finished, not paused by Pause.
  bool isPlaying() const;
  /// Something of this source is held by Pause.
  bool isPaused() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Voice {
    VoiceId id = 0;
    float scale = 1.f;  ///< one-shot volume scale
    bool main = false;
    bool paused = false;  ///< held by Pause (the listener's pause is applied on top)
  };
  float HeardVolume() const;
  bool ListenerHolds() const;
  VoiceId StartVoice(const AudioClipPtr& c, float scale, bool oneShot);
  void Prune();
  void ApplyPause();
  /// Brings playing voices to the current volume and listener pause.
  void Sync();

  std::vector<Voice> voices_;
  bool heldByListener_ = false;  ///< listener pause as last applied
  float appliedVolume_ = -1.f;
  bool autoPlayPending_ = false;
};

}  // namespace platform
