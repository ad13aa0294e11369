// The sounds of the first sale and level-up on the real main scene, mixed again the way the
// device mixes them (SDL_mixer's channel volumes and its clipping sum, then the limiter): no
// sample is clipped, and the mix stays loud.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/ShopPrice.h"
#include "platform/audio/PeakLimiter.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/render/Assets.h"
#include "support/MainSceneFlow.h"

using namespace platform;
using testsupport::MainSceneFlow;

namespace {

constexpr int kRate = 44100;

struct MixCounts {
  long clipped = 0;  ///< samples the mixer's sum pinned at full scale
  int peak = 0;      ///< loudest sample of the output
  long overCeiling = 0;
};

/// SDL_mixer's channel volume of a voice (0..128), with the mix's headroom.
int ChannelVolume(float volume, float headroom) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * headroom * 128));
}

/// One voice added into a stereo buffer from `start` frames on, at `pitch`, with clipping as the
/// mixer adds: each sample's sum is pinned at the 16-bit range.
void AddVoice(std::vector<int32_t>& mix, const AudioClip& clip, long start, long end, float pitch, int volume,
              bool loop) {
  const std::vector<int16_t>& s = clip.samples();
  const int ch = clip.channels();
  const long frames = static_cast<long>(s.size()) / ch;
  const double step = static_cast<double>(clip.sampleRate()) * pitch / kRate;
  const long total = static_cast<long>(mix.size() / 2);
  for (long f = std::max(0L, start); f < std::min(end, total); ++f) {
    long src = static_cast<long>((f - start) * step);
    if (src >= frames) {
      if (!loop) break;
      src %= frames;
    }
    for (int c = 0; c < 2; ++c) {
      const int v = s[static_cast<size_t>(src * ch + (ch == 2 ? c : 0))] * volume / 128;
      int32_t& out = mix[static_cast<size_t>(f * 2 + c)];
      out = std::clamp(out + v, -32768, 32767);
    }
  }
}

MixCounts Mix(const RecordingAudioBackend& rec, double from, double to, float headroom, bool limit) {
  std::vector<int32_t> mix(static_cast<size_t>((to - from) * kRate) * 2, 0);
  // The music plays under everything, as from the start of the game.
  if (AudioClipPtr music = Assets::Get().GetClip("BackgroundMusic"))
    AddVoice(mix, *music, 0, static_cast<long>(mix.size() / 2), 1.f, ChannelVolume(0.2f, headroom), true);
  for (const AudioPlayRecord& p : rec.plays) {
    if (!p.source || p.at < from || p.at >= to) continue;
    double stop = to;
    for (const auto& [voice, at] : rec.stoppedAt)
      if (voice == p.voice) stop = std::min(stop, at);
    AddVoice(mix, *p.source, static_cast<long>((p.at - from) * kRate), static_cast<long>((stop - from) * kRate),
             p.pitch, ChannelVolume(p.volume, headroom), p.loop);
  }
  MixCounts counts;
  std::vector<int16_t> out(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) {
    counts.clipped += mix[i] >= 32767 || mix[i] <= -32768 ? 1 : 0;
    out[i] = static_cast<int16_t>(mix[i]);
  }
  if (limit) PeakLimiter(kRate, 2).Process(out.data(), out.size());
  for (int16_t v : out) {
    counts.peak = std::max(counts.peak, std::abs(static_cast<int>(v)));
    counts.overCeiling += std::abs(static_cast<int>(v)) > 0.95 * 32767 + 1 ? 1 : 0;
  }
  return counts;
}

TEST(SoundMixTest, TheFirstSaleAndLevelUpClipNoSample) {
  MainSceneFlow f({{"Tutorial", 1},
                   {"Slot_6", 5},
                   {"SellHintShown", 1},
                   {"LevelProgress", game::ShopPrice::GetLvlProgress(1, 0) - 1}});
  ASSERT_TRUE(f.started);
  RecordingAudioBackend& rec = f.RecordSounds();
  const double from = f.engine().time.realtimeSinceStartup;
  ASSERT_TRUE(f.CompleteLevelBySale());
  f.Run(3);
  const double to = f.engine().time.realtimeSinceStartup;
  ASSERT_GT(rec.CountPlays("LevelCompleted"), 0);
  ASSERT_GT(rec.plays.size(), 30u) << "a sale's worth of sounds";
  const MixCounts mixed = Mix(rec, from, to, kVoiceHeadroom, true);
  EXPECT_EQ(mixed.clipped, 0) << "the mixer's sum stays in range";
  EXPECT_EQ(mixed.overCeiling, 0) << "the limiter keeps under its ceiling";
  // Not bought by making everything quiet: the loud moments still reach near the ceiling.
  EXPECT_GT(mixed.peak, 0.6 * 32767);
  const MixCounts full = Mix(rec, from, to, 1.f, false);
  RecordProperty("clipped_without_headroom", static_cast<int>(full.clipped));
}

}  // namespace
