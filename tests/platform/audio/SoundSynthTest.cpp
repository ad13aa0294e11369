/*
 * Checks the path from recipe text to samples: the text is parsed into recipes of layers and
 * notes, and synthesis turns a recipe into 16-bit PCM. Most tests write a short recipe inline,
 * pass it through ParseOne and Synthesize, and then measure the clip by its peak, its zero
 * crossings or its exact samples. Others load the sound folder, and compare clips made lazily or
 * in slices with those made in one go. Matching samples exactly is possible because synthesis,
 * noise included, gives the same output for the same recipe.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Log.h"
#include "platform/render/Assets.h"

namespace platform {
namespace {

const std::filesystem::path kSounds = std::filesystem::path(OREFALL_SOURCE_ASSETS) / "sounds";

// Parses text and hands back its first recipe. A parse error is recorded as a test failure, but
// the caller still gets an empty recipe and runs on, because gtest's fatal ASSERT macros cannot be
// used in a function that returns a value.
SoundRecipe ParseOne(const std::string& text) {
  std::string error;
  auto recipes = ParseSoundRecipes(text, "test.sfx", &error);
  EXPECT_TRUE(recipes) << error;
  if (!recipes || recipes->empty()) return {};
  return recipes->front();
}

int Peak(const PcmClip& clip) {
  int peak = 0;
  // Widened to int first, so -32768 gives 32768, which an int16_t cannot hold.
  for (int16_t s : clip.samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

// Sign changes from negative to positive: one per period of a plain wave.
int RisingCrossings(const PcmClip& clip, size_t from, size_t to) {
  int count = 0;
  // Starts at 1 at the earliest because each sample is compared with the one before it. Zero
  // counts as positive, so a wave that lands on zero on its way up is counted once.
  for (size_t i = std::max<size_t>(from, 1); i < to && i < clip.samples.size(); ++i)
    if (clip.samples[i - 1] < 0 && clip.samples[i] >= 0) ++count;
  return count;
}

TEST(SoundSynthTest, NoteNamesGiveEqualTemperedFrequencies) {
  EXPECT_FLOAT_EQ(*NoteFrequency("A4"), 440.0f);
  EXPECT_NEAR(*NoteFrequency("C4"), 261.63f, 0.01f);
  EXPECT_NEAR(*NoteFrequency("A5"), 880.0f, 0.01f);
  // Two spellings of the same key must agree.
  EXPECT_FLOAT_EQ(*NoteFrequency("C#5"), *NoteFrequency("Db5"));
  EXPECT_NEAR(*NoteFrequency("B3"), 246.94f, 0.01f);
  // Rejected forms include a missing octave ("C", "C#"), a lower-case letter, a two-digit octave
  // and an accidental placed after the octave.
  for (const char* bad : {"", "H4", "C", "C#", "c4", "C10", "Cx4", "C4b"}) {
    EXPECT_FALSE(NoteFrequency(bad)) << bad;
  }
}

TEST(SoundSynthTest, ParsesToneFieldsNotesAndSlides) {
  SoundRecipe r = ParseOne(
      "# a comment\n"
      "sound Test volume=0.4 loop=1\n"
      "  tone wave=triangle freq=A4>A5 len=0.2 at=0.1 adsr=0.01,0.02,0.5,0.3 vol=0.6 vib=5,0.5  # trailing\n"
      "  tone wave=square duty=0.25 notes=C5,-,E5 step=0.1 len=0.05 slide=-12 lp=3000 hp=50 seed=7\n"
      "  tone wave=noise len=0.01\n");
  EXPECT_EQ(r.name, "Test");
  EXPECT_FLOAT_EQ(r.volume, 0.4f);
  EXPECT_TRUE(r.loop);
  ASSERT_EQ(r.layers.size(), 3u);
  const auto& a = r.layers[0];
  EXPECT_EQ(a.instrument.wave, Wave::Triangle);
  ASSERT_EQ(a.notes.size(), 1u);
  EXPECT_FLOAT_EQ(a.notes[0].start, 0.1f);
  EXPECT_FLOAT_EQ(a.notes[0].length, 0.2f);
  EXPECT_FLOAT_EQ(a.notes[0].freq, 440.0f);
  // "A4>A5" sets both ends of a slide, one octave apart, so 440 Hz ends at 880 Hz.
  EXPECT_NEAR(a.notes[0].endFreq, 880.0f, 0.01f);
  EXPECT_FLOAT_EQ(a.instrument.envelope.sustain, 0.5f);
  EXPECT_FLOAT_EQ(a.instrument.envelope.release, 0.3f);
  EXPECT_FLOAT_EQ(a.instrument.vibratoDepth, 0.5f);
  const auto& b = r.layers[1];
  ASSERT_EQ(b.notes.size(), 2u);  // the '-' is a rest
  // The rest still uses up its step, so the third entry starts at 2 * 0.1 = 0.2 s.
  EXPECT_FLOAT_EQ(b.notes[1].start, 0.2f);
  EXPECT_NEAR(b.notes[1].freq, *NoteFrequency("E5"), 0.01f);
  EXPECT_FLOAT_EQ(b.instrument.slide, -12.0f);
  EXPECT_FLOAT_EQ(b.instrument.duty, 0.25f);
  EXPECT_EQ(b.instrument.seed, 7u);
  EXPECT_EQ(r.layers[2].notes[0].freq, 0.0f);  // white noise
}

TEST(SoundSynthTest, ParsesMusicRowsIntoTimedNotes) {
  SoundRecipe r = ParseOne(
      "music Song bpm=120 steps=2\n"
      "  voice lead wave=square gate=0.5\n"
      "  voice drum wave=noise\n"
      "  lead: C5 - - . | E5 .\n"
      "  drum x3: x .\n");
  // Music loops without a loop=1 field, unlike a sound.
  EXPECT_TRUE(r.loop);
  // At 120 bpm a beat lasts 0.5 s, and two steps per beat make each step 0.25 s. The '|' in the
  // row takes up no step.
  EXPECT_FLOAT_EQ(r.loopSeconds, 1.5f);  // six steps of a quarter second
  ASSERT_EQ(r.layers.size(), 2u);
  const auto& lead = r.layers[0].notes;
  ASSERT_EQ(lead.size(), 2u);
  EXPECT_FLOAT_EQ(lead[0].start, 0.0f);
  // C5 and its two '-' last 0.75 s, and the gate of 0.5 halves that.
  EXPECT_FLOAT_EQ(lead[0].length, 0.375f);  // three steps held, half gate
  // E5 stands on the fifth step, after four steps of 0.25 s.
  EXPECT_FLOAT_EQ(lead[1].start, 1.0f);
  // "x3" repeats the two-step pattern up to six steps, the same length as the lead, with one hit
  // per repeat.
  EXPECT_EQ(r.layers[1].notes.size(), 3u);
}

TEST(SoundSynthTest, BadInputNamesFileLineAndField) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"tone wave=sine freq=440\n", "test.sfx:1: expected 'sound NAME'"},
      {"sound A\n  tone wave=sine freq=440 colour=3\n", "test.sfx:2: unknown field 'colour'"},
      {"sound A\n  tone wave=organ freq=440\n", "test.sfx:2: field 'wave': bad value 'organ'"},
      {"sound A\n  tone wave=sine freq=fast\n", "test.sfx:2: field 'freq': bad value 'fast'"},
      {"sound A\n  tone wave=sine freq=440 vol=2\n", "test.sfx:2: field 'vol': bad value '2'"},
      {"sound A\n  tone wave=sine freq=440 adsr=1,2\n", "test.sfx:2: field 'adsr'"},
      {"sound A\n  tone wave=sine notes=C5,Q5\n", "test.sfx:2: field 'notes': bad value 'Q5'"},
      {"sound A\n  tone freq=440\n", "test.sfx:2: field 'wave' is missing"},
      {"sound A\n  tone wave=sine\n", "test.sfx:2: field 'freq' is missing"},
      {"sound A volume=loud\n  tone wave=sine freq=440\n", "test.sfx:1: field 'volume'"},
      {"sound A\n\nsound B\n  tone wave=sine freq=1\n", "test.sfx:1: sound 'A' has no 'tone' lines"},
      {"sound A\n  tone wave=sine freq=440\nsound A\n",
       "test.sfx:3: duplicate sound name 'A' (first at line 1)"},
      {"music M\n  voice v wave=sine\n  w: C5\n", "test.sfx:3: unknown voice 'w'"},
      {"music M\n  voice v wave=sine\n  v: C5 Z9\n", "test.sfx:3: bad note 'Z9'"},
      {"music M\n  voice v wave=sine\n  v: x\n", "test.sfx:3: voice 'v' has no 'freq'"},
      {"music M\n  voice a wave=sine\n  voice b wave=sine\n  a: C5 C5\n  b: C5\n",
       "test.sfx:5: voice 'b' is 1 steps long but 'a' is 2"},
      {"music M bpm=0\n", "test.sfx:1: field 'bpm'"},
  };
  for (const Case& c : cases) {
    // A fresh capture per case, so a message logged for an earlier case cannot satisfy this one.
    LogCapture capture;
    std::string error;
    EXPECT_FALSE(ParseSoundRecipes(c.text, "test.sfx", &error)) << c.text;
    // A substring match, which lets some cases give only the start of the message.
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwant: " << c.message;
    EXPECT_TRUE(capture.Contains(c.message)) << c.message;
  }
}

// 441 Hz divides 44100 evenly into 100 samples per period, so the first 22050 samples hold about
// 220 periods. The release adds to the note's length: 0.5 s plus 0.1 s gives the 0.6 s clip.
TEST(SoundSynthTest, SquareWavePlaysAtItsPitchForItsLength) {
  PcmClip clip =
      Synthesize(ParseOne("sound A\n tone wave=square freq=441 len=0.5 adsr=0.001,0,1,0.1 vol=0.5\n"));
  EXPECT_EQ(clip.sampleRate, 44100);
  EXPECT_EQ(clip.channels, 1);
  EXPECT_NEAR(clip.Seconds(), 0.6, 0.01);
  EXPECT_NEAR(RisingCrossings(clip, 0, 22050), 220, 2);
  EXPECT_NEAR(Peak(clip), 0.5 * 32767, 0.1 * 32767);
}

TEST(SoundSynthTest, SlideRaisesThePitchOverTheNote) {
  PcmClip clip = Synthesize(ParseOne("sound A\n tone wave=sine freq=200>800 len=1 adsr=0.001,0,1,0.01\n"));
  // A window of 4410 samples is a tenth of a second, so ten times the count is the average pitch
  // in Hz: 21 crossings mean about 210 Hz.
  int early = RisingCrossings(clip, 0, 4410);
  int late = RisingCrossings(clip, 39690, 44100);
  EXPECT_NEAR(early, 21, 3);  // about 210 Hz over the first tenth
  EXPECT_NEAR(late, 77, 4);   // about 770 Hz over the last tenth
}

TEST(SoundSynthTest, LoudMixesAreScaledIntoRangeNotClipped) {
  std::string text = "sound Loud\n";
  // Six equal square waves at full volume start together, so their sum lies far beyond the 16-bit
  // range.
  for (int i = 0; i < 6; ++i) text += " tone wave=square freq=220 len=0.2 vol=1 adsr=0.001,0,1,0.01\n";
  PcmClip clip = Synthesize(ParseOne(text));
  int peak = Peak(clip);
  EXPECT_GT(peak, 30000);
  EXPECT_LE(peak, 32767);
  size_t atCeiling =
      std::count_if(clip.samples.begin(), clip.samples.end(), [](int16_t s) { return s == 32767; });
  // Clipping would pin whole stretches of the wave at 32767. A mix that was scaled peaks above
  // 30000 yet never touches that value.
  EXPECT_EQ(atCeiling, 0u);
}

TEST(SoundSynthTest, NoiseIsDeterministicAndFollowsItsSeed) {
  const char* text = "sound N\n tone wave=noise len=0.1 seed=3\n";
  PcmClip a = Synthesize(ParseOne(text));
  PcmClip b = Synthesize(ParseOne(text));
  PcmClip c = Synthesize(ParseOne("sound N\n tone wave=noise len=0.1 seed=4\n"));
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_NE(a.samples, c.samples);
  // Guards against noise that differs by seed but is too faint to hear.
  EXPECT_GT(Peak(a), 3000);
}

TEST(SoundSynthTest, MusicLoopIsExactlyItsLengthWithTailsWrapped) {
  // One note on the last step whose release rings past the end of the loop.
  PcmClip clip =
      Synthesize(ParseOne("music M bpm=60 steps=1\n"
                          "  voice v wave=sine adsr=0.001,0,1,0.5 gate=1\n"
                          "  v: . . . A4\n"));
  EXPECT_TRUE(clip.loop);
  // One step per beat at 60 bpm makes each step a second, so four steps give four seconds. The
  // release must not lengthen the clip, or the loop would come round late.
  EXPECT_EQ(clip.samples.size(), 4u * 44100u);
  int headPeak = 0;
  // A4 sounds from 3 s to 4 s, and its half second of release is folded back onto the first half
  // second. This looks at the first tenth of it.
  for (size_t i = 0; i < 4410; ++i) headPeak = std::max(headPeak, std::abs(int(clip.samples[i])));
  EXPECT_GT(headPeak, 1000);  // the tail of the last note sounds at the start
  int silentMiddle = 0;
  // From 2.0 s to 2.1 s nothing should sound: the folded tail has ended at 0.5 s and the note
  // begins at 3 s.
  for (size_t i = 2 * 44100; i < 2 * 44100 + 4410; ++i)
    silentMiddle = std::max(silentMiddle, std::abs(int(clip.samples[i])));
  EXPECT_EQ(silentMiddle, 0);
}

// Writes a 44-byte header followed by the samples as they lie in memory. WAV is a little-endian
// format and the numbers go out in host byte order, so a little-endian machine is assumed.
void WriteWav(const std::filesystem::path& path, const PcmClip& clip) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t bytes = static_cast<uint32_t>(clip.samples.size() * 2);
  // The RIFF size counts what follows it, so it is the 44 header bytes less the first 8, plus the
  // data. Then come the format chunk's length of 16, format 1 for plain PCM, and the channel
  // count. The order of these writes is the file layout.
  out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(clip.channels);
  // Sample rate, bytes per second, bytes per frame and bits per sample. A mono clip at 44100 Hz
  // gives 88200 bytes per second and 2 per frame.
  u32(clip.sampleRate), u32(clip.sampleRate * clip.channels * 2), u16(clip.channels * 2), u16(16);
  out.write("data", 4), u32(bytes);
  out.write(reinterpret_cast<const char*>(clip.samples.data()), bytes);
}

// OREFALL_SOUND_DUMP=dir also writes every shipped clip there as a WAV file to listen to.
TEST(SoundSynthTest, ShippedSoundsSoundRight) {
  std::string error;
  std::optional<std::vector<PcmClip>> clips = LoadSounds(kSounds, &error);
  // Must be fatal, since the loop below dereferences the result.
  ASSERT_TRUE(clips) << error;
  for (const PcmClip& clip : *clips) {
    SCOPED_TRACE(clip.name);
    int peak = Peak(clip);
    EXPECT_GT(peak, 3000);
    EXPECT_LE(peak, 32767);
    EXPECT_GT(clip.volume, 0.0f);
    EXPECT_LE(clip.volume, 1.0f);
    size_t extreme = std::count_if(clip.samples.begin(), clip.samples.end(),
                                   [](int16_t s) { return s >= 32767 || s <= -32767; });
    // A sample at either limit would suggest that the mix was clipped.
    EXPECT_EQ(extreme, 0u);
    // The one clip expected to loop; every other clip has to be a short effect of under two
    // seconds. A new looping track would need its own case here.
    if (clip.name == "BackgroundMusic") {
      EXPECT_TRUE(clip.loop);
      EXPECT_GE(clip.Seconds(), 20.0);
      EXPECT_LE(clip.Seconds(), 40.0);
    } else {
      EXPECT_FALSE(clip.loop);
      EXPECT_GT(clip.Seconds(), 0.005);
      EXPECT_LT(clip.Seconds(), 2.0);
    }
  }

  if (const char* dump = std::getenv("OREFALL_SOUND_DUMP")) {
    std::filesystem::create_directories(dump);
    for (const PcmClip& clip : *clips) WriteWav(std::filesystem::path(dump) / (clip.name + ".wav"), clip);
  }
}

TEST(SoundSynthTest, LoadingFailsClearlyOnMissingDirAndSkipsAFileWithADuplicateName) {
  std::string error;
  EXPECT_FALSE(LoadSounds("/no/such/dir", &error));
  EXPECT_NE(error.find("/no/such/dir"), std::string::npos) << error;

  std::filesystem::path dir = std::filesystem::temp_directory_path() / "orefall_sound_test";
  // Clears what an interrupted earlier run may have left behind.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before LoadSounds reads it.
  std::ofstream(dir / "a.sfx") << "sound Same\n  tone wave=sine freq=440\n";
  std::ofstream(dir / "b.sfx") << "\nsound Same\n  tone wave=sine freq=440\n";
  std::ofstream(dir / "c.sfx") << "sound Other\n  tone wave=sine freq=220\n";
  auto clips = LoadSounds(dir, &error);
  ASSERT_TRUE(clips) << "a broken file costs only its own sounds";
  std::vector<std::string> names;
  for (const auto& c : *clips) names.push_back(c.name);
  // The first file keeps the name, and the file after the rejected one still loads. The error text
  // is filled in although loading succeeded.
  EXPECT_EQ(names, (std::vector<std::string>{"Same", "Other"}));
  EXPECT_NE(error.find("b.sfx:2: duplicate sound name 'Same' (also in a.sfx)"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// Folds every sample into one 64-bit value, XORing in a byte and then multiplying, so the order of
// the samples matters as well as their values. The multiplication wraps modulo 2^64.
uint64_t Fnv1a(const std::vector<int16_t>& samples) {
  uint64_t h = 1469598103934665603ull;
  for (int16_t s : samples) {
    const auto u = static_cast<uint16_t>(s);
    for (int b = 0; b < 2; ++b) {
      // Takes the low byte first by shifting, not by reading memory, so the checksum is the same
      // on hosts of either byte order.
      h ^= static_cast<uint8_t>(u >> (8 * b));
      h *= 1099511628211ull;
    }
  }
  return h;
}

}  // namespace

TEST(SoundSynthTest, LazyClipsSoundAsTheStoredChecksumsAndAreMadeOnlyWhenPlayed) {
  // Checksums of the shipped recipes' samples: a change to the synthesizer or the loading
  // that alters what the player hears shows up here.
  struct Case {
    const char* name;
    int frames;
    uint64_t checksum;
  };
  const Case cases[] = {
      {"BackgroundMusic", 1512000, 0x30f09aa13fc1f4efull}, {"BtnClick", 1451, 0xf2c8349447a7c53aull},
      {"CrunchOre", 4400, 0x571a2b42e5729cfcull},          {"SaleMultiplier", 7021, 0xc2dd9cd4aaa15fbeull},
      {"HitGround2", 3494, 0x021fb43a3d0efa81ull},
  };
  platform::Assets assets;
  ASSERT_TRUE(assets.LoadSounds(kSounds));
  std::optional<std::vector<SoundRecipe>> recipes = LoadSoundRecipes(kSounds);
  ASSERT_TRUE(recipes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::AudioClipPtr clip = assets.GetClip(c.name);
    ASSERT_NE(clip, nullptr);
    // Has to come before frames() and samples() are called, since asking for the samples makes
    // them.
    EXPECT_FALSE(clip->made()) << "loading made the samples already";
    auto recipe = std::find_if(recipes->begin(), recipes->end(),
                               [&](const SoundRecipe& r) { return r.name == c.name; });
    ASSERT_NE(recipe, recipes->end());
    // A second, direct synthesis tells two failures apart: if the lazy clip differs from this one,
    // lazy making is at fault; if only the checksum differs, the sound itself has changed.
    const PcmClip eager = Synthesize(*recipe);
    EXPECT_EQ(clip->frames(), static_cast<int>(eager.samples.size()));
    EXPECT_EQ(clip->samples(), eager.samples);
    EXPECT_TRUE(clip->made());
    EXPECT_EQ(clip->frames(), c.frames);
    EXPECT_EQ(Fnv1a(clip->samples()), c.checksum);
  }
}

}  // namespace platform

namespace platform {
namespace {

// Slices of any size give the samples of one go, filters, loop fold and peak scaling included.
TEST(SynthesisJobTest, MakingInSlicesGivesTheSamplesOfOneGo) {
  // Two filtered layers lasting different times, so the slices have to carry filter state across
  // their borders.
  const SoundRecipe effect = ParseOne(
      "sound A\n"
      " tone wave=square freq=441 len=0.3 adsr=0.001,0.05,0.6,0.1 vol=0.9 lp=3000\n"
      " tone wave=noise freq=8000 len=0.2 vol=0.8 hp=500\n");
  // At 240 bpm with two steps per beat a step lasts 0.125 s, so eight steps loop after one second,
  // or 44100 samples.
  const SoundRecipe music = ParseOne(
      "music M bpm=240 steps=2\n"
      " voice lead wave=saw vol=0.7 lp=2500 adsr=0.002,0.05,0.7,0.3\n"
      " voice bass wave=triangle vol=0.9\n"
      " lead: C5 E5 G5 C6 G5 E5 C5 -\n"
      " bass: C3 - G2 - C3 - G2 -\n");
  struct Case {
    const char* name;
    const SoundRecipe* recipe;
    size_t budget;
  };
  const Case cases[] = {{"an effect in slices of 7 samples", &effect, 7},
                        {"an effect in slices of 4096", &effect, 4096},
                        {"a looping track in slices of 333", &music, 333},
                        {"a looping track in slices of 50000", &music, 50000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PcmClip whole = Synthesize(*c.recipe);
    SynthesisJob job(*c.recipe);
    // Counts only the calls that left work to do; the call that finishes the job is not included.
    int steps = 0;
    size_t lastLeft = job.workLeft();
    while (!job.Step(c.budget)) {
      ++steps;
      // Equality is allowed: a step may leave the figure unchanged, but must not raise it.
      ASSERT_LE(job.workLeft(), lastLeft) << "the work left only shrinks";
      lastLeft = job.workLeft();
      // Turns a job that never finishes into a failure instead of an endless loop.
      ASSERT_LT(steps, 10'000'000);
    }
    EXPECT_GT(steps, 1);
    EXPECT_EQ(job.workLeft(), 0u);
    // Taken only after Step has returned true.
    const PcmClip sliced = job.Take();
    EXPECT_EQ(sliced.samples, whole.samples);
    EXPECT_EQ(sliced.loop, whole.loop);
  }
}

TEST(SynthesisJobTest, AStepwiseClipIsMadeBySlicesOrAtOnceWhenAskedFirst) {
  auto recipe = std::make_shared<const SoundRecipe>(ParseOne(
      "music M bpm=240 steps=2\n"
      " voice lead wave=saw vol=0.7\n"
      " lead: C5 E5 G5 C6\n"));
  const PcmClip whole = Synthesize(*recipe);
  // Captures the shared pointer by value, so the recipe lives as long as the clip may need to
  // start its synthesis.
  auto start = [recipe] { return SynthesisMaker(recipe); };
  AudioClipPtr sliced = AudioClip::Stepwise("M", 44100, 1, SynthesizedFrames(*recipe), start);
  ASSERT_TRUE(sliced);
  EXPECT_FALSE(sliced->made());
  EXPECT_EQ(sliced->frames(), static_cast<int>(whole.samples.size())) << "its length is known unmade";
  // Checked again because asking for the length must not make the samples.
  EXPECT_FALSE(sliced->made());
  const size_t work = sliced->workLeft();
  // The work is more than one unit per sample, so it cannot serve as a count of the samples left.
  EXPECT_GT(work, whole.samples.size());
  // Four steps of 0.125 s are 22050 samples, so a slice of 1000 cannot finish the clip.
  EXPECT_FALSE(sliced->MakeSome(1000));
  EXPECT_LT(sliced->workLeft(), work);
  while (!sliced->MakeSome(1000)) {
  }
  EXPECT_TRUE(sliced->made());
  EXPECT_EQ(sliced->samples(), whole.samples);

  AudioClipPtr asked = AudioClip::Stepwise("M", 44100, 1, SynthesizedFrames(*recipe), start);
  EXPECT_FALSE(asked->MakeSome(1000));
  // The clip is already partly made here, so the remaining work must continue from that state and
  // still match a synthesis done in one go.
  EXPECT_EQ(asked->samples(), whole.samples) << "asked for its samples half made, it finishes at once";
  EXPECT_EQ(asked->workLeft(), 0u);
}

}  // namespace
}  // namespace platform
