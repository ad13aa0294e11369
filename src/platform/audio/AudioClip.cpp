/*
 * Builds shared sounds either from samples at hand or from a recipe that runs on first need. The
 * factories check the format and return null with a warning when it cannot work; a recipe clip
 * starts out unmade. Reading the samples or working through slices then drives the recipe until
 * Keep stores the result and marks the clip made. Making happens in const methods that change
 * mutable members, so a holder of a shared const clip can trigger it.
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
  // The constructor is private, which rules out std::make_shared, so the clip is allocated here
  // and handed to the shared pointer below.
  auto* clip = new AudioClip(std::move(name), sampleRate, channels, {});
  clip->knownFrames_ = knownFrames;
  clip->make_ = std::move(make);
  // The flag defaults to true for clips that arrive with samples; left so, this one would hand out
  // its empty vector.
  clip->made_ = false;
  return AudioClipPtr(clip);
}

AudioClipPtr AudioClip::Stepwise(std::string name, int sampleRate, int channels, int knownFrames,
                                 std::function<std::unique_ptr<ClipMaker>()> start) {
  if (!start || (channels != 1 && channels != 2) || sampleRate <= 0 || sampleRate > kMaxSampleRate) {
    LogWarning("AudioClip '{}': cannot be made ({} channels, {} Hz)", name, channels, sampleRate);
    return nullptr;
  }
  auto* clip = new AudioClip(std::move(name), sampleRate, channels, {});
  clip->knownFrames_ = knownFrames;
  clip->start_ = std::move(start);
  clip->made_ = false;
  return AudioClipPtr(clip);
}

bool AudioClip::MakeSome(size_t budget) const {
  if (made_) return true;
  // A Lazy clip has no steps to divide, so it is made whole here whatever the budget.
  if (!start_) {
    MakeNow();
    return true;
  }
  if (!maker_) maker_ = start_();
  if (!maker_) {
    Keep({});
    return true;
  }
  if (!maker_->Step(budget)) return false;
  Keep(maker_->Take());
  return true;
}

size_t AudioClip::workLeft() const {
  if (made_) return 0;
  // A Lazy clip's work is its sample count: 48000 known stereo frames give 96000. An unknown
  // length counts as 1, so a caller sees that something is left but not how much.
  if (!start_) return knownFrames_ > 0 ? static_cast<size_t>(knownFrames_) * static_cast<size_t>(channels_) : 1;
  if (!maker_) maker_ = start_();
  return maker_ ? maker_->workLeft() : 0;
}

void AudioClip::MakeNow() const {
  if (start_) {
    // Even an unlimited budget may leave Step unfinished, so it is repeated until the samples
    // exist.
    while (!MakeSome(SIZE_MAX)) {
    }
    return;
  }
  Keep(make_());
}

void AudioClip::Keep(std::vector<int16_t> made) const {
  maker_.reset();
  const size_t ch = static_cast<size_t>(channels_);
  // Bad output becomes a single silent frame, so later readers still find whole frames.
  if (made.empty() || made.size() % ch != 0) {
    LogWarning("AudioClip '{}': made {} samples, not whole {}-channel frames; silent", name_, made.size(),
               channels_);
    made.assign(ch, 0);
  }
  // With 1000 known stereo frames and 1800 samples made, the 900 frames are padded with zeros to
  // 2000 samples; a longer result is cut.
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
