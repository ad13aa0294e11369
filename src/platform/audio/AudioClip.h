#pragma once
// A sound held as 16-bit PCM in memory.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip;
/// Clips are shared: sources and the backend's conversion cache hold them.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// Makes a clip's samples a slice at a time (see AudioClip::Stepwise).
class ClipMaker {
 public:
  virtual ~ClipMaker() = default;
  /// Works on for about `budget` samples of work; true once the samples are ready.
  virtual bool Step(size_t budget) = 0;
  /// Samples of work left, roughly.
  virtual size_t workLeft() const = 0;
  /// The samples, once Step said they are ready.
  virtual std::vector<int16_t> Take() = 0;
};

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
  /// As Lazy, made by the maker `start` gives the first time anyone works on the clip: MakeSome
  /// makes it a slice at a time (a backend makes sounds ahead of need so), and samples() finishes
  /// it at once when it is asked for first.
  static AudioClipPtr Stepwise(std::string name, int sampleRate, int channels, int knownFrames,
                               std::function<std::unique_ptr<ClipMaker>()> start);
  /// Works on the samples for about `budget` samples of work; true once they exist.
  bool MakeSome(size_t budget) const;
  /// Samples of work left before the samples exist, roughly (0 once they do).
  size_t workLeft() const;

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
  bool made() const { return made_; }
  /// Seconds at pitch 1.
  float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }
  /// Unique for the run; caches key on it rather than on the address, which may be reused.
  uint64_t id() const { return id_; }

 private:
  AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
  void Make() const {
    if (!made_) MakeNow();
  }
  void MakeNow() const;
  /// Takes what a maker made as the samples.
  void Keep(std::vector<int16_t> made) const;
  std::string name_;
  int sampleRate_;
  int channels_;
  mutable std::vector<int16_t> samples_;
  uint64_t id_;
  int knownFrames_ = -1;
  std::function<std::vector<int16_t>()> make_;
  std::function<std::unique_ptr<ClipMaker>()> start_;
  mutable std::unique_ptr<ClipMaker> maker_;
  // Clips are made on the main thread only: the backends' own threads read made samples.
  mutable bool made_ = true;
};

}  // namespace platform
