// The sound component: what plays, at which pitch and volume, behind the two switches.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "feedback/AudioBuilder.h"
#include "feedback/AudioManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/render/Assets.h"
#include "rewards/FortuneController.h"
#include "settings/AudioController.h"
#include "support/SceneFixture.h"

namespace {

using game::AudioManager;
using game::AudioManagerType;
using game::Sound;
using platform::AudioClip;
using platform::AudioClipPtr;

// Checks the sound component against a backend that records each play with its clip, pitch and
// volume. Clip makes constant-sample clips, 0.1 s long by default (4410 frames at 44100 Hz), whose
// names identify them in the record. Make and MakeFull build the component in a scene, and the
// tests call it directly or through the settings and the wheel, then read the recorded plays.
// Stored switches have to be written before the component is built, because it takes them over
// when it starts. One test runs on the real sound files instead of generated clips.
AudioClipPtr Clip(const std::string& name, int frames = 4410) {
  return AudioClip::FromPcm(name, 44100, 1, std::vector<int16_t>(static_cast<size_t>(frames), 1000));
}

class AudioManagerTest : public ::testing::Test, public testsupport::SceneFixture {
 protected:
  AudioManagerTest() {
    auto rec = std::make_unique<platform::RecordingAudioBackend>();
    // SetBackend takes ownership, so only this raw pointer is kept for reading the record. It is
    // valid until the destructor sets another backend.
    backend = rec.get();
    platform::Audio::SetBackend(std::move(rec));
  }
  ~AudioManagerTest() override {
    // The scenes go first, so the components are torn down while the recording backend still
    // exists.
    engine.scenes.UnloadAll();
    platform::Audio::SetBackend(nullptr);
  }

  /// A sound component with entries for `names` (music loops) and an impact pool of `pool` clips.
  AudioManager* Make(const std::vector<Sound>& names, int pool = 3) {
    AudioManager* audio = nullptr;
    Build([&](platform::Scene& s) {
      audio = s.CreateGameObject("Audio")->AddComponent<AudioManager>();
      for (Sound n : names) {
        AudioManagerType e;
        e.name = n;
        e.clip = Clip(std::string(game::SoundName(n)));
        e.loop = n == Sound::BackgroundMusic;
        // Half volume on the entries makes them distinct from volumes that come from elsewhere,
        // such as 0.2 for the starting music and 0.75 for the give ticks.
        e.volume = 0.5f;
        audio->sounds.push_back(e);
      }
      for (int i = 0; i < pool; ++i) audio->soundsHitGround.push_back(Clip("Hit" + std::to_string(i + 1)));
    });
    // Lets the component start before the caller gets it. Music that is switched on is then
    // already in the record, so tests that want later plays only call backend->Clear() first.
    Step();
    return audio;
  }
  // Gives every sound an entry except WoodPillar, which leaves one known name for the missing-name
  // test. The table therefore holds kSoundCount - 1 entries.
  AudioManager* MakeFull(int pool = 3) {
    std::vector<Sound> all;
    for (int i = 0; i < game::kSoundCount; ++i)
      if (static_cast<Sound>(i) != Sound::WoodPillar) all.push_back(static_cast<Sound>(i));
    return Make(all, pool);
  }
  // Null while nothing has been played. The pointer leads into the growing record, so call this
  // again after each play instead of keeping the result.
  const platform::AudioPlayRecord* Last() const {
    return backend->plays.empty() ? nullptr : &backend->plays.back();
  }
  /// Plays other than the music.
  int EffectPlays() const {
    int n = 0;
    for (const auto& p : backend->plays) n += p.clip != "BackgroundMusic";
    return n;
  }

