#pragma once
// The last stage of the mix: voices are mixed with headroom (SDL_mixer adds them with hard
// clipping), and the limiter brings the level back while keeping every sample under a ceiling.

#include <cstddef>
#include <cstdint>

namespace platform {

/// Share of its volume every voice is mixed at. Several loud sounds at once (the first sale's
/// coins over a level-up) summed past full scale, and the mixer clipped them; at a half, twice
/// full scale fits.
inline constexpr float kVoiceHeadroom = 0.5f;

/// A peak limiter over interleaved 16-bit frames: it multiplies by a make-up gain and, where that
/// would pass the ceiling, lowers the gain at once (the frame never passes it) and lets it come
/// back over the release time.
class PeakLimiter {
 public:
  PeakLimiter(int sampleRate, int channels, float makeUpGain = 1.f / kVoiceHeadroom, float ceiling = 0.95f,
              float releaseSeconds = 0.08f);
  /// Processes `samples` (a whole number of frames) in place.
  void Process(int16_t* samples, size_t count);
  /// The gain reduction in force now (1: none).
  float reduction() const { return gain_; }

 private:
  int channels_;
  float makeUp_;
  float ceiling_;
  /// Share of the way back to 1 the gain goes each frame.
  float release_;
  float gain_ = 1.f;
};

}  // namespace platform
