/*
 * Plays clips on SDL_mixer channels, converting each clip and pitch to the device's format once
 * and caching the result. Play either starts a voice at once or, when the clip still needs much
 * work, queues it under an id that already answers to stop, pause and volume. Update spends its
 * time budget making queued and requested clips, then starts the voices that became ready. Each
 * channel remembers the id of the last voice put on it, which is how later calls find a voice. The
 * limiter runs on the summed mix.
 */
#include "platform/audio/SdlMixerBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"

namespace platform {

namespace {
// Keeps a pitch at one hundredth or more, so the rounded cache key never becomes zero.
constexpr float kMinPitch = 0.01f;
// A clip with less work than this to make is made when it is first played (a short effect takes
// well under a millisecond); a longer one (the music) starts once slices of frames have made it.
constexpr size_t kMakeAtOnce = 200'000;
// Samples of work between looks at the clock while making sounds.
constexpr size_t kSliceSamples = 8192;

/// A voice's channel volume: its own, with the mix's headroom.
int MixVolume(float v) {
  // SDL_mixer's full volume is 128, so a voice at 1 gets 64 and one at 0.8 gets 51.
  return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * kVoiceHeadroom * MIX_MAX_VOLUME));
}

void SDLCALL LimitMix(void* limiter, Uint8* stream, int len) {
  // SDL gives the length in bytes: 4096 bytes are 2048 samples, or 1024 stereo frames.
  static_cast<PeakLimiter*>(limiter)->Process(reinterpret_cast<int16_t*>(stream),
                                              static_cast<size_t>(len) / sizeof(int16_t));
}
}  // namespace

void SdlMixerBackend::ChunkDeleter::operator()(Mix_Chunk* c) const {
  // Halts any channel still playing it; the PCM it points into is freed by its owner afterwards.
  Mix_FreeChunk(c);
}

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(const Options& options) {
  std::unique_ptr<SdlMixerBackend> b(new SdlMixerBackend());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarning("Audio: no sound device ({}); the game plays silently", SDL_GetError());
    return nullptr;
  }
  // Set as each stage succeeds, so an early return lets the destructor undo exactly what was
  // opened.
  b->audioInit_ = true;
  if (Mix_OpenAudio(options.frequency, AUDIO_S16SYS, options.outputChannels, options.chunkSize) != 0) {
    LogWarning("Audio: cannot open the sound device ({}); the game plays silently", Mix_GetError());
    return nullptr;
  }
  b->mixerOpen_ = true;
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // The device may settle on another rate, format or channel count than requested; conversion and
  // the limiter must follow the actual ones.
  if (Mix_QuerySpec(&freq, &format, &channels) == 0) {
    LogWarning("Audio: the sound device opened without a format ({}); the game plays silently",
               Mix_GetError());
    return nullptr;
  }
  b->frequency_ = freq;
  b->format_ = format;
  b->channels_ = channels;
  if (format == AUDIO_S16SYS) {
    // Runs on the audio thread, after SDL_mixer has summed the channels.
    b->limiter_ = std::make_unique<PeakLimiter>(freq, channels);
    Mix_SetPostMix(LimitMix, b->limiter_.get());
  } else {
    LogWarning("Audio: the device mixes in format {:#x}, not 16-bit; sounds play without the limiter", format);
  }
  int mix = std::max(Mix_AllocateChannels(std::max(options.mixChannels, 2)), 1);
  // At least one channel stays outside the loop range, so one-shots have somewhere to play: with 8
  // mixing channels, a request for 10 loop channels gives 7.
  b->loopChannels_ = std::clamp(options.loopChannels, 0, mix - 1);
  Mix_ReserveChannels(b->loopChannels_);
  b->channelVoice_.assign(static_cast<size_t>(mix), 0);
  LogInfo("Audio: {} Hz, {} channels, {} mixing channels", freq, channels, mix);
  return b;
}