  platform::RecordingAudioBackend* backend = nullptr;
};

TEST_F(AudioManagerTest, EmptyStoreStartsTheMusicLoopingUnderTheEffects) {
  AudioManager* audio = MakeFull();
  EXPECT_TRUE(audio->isSoundOn);
  EXPECT_TRUE(audio->isMusicOn);
  ASSERT_EQ(backend->CountPlays("BackgroundMusic"), 1);
  const auto& music = backend->plays.front();
  EXPECT_TRUE(music.loop);
  EXPECT_FALSE(music.oneShot);
  // The entry says 0.5, yet the music starts at 0.2, which is a factor of 0.4 under the scaling
  // that MusicVolumeScalesTheEntryVolume checks.
  EXPECT_FLOAT_EQ(music.volume, 0.2f);
  EXPECT_EQ(AudioManager::Instance, audio);
}

TEST_F(AudioManagerTest, EffectsSwitchOffSilencesEveryEffectButNotTheMusic) {
  // Written before MakeFull, since the component reads the switch as it starts.
  store.SetInt(game::keys::Sound.name, 0);
  AudioManager* audio = MakeFull();
  audio->Play(Sound::Purchase);
  audio->Play(std::string("Sale"));
  audio->PlayClick();
  audio->PlayGiveOre();
  audio->PlayRandomHitGround();
  EXPECT_EQ(EffectPlays(), 0);
  EXPECT_EQ(backend->CountPlays("BackgroundMusic"), 1);

  // Turning the switch on at run time takes effect at once, without building the component again.
  audio->ChangeSoundStatus(true);
  audio->Play(Sound::Purchase);
  EXPECT_EQ(backend->CountPlays("Purchase"), 1);
}

TEST_F(AudioManagerTest, SpawnPickPlaysAtPitchOneAndAHalfEverythingElseAtOne) {
  AudioManager* audio = MakeFull();
  audio->Play(Sound::SpawnPick);
  ASSERT_NE(Last(), nullptr);
  EXPECT_EQ(Last()->clip, "SpawnPick");
  EXPECT_TRUE(Last()->oneShot);
  EXPECT_FLOAT_EQ(Last()->pitch, 1.5f);
  EXPECT_FLOAT_EQ(Last()->volume, 0.5f);
  for (Sound s : {Sound::Sale2, Sound::CrunchOre, Sound::MagicEffect, Sound::BtnClick2}) {
    audio->Play(s);
    EXPECT_EQ(Last()->clip, game::SoundName(s));
    EXPECT_FLOAT_EQ(Last()->pitch, 1.f) << game::SoundName(s);
  }
  // Overlapping one-shots: a second request does not cut the first.
  audio->Play(Sound::Sale2);
  EXPECT_EQ(backend->stops, 0);
}

TEST_F(AudioManagerTest, RequestByTextRestartsTheSourceAtItsLastPitch) {
  AudioManager* audio = MakeFull();
  audio->Play(Sound::SpawnPick);
  // This request has no earlier main voice to cut, because the enum request was a one-shot. Only
  // the second request by text causes the one stop counted below.
  audio->Play(std::string("SpawnPick"));
  EXPECT_FALSE(Last()->oneShot);
  // Playing by text does not set a pitch, so the source keeps the 1.5 that SpawnPick left on it.
  EXPECT_FLOAT_EQ(Last()->pitch, 1.5f);
  audio->Play(std::string("SpawnPick"));
  EXPECT_EQ(backend->stops, 1);  // the earlier main voice is replaced
}

TEST_F(AudioManagerTest, MissingNamesStaySilentAndSayWhich) {
  platform::LogCapture log;
  AudioManager* audio = MakeFull();
  // Drops the music's own start from the record, so an empty record means that neither request
  // played anything.
  backend->Clear();
  audio->Play(Sound::WoodPillar);
  // The lookup by text is case-sensitive: SpawnPick has an entry, spawnPick has none.
  audio->Play(std::string("spawnPick"));
  EXPECT_TRUE(backend->plays.empty());
  EXPECT_TRUE(log.Contains("Sound: WoodPillar not found!"));
  EXPECT_TRUE(log.Contains("Sound: spawnPick not found!"));
}

TEST_F(AudioManagerTest, WithoutTheClickOrMusicEntriesEachMissingNameLogsItsLineOnce) {
  platform::LogCapture log;
  // With Sale as the only entry and an empty impact pool, each call below has to cope with a
  // missing entry or clip.
  AudioManager* audio = Make({Sound::Sale}, 0);
  audio->PlayClick();
  audio->ChangeBackgroundMusicVolume(0.5f);
  audio->PlayRandomHitGround();
  audio->PlayGiveOre();  // the give source has no clip: silent
  EXPECT_TRUE(backend->plays.empty());
  EXPECT_TRUE(log.Contains("Sound: BtnClick not found!"));
  audio->PlayClick();
  audio->ChangeBackgroundMusicVolume(0.4f);
  // Both volume changes miss the music entry, but only the first may log. The message spells the
  // name with a space, unlike the clip name BackgroundMusic.
  EXPECT_EQ(log.Count("Sound: Background Music not found!"), 1) << "each missing name is told once";
  EXPECT_EQ(log.Count("Sound: BtnClick not found!"), 1);
  EXPECT_TRUE(log.Contains("Sound: Step not found!"));
}

TEST_F(AudioManagerTest, GiveTicksUseTheClickClipOnTheirOwnSource) {
  AudioManager* audio = MakeFull();
  audio->PlayGiveOre();
  audio->PlayGiveOre();
  EXPECT_EQ(backend->CountPlays("BtnClick"), 2);
  // The volume belongs to the give source: the BtnClick entry, whose clip it borrows, is set to
  // 0.5.
  EXPECT_FLOAT_EQ(Last()->volume, 0.75f);
  EXPECT_TRUE(Last()->oneShot);
  EXPECT_EQ(backend->stops, 0);
}

TEST_F(AudioManagerTest, CoinCountUpsTickRatherThanPlayTheSaleSound) {
  AudioManager* audio = MakeFull();
  game::FortuneController* wheel = nullptr;
  Build([&](platform::Scene& s) {
    platform::GameObject* g = s.CreateGameObject("Wheel");
    wheel = g->AddComponent<game::FortuneController>();
    // The wheel stays inactive, as only its event method is needed and that is called directly.
    g->SetActive(false);
  });
  ASSERT_NE(audio, nullptr);
  wheel->AddToBalanceEvent();
  EXPECT_EQ(backend->CountPlays("GiveOre"), 0);
  // BtnClick is also the clip of a plain click, so the volume of 0.75, the one the give ticks
  // have, is checked with it.
  EXPECT_EQ(backend->CountPlays("BtnClick"), 1);
  EXPECT_FLOAT_EQ(Last()->volume, 0.75f);
}

// One impact pool: its size and the exact set of clips that must be heard from it. The name
// becomes the last part of the test's name.
struct PoolCase {
  const char* name;
  int pool;
  std::set<std::string> heard;
};

class HitGroundPoolTest : public AudioManagerTest, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(HitGroundPoolTest, DrawsFromThePoolButNeverItsLastClipOfSeveral) {
  AudioManager* audio = MakeFull(GetParam().pool);
  // Removes the music's start, whose volume of 0.2 would fail the checks in the loop below.
  backend->Clear();
  std::set<std::string> heard;
  // With 200 draws it is practically certain that each clip in the range comes up at least once,
  // which the exact comparison of the sets needs.
  for (int i = 0; i < 200; ++i) audio->PlayRandomHitGround();
  for (const auto& p : backend->plays) {
    heard.insert(p.clip);
    EXPECT_FLOAT_EQ(p.pitch, 1.5f);
    EXPECT_FLOAT_EQ(p.volume, 1.f);
  }
  EXPECT_EQ(heard, GetParam().heard);
}

// With three clips the last one is left out of the draw, so Hit3 is never heard. A pool of one
// cannot leave its only clip out and plays Hit1.
INSTANTIATE_TEST_SUITE_P(Pools, HitGroundPoolTest,
                         ::testing::Values(PoolCase{"One", 1, {"Hit1"}},
                                           PoolCase{"Three", 3, {"Hit1", "Hit2"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioManagerTest, MusicOffAtStartWaitsForTheSwitchThenPausesAndResumes) {
  store.SetInt(game::keys::Music.name, 0);
  AudioManager* audio = MakeFull();
  auto* settings = Create("Settings")->AddComponent<game::AudioController>();
  Step();
  EXPECT_FALSE(audio->isMusicOn);
  EXPECT_EQ(settings->musicStatus, 0);
  EXPECT_EQ(backend->CountPlays("BackgroundMusic"), 0);

  // The music has not played yet, so this first switch-on starts it. The later switches pause and
  // resume that same voice, whose id is kept below.
  settings->ChangeMusic();
  // The default of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(store.GetInt(game::keys::Music.name, -1), 1);
  ASSERT_EQ(backend->CountPlays("BackgroundMusic"), 1);
  platform::VoiceId voice = backend->plays.back().voice;
  Step(30);

  settings->ChangeMusic();
  EXPECT_EQ(store.GetInt(game::keys::Music.name, -1), 0);
  EXPECT_TRUE(backend->IsPaused(voice));
  settings->ChangeMusic();
  EXPECT_FALSE(backend->IsPaused(voice));
  EXPECT_TRUE(backend->IsActive(voice));
  EXPECT_EQ(backend->CountPlays("BackgroundMusic"), 1);  // resumed, not restarted
}

TEST_F(AudioManagerTest, SoundSwitchFlipsTheComponentAndTheStoredKey) {
  AudioManager* audio = MakeFull();
  auto* settings = Create("Settings")->AddComponent<game::AudioController>();
  Step();
  // Flips both the running component and the stored key, so the change is heard at once and also
  // holds at the next start.
  settings->ChangeSound();
  EXPECT_FALSE(audio->isSoundOn);
  EXPECT_EQ(store.GetInt(game::keys::Sound.name, -1), 0);
  settings->PlayClick();
  settings->PlayClick2();
  EXPECT_EQ(EffectPlays(), 0);
  settings->ChangeSound();
  EXPECT_TRUE(audio->isSoundOn);
  EXPECT_EQ(store.GetInt(game::keys::Sound.name, -1), 1);
  settings->PlayClick2();
  EXPECT_EQ(Last()->clip, "BtnClick2");
}

TEST_F(AudioManagerTest, MusicVolumeScalesTheEntryVolume) {
  AudioManager* audio = MakeFull();
  platform::VoiceId voice = backend->plays.front().voice;
  audio->ChangeBackgroundMusicVolume(0.5f);
  Step();
  // Entry volume 0.5 times factor 0.5 gives 0.25, and it reaches the voice that is already
  // playing.
  EXPECT_FLOAT_EQ(backend->VolumeOf(voice), 0.25f);
}

TEST_F(AudioManagerTest, ASecondCopyRemovesItselfAndTheFirstSurvivesSceneLoads) {
  AudioManager* first = MakeFull();
  EXPECT_EQ(first->gameObject()->scene(), &engine.scenes.DontDestroyScene());
  // The returned pointer is dropped on purpose: this second component removes itself, so it must
  // not be used after the step.
  Make({Sound::Sale});
  Step();
  EXPECT_EQ(AudioManager::Instance, first);
  EXPECT_EQ(scene->FindObjectOfType<AudioManager>(true), nullptr);
  // The first table keeps its size, so the second copy's single entry neither replaced it nor was
  // added to it.
  EXPECT_EQ(first->sounds.size(), static_cast<size_t>(game::kSoundCount - 1));

  engine.scenes.LoadScene(0);
  Step();
  EXPECT_EQ(AudioManager::Instance, first);
}

TEST_F(AudioManagerTest, TheShippedTableHasAnEntryForEveryNameAndTheImpactPool) {
  // The static loads the files once per process and keeps the result, so repeating the test does
  // not load them again.
  static bool loaded = platform::Assets::Get().LoadSounds(platform::Assets::Dir() / "sounds");
  ASSERT_TRUE(loaded);
  AudioManager* audio = nullptr;
  Build([&](platform::Scene& s) { audio = game::BuildAudio(s); });
  Step();
  ASSERT_EQ(audio->sounds.size(), static_cast<size_t>(game::kSoundCount));
  for (int i = 0; i < game::kSoundCount; ++i) {
    const AudioManagerType* e = audio->Find(static_cast<Sound>(i));
    ASSERT_NE(e, nullptr) << i;
    // Catches an entry wired to another sound's clip, which the null check alone would let
    // through.
    EXPECT_EQ(e->clip->name(), game::SoundName(e->name));
    EXPECT_EQ(e->loop, e->name == Sound::BackgroundMusic);
    EXPECT_GT(e->volume, 0.f);
  }
  EXPECT_EQ(audio->soundsHitGround.size(), game::kHitGroundPool.size());
  // Without this the music's start would end up in the set of heard clips.
  backend->Clear();
  std::set<std::string> heard;
  for (int i = 0; i < 200; ++i) audio->PlayRandomHitGround();
  for (const auto& p : backend->plays) heard.insert(p.clip);
  EXPECT_EQ(heard, (std::set<std::string>{"HitGround1", "HitGround2", "HitGround3"}));
}

}  // namespace
