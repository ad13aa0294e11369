/*
 * Turns raw 16-bit samples into a clip only after the channel count, rate and length pass their
 * checks; a refusal logs a warning and returns null. Each clip built takes the next id, starting
 * at 1.
 */
#include "platform/AudioClip.h"

#include "platform/Log.h"

namespace platform {

namespace {
uint64_t nextClipId = 0;
constexpr int kMaxSampleRate = 384000;
}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)),
      id_(++nextClipId) {}

AudioClipPtr AudioClip::FromPcm(std::string name, int sampleRate, int channels,
                                std::vector<int16_t> samples) {
  if (channels != 1 && channels != 2) {
    LogWarning("AudioClip '{}': {} channels; only mono and stereo are supported", name, channels);
    return nullptr;
  }
  if (sampleRate <= 0 || sampleRate > kMaxSampleRate) {
    LogWarning("AudioClip '{}': sample rate {} Hz is out of range", name, sampleRate);
    return nullptr;
  }
  // A stereo buffer of 7 samples is refused, since 7 % 2 leaves half a frame. The channel check
  // has to come first: it keeps this divisor from being zero.
  if (samples.empty() || samples.size() % static_cast<size_t>(channels) != 0) {
    LogWarning("AudioClip '{}': {} samples do not make whole {}-channel frames", name, samples.size(),
               channels);
    return nullptr;
  }
  return AudioClipPtr(new AudioClip(std::move(name), sampleRate, channels, std::move(samples)));
}

}  // namespace platform