SdlMixerBackend::~SdlMixerBackend() {
  if (mixerOpen_) {
    // Unhooked first because the limiter is destroyed with this object and the audio thread must
    // not call into it by then. The cache is emptied while the mixer is still open, since freeing
    // a chunk deals with its channels.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    cache_.clear();
    Mix_CloseAudio();
  }
  if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Changes pitch by misstating the source rate: a 44100 Hz clip at 150 hundredths is converted as
// if it were 66150 Hz, so it comes out a third shorter and higher. Reading the samples here
// finishes a clip that is not made yet.
std::unique_ptr<SdlMixerBackend::Converted> SdlMixerBackend::Convert(const AudioClipPtr& clip,
                                                                     int pitchHundredths) const {
  // Playing at pitch p is playing the samples as if recorded at p times their rate.
  int srcRate = std::max(1, static_cast<int>(std::lround(clip->sampleRate() * (pitchHundredths / 100.0))));
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), srcRate, format_,
                        static_cast<Uint8>(channels_), frequency_) < 0) {
    LogWarning("Audio: cannot convert clip '{}' ({})", clip->name(), SDL_GetError());
    return nullptr;
  }
  auto out = std::make_unique<Converted>();
  out->clip = clip;
  size_t bytes = clip->samples().size() * sizeof(int16_t);
  // SDL converts in place, so the buffer needs room for the largest intermediate size, not just
  // for the source bytes.
  out->pcm.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(out->pcm.data(), clip->samples().data(), bytes);
  if (cvt.needed) {
    cvt.buf = out->pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
      LogWarning("Audio: cannot convert clip '{}' ({})", clip->name(), SDL_GetError());
      return nullptr;
    }
    out->pcm.resize(static_cast<size_t>(cvt.len_cvt));
  } else {
    out->pcm.resize(bytes);
  }
  if (out->pcm.empty()) return nullptr;
  // The chunk points into this buffer instead of copying it, so the buffer must not be resized
  // from here on and has to live as long as the chunk.
  out->chunk.reset(Mix_QuickLoad_RAW(out->pcm.data(), static_cast<Uint32>(out->pcm.size())));
  if (!out->chunk) {
    LogWarning("Audio: cannot load clip '{}' ({})", clip->name(), Mix_GetError());
    return nullptr;
  }
  return out;
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const AudioClipPtr& clip, float pitch) {
  // Pitches are rounded to hundredths so near-equal ones share a copy: 1.0 and 1.004 both give
  // 100.
  int hundredths = static_cast<int>(std::lround(std::max(pitch, kMinPitch) * 100.f));
  Key key{clip->id(), hundredths};
  if (auto it = cache_.find(key); it != cache_.end()) return it->second->chunk.get();
  // Copies of clips nobody holds any more go when a new one comes in.
  std::erase_if(cache_, [](const auto& kv) { return kv.second->clip.expired(); });
  auto converted = Convert(clip, hundredths);
  if (!converted) return nullptr;
  ++conversions_;
  Mix_Chunk* chunk = converted->chunk.get();
  cache_.emplace(key, std::move(converted));
  return chunk;
}

// Loops look from channel 0, one-shots from loopChannels_, so one-shots never occupy the reserved
// range. When nothing is free, the lowest id outside that range is halted: with 2 reserved
// channels and voices 7, 9, 30 and 12, channel 3 (voice 12) is taken.
int SdlMixerBackend::PickChannel(bool loop) {
  int n = static_cast<int>(channelVoice_.size());
  for (int ch = loop ? 0 : loopChannels_; ch < n; ++ch)
    if (!Mix_Playing(ch)) return ch;
  // Every channel busy: the oldest one-shot (lowest voice id) gives way to the new sound.
  int oldest = -1;
  for (int ch = loopChannels_; ch < n; ++ch)
    if (oldest < 0 || channelVoice_[static_cast<size_t>(ch)] < channelVoice_[static_cast<size_t>(oldest)])
      oldest = ch;
  if (oldest >= 0) Mix_HaltChannel(oldest);
  return oldest;
}

int SdlMixerBackend::ChannelOf(VoiceId voice) const {
  // Channels without a voice hold 0, so looking up id 0 would otherwise match one of them.
  if (voice == 0) return -1;
  auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
  return it == channelVoice_.end() ? -1 : static_cast<int>(it - channelVoice_.begin());
}

VoiceId SdlMixerBackend::Play(const PlayRequest& request) {
  if (!request.clip) return 0;
  // A Lazy stereo clip of 120000 known frames has 240000 samples of work and waits; one of 50000
  // frames has 100000 and is made during this call.
  if (!request.clip->made() && request.clip->workLeft() > kMakeAtOnce) {
    VoiceId id = NextVoiceId();
    waiting_.push_back({id, request});
    return id;
  }
  VoiceId id = NextVoiceId();
  return Start(request, id) ? id : 0;
}

