/*
 * Scales 16-bit frames in place with a gain that drops at once on a loud frame and recovers
 * slowly, carried from one buffer to the next.
 */
#include "platform/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace platform {

PeakLimiter::PeakLimiter(int sampleRate, int channels, float makeUpGain, float ceiling, float releaseSeconds)
    : channels_(std::max(channels, 1)),
      makeUp_(makeUpGain),
      ceiling_(ceiling * 32767.f),
      release_(1.f - std::exp(-1.f / (std::max(releaseSeconds, 1e-4f) * static_cast<float>(std::max(sampleRate, 1))))) {}

void PeakLimiter::Process(int16_t* samples, size_t count) {
  const size_t frames = count / static_cast<size_t>(channels_);
  for (size_t f = 0; f < frames; ++f) {
    int16_t* frame = samples + f * static_cast<size_t>(channels_);
    float peak = 0.f;
    for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::abs(static_cast<float>(frame[c])));
    peak *= makeUp_;
    // Recovery comes before the peak test, so the gain used is the one tested. A peak of 30000
    // doubled to 60000 against a ceiling near 31129 sets the gain to about 0.519.
    gain_ += (1.f - gain_) * release_;
    if (peak * gain_ > ceiling_) gain_ = ceiling_ / peak;
    const float g = makeUp_ * gain_;
    for (int c = 0; c < channels_; ++c)
      frame[c] = static_cast<int16_t>(std::clamp(std::lround(static_cast<float>(frame[c]) * g), -32768L, 32767L));
  }
}

}  // namespace platform
