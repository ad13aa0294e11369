/*
 * Checks sound from the samples up: building clips, sources playing them through a backend, and
 * the SDL_mixer backend itself. The source tests put a recording backend behind the global Audio
 * service, so calls on an AudioSource end up as entries in its `plays`, and engine frames of a
 * sixtieth of a second move the sounds on. Most mixer tests open a backend of their own under
 * SDL's dummy driver and hand it PlayRequests directly. Listener volume, listener pause and the
 * current backend are global, so the tests that play sound hold an AudioGlobals, which resets them
 * before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.f / 60.f;

/// A sine tone of `seconds` length.
AudioClipPtr Tone(const std::string& name, float seconds, int rate = 8000, int channels = 1) {
  // Frames, not samples: 0.5 s at 8000 is 4000 frames, and in stereo 8000 samples.
  size_t frames = static_cast<size_t>(seconds * static_cast<float>(rate));
  std::vector<int16_t> pcm(frames * static_cast<size_t>(channels));
  // Dividing the index by the channel count gives all samples of a frame the same value: in
  // stereo, samples 0 and 1 both come from frame 0.
  for (size_t i = 0; i < pcm.size(); ++i)
    pcm[i] =
        static_cast<int16_t>(8000 * std::sin(static_cast<double>(i / static_cast<size_t>(channels)) * 0.2));
  return AudioClip::FromPcm(name, rate, channels, std::move(pcm));
}

/// Restores the listener and the backend whatever a test left behind.
class AudioGlobals {
 public:
  AudioGlobals() { Reset(); }
  ~AudioGlobals() { Reset(); }
  // A copy would reset the globals when it went away, in the middle of a test.
  AudioGlobals(const AudioGlobals&) = delete;
  AudioGlobals& operator=(const AudioGlobals&) = delete;

 private:
  // Passing null to SetBackend brings back the silent default backend, the one named "null".
  static void Reset() {
    AudioListener::volume = 1.f;
    AudioListener::pause = false;
    Audio::SetBackend(nullptr);
  }
};

// One source with a one-second clip, in an empty scene, playing into a recording backend. Tests
// change the source's fields, let time pass with Run, and read `backend`.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    auto rec = std::make_unique<RecordingAudioBackend>();
    // The service takes ownership in the next step, so the plain pointer is kept first. It is good
    // until the backend is replaced.
    backend = rec.get();
    Audio::SetBackend(std::move(rec));
    engine.scenes.Register(0, "t", [](Scene&) {});
    engine.scenes.LoadScene(0);
    source = engine.scenes.GetActiveScene()->CreateGameObject("sound")->AddComponent<AudioSource>();
    source->clip = Tone("hit", 1.f);
  }

  void Run(float seconds) {
    // Rounded because the division may land just under a whole number: 0.9 s has to be 54 frames,
    // not 53.
    int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }

  // Declared first so that it is destroyed last: the engine and its sources go while the recording
  // backend is still in place.
  AudioGlobals globals;
  RecordingAudioBackend* backend = nullptr;
  Engine engine{3};
  AudioSource* source = nullptr;
};

// --- clips ---

struct BadPcm {
  // Also the test's name in the suite, so it has to be unique and free of spaces.
  const char* why;
  int rate;
  int channels;
  // Samples over all channels together, not frames.
  size_t samples;
};
// GoogleTest finds this by argument lookup and prints the reason instead of the struct's raw
// bytes.
void PrintTo(const BadPcm& c, std::ostream* os) {
  *os << c.why;
}

class AudioClipRejectTest : public ::testing::TestWithParam<BadPcm> {};

TEST_P(AudioClipRejectTest, BadPcmGivesNoClipAndAWarning) {
  LogCapture log;
  const BadPcm& c = GetParam();
  EXPECT_EQ(AudioClip::FromPcm("bad", c.rate, c.channels, std::vector<int16_t>(c.samples)), nullptr) << c.why;
  // Exactly one warning for each refused clip, and it has to name the clip.
  EXPECT_EQ(log.CountLevel(spdlog::level::warn), 1);
  EXPECT_TRUE(log.Contains("bad"));
}

// Each case breaks one rule only. ThreeChannels has 99 samples, which are whole frames, so the
// channel count is what is refused; HalfFrame has 101 samples in stereo, which leaves one over.
INSTANTIATE_TEST_SUITE_P(Cases, AudioClipRejectTest,
                         ::testing::Values(BadPcm{"NoChannels", 8000, 0, 100},
                                           BadPcm{"ThreeChannels", 8000, 3, 99}, BadPcm{"NoRate", 0, 1, 100},
                                           BadPcm{"NegativeRate", -44100, 1, 100},
                                           BadPcm{"Empty", 8000, 1, 0}, BadPcm{"HalfFrame", 8000, 2, 101}),
                         [](const auto& info) { return std::string(info.param.why); });

TEST(AudioClipTest, LengthCountsFramesNotSamples) {
  // 88200 samples in stereo are 44100 frames, so one second at 44100; counting samples would give
  // two.
  auto clip = AudioClip::FromPcm("s", 44100, 2, std::vector<int16_t>(44100 * 2));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->frames(), 44100);
  EXPECT_FLOAT_EQ(clip->length(), 1.f);
  EXPECT_NE(clip->id(), Tone("other", 0.1f)->id());
}

// --- sources on the recording backend ---

TEST_F(AudioTest, PlayRecordsAndEndsAfterTheClipLength) {
  source->volume = 0.8f;
  source->Play();
  ASSERT_EQ(backend->plays.size(), 1u);
  const AudioPlayRecord& r = backend->plays[0];
  EXPECT_EQ(r.clip, "hit");
  EXPECT_FLOAT_EQ(r.volume, 0.8f);
  EXPECT_FLOAT_EQ(r.pitch, 1.f);
  EXPECT_FALSE(r.loop);
  EXPECT_FALSE(r.oneShot);
  EXPECT_TRUE(source->isPlaying());
  // 0.9 s and then 1.1 s sit on either side of the one-second clip, so the test does not depend on
  // the exact frame in which it ends.
  Run(0.9f);
  EXPECT_TRUE(source->isPlaying());
  Run(0.2f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, RealTimeDrivesPlaybackAtTimeScaleZero) {
  // Game time stands still, yet the 66 frames below must still run the clip out.
  engine.time.timeScale = 0.f;
  source->Play();
  Run(1.1f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PitchIsRecordedAndShortensTheSound) {
  source->clip = Tone("spawn", 1.5f);
  source->pitch = 1.5f;
  source->Play();
  EXPECT_FLOAT_EQ(backend->plays.at(0).pitch, 1.5f);
  // 1.5 s at pitch 1.5 lasts 1 s. Without the pitch the sound would still be playing after 1.1 s.
  Run(0.9f);
  EXPECT_TRUE(source->isPlaying());
  Run(0.2f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsMixOverWhatPlays) {
  auto tick = Tone("tick", 0.5f);
  source->volume = 0.5f;
  source->Play();
  source->PlayOneShot(tick, 0.6f);
  source->PlayOneShot(tick);
  EXPECT_EQ(backend->activeCount(), 3) << "nothing was cut off";
  EXPECT_EQ(backend->stops, 0);
  ASSERT_EQ(backend->plays.size(), 3u);
  EXPECT_TRUE(backend->plays[1].oneShot);
  EXPECT_EQ(backend->plays[1].clip, "tick");
  // The one-shot's scale multiplies the source's volume: 0.5 * 0.6 is 0.3. Left out, the scale is
  // 1 and the volume stays 0.5.
  EXPECT_FLOAT_EQ(backend->plays[1].volume, 0.3f);
  EXPECT_FLOAT_EQ(backend->plays[2].volume, 0.5f);

  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(backend->activeCount(), 0) << "Stop ends the one-shots too";
}

TEST_F(AudioTest, OneShotAloneMakesTheSourcePlay) {
  source->PlayOneShot(Tone("tick", 0.5f));
  // The source's own clip was never started, so isPlaying has to count one-shots as well.
  EXPECT_TRUE(source->isPlaying());
  Run(0.6f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayAgainRestartsFromTheBeginning) {
  source->Play();
  Run(0.5f);
  source->Play();
  // The old voice is stopped before the new one starts, so the two never overlap as one-shots do.
  EXPECT_EQ(backend->stops, 1);
  EXPECT_EQ(backend->activeCount(), 1);
  // 1.2 s since the first Play, past its end, but only 0.7 s into the restart.
  Run(0.7f);
  EXPECT_TRUE(source->isPlaying()) << "the restart plays the whole clip again";
}

TEST_F(AudioTest, PauseHoldsThePlaceAndPlayOrUnPauseResumes) {
  source->Play();
  Run(0.5f);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  Run(3.f);
  EXPECT_TRUE(source->isPaused()) << "a paused sound does not run out";

  source->Play();  // resumes rather than restarting
  EXPECT_EQ(backend->plays.size(), 1u);
  EXPECT_TRUE(source->isPlaying());
  // The three paused seconds do not count: 0.5 + 0.4 is 0.9 s of the clip, and the next 0.2 takes
  // it past the end.
  Run(0.4f);
  EXPECT_TRUE(source->isPlaying());
  Run(0.2f);
  EXPECT_FALSE(source->isPlaying());

  // The sound has run out by now, so this Play starts a new one rather than resuming.
  source->Play();
  source->Pause();
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(source->isPaused());
}

TEST_F(AudioTest, LoopPlaysUntilStopped) {
  source->loop = true;
  source->Play();
  EXPECT_TRUE(backend->plays.at(0).loop);
  Run(5.f);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  // source->loop is still true here, so the one-shot has to leave it out by itself.
  source->PlayOneShot(source->clip);
  EXPECT_FALSE(backend->plays.back().loop) << "one-shots never loop";
}

struct VolumeCase {
  const char* name;
  float volume;
  float listener;
  bool ignoreListener;
  bool mute;
  // The volume the backend should be given once source, listener and mute are combined.
  float heard;
};
void PrintTo(const VolumeCase& c, std::ostream* os) {
  *os << c.name;
}

// AudioTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class AudioVolumeTest : public AudioTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(AudioVolumeTest, HeardVolumeCombinesSourceListenerAndMute) {
  const VolumeCase& c = GetParam();
  AudioListener::volume = c.listener;
  source->volume = c.volume;
  source->ignoreListenerVolume = c.ignoreListener;
  source->mute = c.mute;
  // Played only after the fields are set, so the recorded starting volume already includes them.
  source->Play();
  EXPECT_FLOAT_EQ(backend->plays.at(0).volume, c.heard) << c.name;
  EXPECT_TRUE(source->isPlaying()) << "muted sounds still play";
}

// Listener gives 0.8 * 0.5 = 0.4, a source that ignores the listener stays at 0.8, mute gives 0,
// and 1.7 is cut to 1.
INSTANTIATE_TEST_SUITE_P(Cases, AudioVolumeTest,
                         ::testing::Values(VolumeCase{"Plain", 0.8f, 1.f, false, false, 0.8f},
                                           VolumeCase{"Listener", 0.8f, 0.5f, false, false, 0.4f},
                                           VolumeCase{"IgnoresListener", 0.8f, 0.5f, true, false, 0.8f},
                                           VolumeCase{"Muted", 0.8f, 1.f, false, true, 0.f},
                                           VolumeCase{"Clamped", 1.7f, 1.f, false, false, 1.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, VolumeChangesReachPlayingSoundsOnTheNextUpdate) {
  source->volume = 0.2f;
  source->loop = true;
  source->Play();
  source->PlayOneShot(Tone("tick", 2.f), 0.5f);
  VoiceId music = backend->plays.at(0).voice;
  VoiceId tick = backend->plays.at(1).voice;
  source->volume = 0.8f;
  // Volumes are plain fields, so a change reaches voices already playing only when a frame passes
  // it on. The one-shot keeps its own scale: 0.8 * 0.5 is 0.4.
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(backend->VolumeOf(music), 0.8f);
  EXPECT_FLOAT_EQ(backend->VolumeOf(tick), 0.4f);
  AudioListener::volume = 0.5f;
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(backend->VolumeOf(music), 0.4f);
}

TEST_F(AudioTest, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
  auto* menu = engine.scenes.GetActiveScene()->CreateGameObject("menu")->AddComponent<AudioSource>();
  menu->clip = source->clip;
  menu->ignoreListenerPause = true;
  source->Play();
  menu->Play();
  AudioListener::pause = true;
  // Longer than the one-second clip, so the menu's sound ends while the held one stays where it
  // was.
  Run(2.f);
  EXPECT_TRUE(backend->IsPaused(backend->plays.at(0).voice));
  EXPECT_FALSE(menu->isPlaying()) << "its clip ran out meanwhile";
  source->PlayOneShot(Tone("tick", 0.5f));
  EXPECT_TRUE(backend->IsPaused(backend->plays.back().voice)) << "new sounds wait for the listener too";

  AudioListener::pause = false;
  Run(0.5f);
  EXPECT_TRUE(source->isPlaying()) << "the paused second is still to come";
  Run(0.6f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, HidingTheObjectSilencesItsSounds) {
  source->loop = true;
  source->Play();
  source->gameObject()->SetActive(false);
  // Checked with no frame in between: hiding has to stop the voices at once. The loop rules out a
  // sound that simply ended.
  EXPECT_EQ(backend->activeCount(), 0);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeUsesFieldsSetAfterAddComponent) {
  auto* music = engine.scenes.GetActiveScene()->CreateGameObject("music")->AddComponent<AudioSource>();
  // The clip is set after AddComponent has returned, so playing on awake has to wait for the first
  // frame; started any earlier, it would find no clip.
  music->clip = Tone("music", 3.f);
  music->playOnAwake = true;
  music->loop = true;
  engine.Frame(kFrame);
  ASSERT_EQ(backend->CountPlays("music"), 1);
  EXPECT_TRUE(backend->plays.back().loop);
}

TEST_F(AudioTest, MissingClipsWarnAndPlayNothing) {
  LogCapture log;
  source->clip = nullptr;
  source->Play();
  source->PlayOneShot(nullptr);
  EXPECT_TRUE(backend->plays.empty());
  // One warning from Play and one from PlayOneShot.
  EXPECT_EQ(log.CountLevel(spdlog::level::warn), 2);
  EXPECT_FALSE(source->isPlaying());
}

TEST(AudioServiceTest, DefaultsToSilenceThatStillKeepsTime) {
  AudioGlobals globals;
  EXPECT_STREQ(Audio::Backend().name(), "null");
  Engine engine;
  engine.scenes.Register(0, "t", [](Scene&) {});
  engine.scenes.LoadScene(0);
  auto* s = engine.scenes.GetActiveScene()->CreateGameObject("s")->AddComponent<AudioSource>();
  s->clip = Tone("a", 0.5f);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // 40 frames are about 0.67 s, longer than the clip. They pass much faster than that in reality,
  // so the silent backend has to go by the engine's time.
  for (int i = 0; i < 40; ++i) engine.Frame(kFrame);
  EXPECT_FALSE(s->isPlaying());
}

TEST(AudioServiceTest, ReplacingTheBackendEndsOldVoices) {
  AudioGlobals globals;
  double now = 0.0;
  // The clock stays at 0, so the first voice cannot run out by itself; it ends only because its
  // backend is replaced.
  Audio::SetBackend(std::make_unique<NullAudioBackend>([&] { return now; }));
  PlayRequest r;
  r.clip = Tone("a", 1.f);
  VoiceId old = Audio::Backend().Play(r);
  // 0 stands for no voice.
  ASSERT_NE(old, 0u);
  Audio::SetBackend(std::make_unique<NullAudioBackend>([&] { return now; }));
  EXPECT_FALSE(Audio::Backend().IsActive(old));
  // An id kept from the old backend must not come to name a different sound in the new one.
  EXPECT_NE(Audio::Backend().Play(r), old) << "voice ids are never reused across backends";
}

// --- SDL_mixer (SDL's dummy driver under ctest) ---

class SdlMixerTest : public ::testing::Test {
 protected:
  // The last argument leaves a driver that is already set alone, so the tests can be run on
  // another one. It has to come before the device is opened.
  SdlMixerTest() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
  AudioGlobals globals;
};

TEST_F(SdlMixerTest, OpensAndPlaysAtAnotherPitchFromACachedCopy) {
  auto mixer = SdlMixerBackend::Open();
  ASSERT_NE(mixer, nullptr);
  EXPECT_GT(mixer->deviceFrequency(), 0);
  auto clip = Tone("spawn", 3.f, 22050);
  PlayRequest r;
  r.clip = clip;
  r.pitch = 1.5f;
  VoiceId a = mixer->Play(r);
  ASSERT_NE(a, 0u);
  EXPECT_TRUE(mixer->IsActive(a));
  EXPECT_EQ(mixer->conversions(), 1);

  // Pitch is rounded to hundredths to find the copy: 1.504 becomes 1.50, the one made above.
  r.pitch = 1.504f;  // the same hundredth
  VoiceId b = mixer->Play(r);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(mixer->conversions(), 1) << "same clip and pitch reuse the resampled copy";
  r.pitch = 1.f;
  ASSERT_NE(mixer->Play(r), 0u);
  // The normal pitch needs a converted copy of its own, which is kept beside the one for 1.5.
  EXPECT_EQ(mixer->conversions(), 2);
  EXPECT_EQ(mixer->cachedChunks(), 2u);

  mixer->SetVolume(a, 0.3f);
  mixer->SetPaused(a, true);
  EXPECT_TRUE(mixer->IsActive(a)) << "paused is still active";
  mixer->SetPaused(a, false);
  mixer->Stop(a);
  EXPECT_FALSE(mixer->IsActive(a));
  // Both voices play the same cached copy, and stopping one must not end the other.
  EXPECT_TRUE(mixer->IsActive(b));
}

TEST_F(SdlMixerTest, FloodOfOneShotsNeitherFailsNorTakesTheLoop) {
  SdlMixerBackend::Options options;
  // Eight channels with one set aside for loops, against twenty ticks of two seconds each: later
  // ticks find no free channel and have to take one.
  options.mixChannels = 8;
  options.loopChannels = 1;
  auto mixer = SdlMixerBackend::Open(options);
  ASSERT_NE(mixer, nullptr);
  PlayRequest music;
  music.clip = Tone("music", 2.f);
  music.loop = true;
  VoiceId loop = mixer->Play(music);
  ASSERT_NE(loop, 0u);
  PlayRequest tick;
  tick.clip = Tone("tick", 2.f);
  tick.oneShot = true;
  std::vector<VoiceId> ticks;
  for (int i = 0; i < 20; ++i) ticks.push_back(mixer->Play(tick));
  // A full mixer still gives each one-shot a voice; an older one gives up its channel instead of
  // the new one being refused.
  for (VoiceId id : ticks) EXPECT_NE(id, 0u);
  EXPECT_TRUE(mixer->IsActive(loop));
  EXPECT_TRUE(mixer->IsActive(ticks.back()));
  EXPECT_FALSE(mixer->IsActive(ticks.front())) << "the oldest one-shot gave way";
}

TEST_F(SdlMixerTest, DropsCopiesOfClipsNobodyHolds) {
  auto mixer = SdlMixerBackend::Open();
  ASSERT_NE(mixer, nullptr);
  PlayRequest r;
  r.clip = Tone("a", 0.2f);
  ASSERT_NE(mixer->Play(r), 0u);
  r.clip = Tone("b", 0.2f);  // "a" is gone now
  ASSERT_NE(mixer->Play(r), 0u);
  // Two clips were played and one copy is left. The cache does not keep a clip alive, and the old
  // copy goes with the next Play, without an Update.
  EXPECT_EQ(mixer->cachedChunks(), 1u);
}

TEST_F(SdlMixerTest, SourcePlaysThroughTheDevice) {
  // Puts the SDL_mixer backend behind the global service, so the source below reaches it as it
  // would in the game.
  ASSERT_TRUE(Audio::OpenDevice());
  EXPECT_STREQ(Audio::Backend().name(), "sdl_mixer");
  Engine engine;
  engine.scenes.Register(0, "t", [](Scene&) {});
  engine.scenes.LoadScene(0);
  auto* s = engine.scenes.GetActiveScene()->CreateGameObject("s")->AddComponent<AudioSource>();
  s->clip = Tone("spawn", 1.f, 44100, 2);
  s->pitch = 1.5f;
  s->Play();
  s->PlayOneShot(s->clip, 0.5f);
  EXPECT_TRUE(s->isPlaying());
  engine.Frame(kFrame);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
}

/// A clip whose maker needs `steps` steps of `work` samples each (counted into `taken`).
struct SlowMaker : ClipMaker {
  SlowMaker(int steps, size_t work, int* taken) : left(steps), work(work), taken(taken) {}
  // Ignores the amount it is asked for, so each call is one step. With 5 steps the fifth call
  // returns true, which means the clip is done.
  bool Step(size_t) override {
    ++*taken;
    return --left <= 0;
  }
  // Held at zero because a negative count turned into size_t would become an enormous amount of
  // work.
  size_t workLeft() const override { return static_cast<size_t>(std::max(left, 0)) * work; }
  // As many samples as SlowClip promises in advance: 44100 mono frames.
  std::vector<int16_t> Take() override { return std::vector<int16_t>(44100, 1000); }
  int left;
  size_t work;
  // Belongs to the test and is written on each step, so it has to live as long as the clip may
  // still be made.
  int* taken;
};

/// A clip as long to make as the music (a million samples of work a step).
AudioClipPtr SlowClip(const std::string& name, int steps, int* taken, size_t work = 1'000'000) {
  // Format and length are given in advance, so they are known before any sample exists. The maker
  // comes from a function that captures by value, as it may be called after SlowClip has returned.
  return AudioClip::Stepwise(name, 44100, 1, 44100,
                             [steps, work, taken] { return std::make_unique<SlowMaker>(steps, work, taken); });
}

TEST_F(SdlMixerTest, ALongClipNotMadeYetPlaysOnceFramesHaveMadeIt) {
  auto mixer = SdlMixerBackend::Open();
  ASSERT_NE(mixer, nullptr);
  int taken = 0;
  PlayRequest music;
  music.clip = SlowClip("music", 5, &taken);
  music.loop = true;
  const VoiceId id = mixer->Play(music);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(taken, 0) << "playing it made none of it";
  EXPECT_FALSE(music.clip->made());
  EXPECT_TRUE(mixer->IsActive(id)) << "a voice that waits for its clip counts as playing";
  EXPECT_EQ(mixer->waitingVoices(), 1u);
  // A waiting voice has to accept calls on its id before it has any sound.
  mixer->SetVolume(id, 0.4f);
  // The limit of 100 makes a clip that never gets ready fail the test instead of hanging it.
  for (int frame = 0; frame < 100 && !music.clip->made(); ++frame) mixer->Update(0.004);
  EXPECT_TRUE(music.clip->made());
  // Exactly the five steps it needs, so the clip was made once and not begun again.
  EXPECT_EQ(taken, 5);
  EXPECT_EQ(mixer->waitingVoices(), 0u) << "it started, as the voice it was given";
  EXPECT_TRUE(mixer->IsActive(id));
  mixer->Stop(id);
  EXPECT_FALSE(mixer->IsActive(id));

  // Stopped while it waits, it never starts.
  int taken2 = 0;
  PlayRequest later;
  later.clip = SlowClip("later", 3, &taken2);
  const VoiceId stopped = mixer->Play(later);
  mixer->Stop(stopped);
  EXPECT_FALSE(mixer->IsActive(stopped));
  // Updates go on after the stop, to show that the voice does not come back.
  for (int frame = 0; frame < 10; ++frame) mixer->Update(0.004);
  EXPECT_FALSE(mixer->IsActive(stopped));
  EXPECT_EQ(mixer->waitingVoices(), 0u);
}

TEST_F(SdlMixerTest, ClipsMadeAheadAreReadyBeforeTheyAreAskedForAndShortOnesPlayAtOnce) {
  auto mixer = SdlMixerBackend::Open();
  ASSERT_NE(mixer, nullptr);
  int takenA = 0, takenB = 0;
  AudioClipPtr a = SlowClip("a", 3, &takenA), b = SlowClip("b", 3, &takenB);
  mixer->MakeAhead({a, b});
  // Waits for `b` only; `a` comes first in the list and has to be made by then too.
  for (int frame = 0; frame < 100 && !b->made(); ++frame) mixer->Update(0.004);
  EXPECT_TRUE(a->made());
  EXPECT_TRUE(b->made());
  // A short effect not made yet is made when it plays, and plays at once.
  int takenC = 0;
  PlayRequest click;
  // One step of 2000 samples, against three million for each clip above: little enough to be made
  // inside Play, with no Update before the checks.
  click.clip = SlowClip("click", 1, &takenC, 2000);
  const VoiceId id = mixer->Play(click);
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(click.clip->made());
  EXPECT_EQ(mixer->waitingVoices(), 0u);
}

TEST_F(SdlMixerTest, TheServiceMakesNothingOnTheFirstFrame) {
  ASSERT_TRUE(Audio::OpenDevice());
  int taken = 0;
  AudioClipPtr music = SlowClip("music", 4, &taken);
  Audio::MakeAhead({music});
  // The first update makes nothing even with a clip already waiting in line; the ones after it do
  // the work.
  Audio::Update();
  EXPECT_EQ(taken, 0) << "the first frame waits for no sound";
  for (int frame = 0; frame < 100 && !music->made(); ++frame) Audio::Update();
  EXPECT_TRUE(music->made());
}

TEST(AudioDeviceTest, FailingDeviceFallsBackToSilenceWithOneLine) {
  AudioGlobals globals;
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied at once because setenv may invalidate the pointer from getenv. An empty optional means
  // the variable was not set, which is not the same as set to an empty string.
  std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  EXPECT_FALSE(Audio::OpenDevice());
  EXPECT_STREQ(Audio::Backend().name(), "null");
  // One line in the whole log, and it is the warning: a missing device is reported once and the
  // game goes on silently.
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.CountLevel(spdlog::level::warn), 1);
  // Put back because the variable belongs to the whole process, and SdlMixerTest does not replace
  // a value it finds there, so the unknown driver would stay.
  if (saved)
    setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