bool SdlMixerBackend::Start(const PlayRequest& request, VoiceId id) {
  Mix_Chunk* chunk = ChunkFor(request.clip, request.pitch);
  if (!chunk) return false;
  int ch = PickChannel(request.loop);
  if (ch < 0) return false;
  // A channel keeps the volume of its previous voice, so the new one is set before playback
  // begins.
  Mix_Volume(ch, MixVolume(request.volume));
  int got = Mix_PlayChannel(ch, chunk, request.loop ? -1 : 0);
  if (got < 0) {
    LogWarning("Audio: cannot play '{}' ({})", request.clip->name(), Mix_GetError());
    return false;
  }
  // Overwrites the id of whatever played here before, so that older voice is no longer found.
  channelVoice_[static_cast<size_t>(got)] = id;
  return true;
}

// The pointer leads into the vector and holds only until waiting_ next changes.
SdlMixerBackend::Waiting* SdlMixerBackend::FindWaiting(VoiceId voice) {
  for (Waiting& w : waiting_)
    if (w.id == voice) return &w;
  return nullptr;
}

void SdlMixerBackend::MakeAhead(const std::vector<AudioClipPtr>& clips) {
  for (const AudioClipPtr& c : clips)
    if (c && !c->made()) ahead_.push_back(c);
}

// Time is checked between slices, so the last one may run past the budget, and a Lazy clip is made
// whole in one go. At 10,000,000 counter ticks a second, 0.004 s is 40,000 ticks.
void SdlMixerBackend::Update(double budgetSeconds) {
  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 end = SDL_GetPerformanceCounter() + static_cast<Uint64>(budgetSeconds * static_cast<double>(freq));
  // The clips voices wait for first, then the ones to make ahead, in order.
  auto next = [this]() -> const AudioClip* {
    for (const Waiting& w : waiting_)
      if (!w.request.clip->made()) return w.request.clip.get();
    while (!ahead_.empty()) {
      // The list does not keep clips alive: one that everybody has released is dropped without
      // being made.
      AudioClipPtr c = ahead_.front().lock();
      if (c && !c->made()) return c.get();
      ahead_.pop_front();
    }
    return nullptr;
  };
  while (SDL_GetPerformanceCounter() < end) {
    const AudioClip* clip = next();
    if (!clip) break;
    clip->MakeSome(kSliceSamples);
  }
  // The index moves on only past unmade clips, because erasing an entry shifts the next one into
  // its place.
  for (size_t i = 0; i < waiting_.size();) {
    Waiting& w = waiting_[i];
    if (!w.request.clip->made()) {
      ++i;
      continue;
    }
    // Copied because the erase below invalidates the reference, and removed before starting so
    // that SetPaused reaches the channel instead of the queue entry.
    const Waiting started = w;
    waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
    if (Start(started.request, started.id) && started.paused) SetPaused(started.id, true);
  }
}

void SdlMixerBackend::Stop(VoiceId voice) {
  if (Waiting* w = FindWaiting(voice)) {
    waiting_.erase(waiting_.begin() + (w - waiting_.data()));
    return;
  }
  int ch = ChannelOf(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  // Clearing the id makes later calls for this voice find nothing.
  channelVoice_[static_cast<size_t>(ch)] = 0;
}

void SdlMixerBackend::SetPaused(VoiceId voice, bool paused) {
  if (Waiting* w = FindWaiting(voice)) {
    w->paused = paused;
    return;
  }
  int ch = ChannelOf(voice);
  if (ch < 0) return;
  if (paused)
    Mix_Pause(ch);
  else
    Mix_Resume(ch);
}

void SdlMixerBackend::SetVolume(VoiceId voice, float volume) {
  if (Waiting* w = FindWaiting(voice)) {
    // Stored unscaled, since Start applies the headroom when the voice gets its channel.
    w->request.volume = volume;
    return;
  }
  int ch = ChannelOf(voice);
  if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

// Voices still waiting for their clip count as active. For the rest the channel must also be
// playing, because a finished voice's id stays on its channel; SDL_mixer reports a paused channel
// as playing, so paused voices stay active.
bool SdlMixerBackend::IsActive(VoiceId voice) const {
  for (const Waiting& w : waiting_)
    if (w.id == voice) return true;
  int ch = ChannelOf(voice);
  return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace platform
