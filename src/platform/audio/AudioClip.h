#pragma once
// A sound held as 16-bit PCM in memory.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class AudioClip;
/// Clips are shared: sources and the backend's conversion cache hold them.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  /// A clip from interleaved signed 16-bit samples (1 or 2 channels). Null, with a warning, when
  /// the data cannot be a sound: no samples, a bad rate or channel count, a partial last frame.
  static AudioClipPtr FromPcm(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  /// A clip whose samples are made by `make` the first time anyone needs them (a sound that is
  /// never played is never synthesized). `knownFrames` (-1: unknown) answers frames() and
  /// length() without making them.
  static AudioClipPtr Lazy(std::string name, int sampleRate, int channels, int knownFrames,
                           std::function<std::vector<int16_t>()> make);

  const std::vector<int16_t>& samples() const {
    Make();
    return samples_;
  }
  /// Sample frames (one sample per channel each).
  int frames() const {
    if (knownFrames_ >= 0) return knownFrames_;
    Make();
    return static_cast<int>(samples_.size()) / channels_;
  }
  /// Whether the samples exist yet.
  bool made() const { return !make_ || made_; }
  /// Seconds at pitch 1.
  float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }
  /// Unique for the run; caches key on it rather than on the address, which may be reused.
  uint64_t id() const { return id_; }

 private:
  AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
  void Make() const {
    if (make_) std::call_once(once_, [this] { MakeNow(); });
  }
  void MakeNow() const;
  std::string name_;
  int sampleRate_;
  int channels_;
  mutable std::vector<int16_t> samples_;
  uint64_t id_;
  int knownFrames_ = -1;
  std::function<std::vector<int16_t>()> make_;
  mutable std::once_flag once_;
  mutable bool made_ = false;
};

}  // namespace platform
