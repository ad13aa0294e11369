#pragma once
// Sound through SDL_mixer: clips become chunks in the device format, one per pitch.

#include <SDL_mixer.h>

#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/PeakLimiter.h"

namespace platform {

class SdlMixerBackend : public AudioBackend {
 public:
  struct Options {
    int frequency = 44100;
    int outputChannels = 2;
    /// Mixing channels: how many sounds overlap.
    int mixChannels = 32;
    /// Channels kept for looping voices (music), so a flood of one-shots cannot take them.
    int loopChannels = 4;
    int chunkSize = 1024;
  };

  /// Opens the device; null, with one warning naming SDL's error, when it will not open.
  static std::unique_ptr<SdlMixerBackend> Open(const Options& options);
  static std::unique_ptr<SdlMixerBackend> Open() { return Open(Options{}); }
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  const char* name() const override { return "sdl_mixer"; }
  VoiceId Play(const PlayRequest& request) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsActive(VoiceId voice) const override;
  void MakeAhead(const std::vector<AudioClipPtr>& clips) override;
  void Update(double budgetSeconds) override;
  /// Voices waiting for their clip to be made.
  size_t waitingVoices() const { return waiting_.size(); }

  /// Converted copies held, one per (clip, pitch in hundredths).
  size_t cachedChunks() const { return cache_.size(); }
  /// Conversions done since opening (a cache hit does none).
  int conversions() const { return conversions_; }
  int deviceFrequency() const { return frequency_; }
  int deviceChannels() const { return channels_; }

 private:
  SdlMixerBackend() = default;
  struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const;
  };
  /// PCM in the device format and the chunk that points into it (QuickLoad does not copy).
  struct Converted {
    std::weak_ptr<const AudioClip> clip;
    std::vector<Uint8> pcm;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
  };
  using Key = std::pair<uint64_t, int>;

  /// A voice asked for before its clip was made: it starts once it is.
  struct Waiting {
    VoiceId id;
    PlayRequest request;
    bool paused = false;
  };
  Mix_Chunk* ChunkFor(const AudioClipPtr& clip, float pitch);
  /// Starts `request` on a channel as voice `id`; false when it could not.
  bool Start(const PlayRequest& request, VoiceId id);
  Waiting* FindWaiting(VoiceId voice);
  std::unique_ptr<Converted> Convert(const AudioClipPtr& clip, int pitchHundredths) const;
  int PickChannel(bool loop);
  int ChannelOf(VoiceId voice) const;

  int frequency_ = 0;
  int channels_ = 0;
  Uint16 format_ = 0;
  int loopChannels_ = 0;
  bool audioInit_ = false;
  bool mixerOpen_ = false;
  int conversions_ = 0;
  std::map<Key, std::unique_ptr<Converted>> cache_;
  std::vector<VoiceId> channelVoice_;  ///< voice last started on each channel
  /// Brings the headroom back after the mix (null when the device is not 16-bit).
  std::unique_ptr<PeakLimiter> limiter_;
  std::vector<Waiting> waiting_;
  std::deque<std::weak_ptr<const AudioClip>> ahead_;
};

}  // namespace platform
