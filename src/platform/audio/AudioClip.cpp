/*
 * Builds clips either from samples at hand or from a function run on first need. Both factories
 * refuse unusable formats with a warning and a null result, so a constructed clip has one or two
 * channels and a positive rate. For a lazy clip, the header's call_once leads to MakeNow, which
 * repairs bad output instead of failing, because the clip is already shared by then.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/Log.h"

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

AudioClipPtr AudioClip::Lazy(std::string name, int sampleRate, int channels, int knownFrames,
                             std::function<std::vector<int16_t>()> make) {
  if (!make || (channels != 1 && channels != 2) || sampleRate <= 0 || sampleRate > kMaxSampleRate) {
    LogWarning("AudioClip '{}': cannot be made ({} channels, {} Hz)", name, channels, sampleRate);
    return nullptr;
  }
  // The length and maker are set through this non-const pointer before the clip is handed out as
  // const.
  auto* clip = new AudioClip(std::move(name), sampleRate, channels, {});
  clip->knownFrames_ = knownFrames;
  clip->make_ = std::move(make);
  return AudioClipPtr(clip);
}

void AudioClip::MakeNow() const {
  // If the maker throws, nothing has been stored and call_once lets a later caller try again.
  std::vector<int16_t> made = make_();
  const size_t ch = static_cast<size_t>(channels_);
  if (made.empty() || made.size() % ch != 0) {
    LogWarning("AudioClip '{}': made {} samples, not whole {}-channel frames; silent", name_, made.size(),
               channels_);
    made.assign(ch, 0);
  }
  // Surplus samples are cut and missing ones become silence: a stereo clip announced as 100 frames
  // ends with exactly 200 samples, even when the maker returned none.
  if (knownFrames_ >= 0 && made.size() / ch != static_cast<size_t>(knownFrames_)) {
    // Keep the length that was already answered.
    made.resize(static_cast<size_t>(knownFrames_) * ch, 0);
  }
  samples_ = std::move(made);
  made_ = true;
}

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
  if (samples.empty() || samples.size() % static_cast<size_t>(channels) != 0) {
    LogWarning("AudioClip '{}': {} samples do not make whole {}-channel frames", name, samples.size(),
               channels);
    return nullptr;
  }
  return AudioClipPtr(new AudioClip(std::move(name), sampleRate, channels, std::move(samples)));
}

}  // namespace platform
