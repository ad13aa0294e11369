#pragma once
// Sound recipes as text, synthesized into PCM at start: effects from a few oscillator tones and a
// looping music track from note rows. The format is described in assets/sounds/README.md.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

/// Synthesized sound data, ready for playback.
struct PcmClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;  // interleaved when channels > 1
  bool loop = false;             // loops seamlessly when true
  float volume = 1.0f;           // the playback volume the recipe asks for (not applied to samples)

  double Seconds() const { return samples.empty() ? 0.0 : double(samples.size()) / channels / sampleRate; }
};

enum class Wave { Square, Triangle, Saw, Sine, Noise };

/// Attack, decay and release in seconds; sustain as a level from 0 to 1.
struct Envelope {
  float attack = 0.002f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;
};

/// How one layer sounds, whatever notes it plays.
struct Instrument {
  Wave wave = Wave::Square;
  float duty = 0.5f;    // square only: fraction of the period spent high
  float volume = 0.5f;  // layer amplitude, 0 to 1
  Envelope envelope;
  float vibratoRate = 0.0f;   // Hz
  float vibratoDepth = 0.0f;  // semitones
  float slide = 0.0f;         // semitones over each note's held time (added to an explicit slide)
  float lowpass = 0.0f;       // one-pole cut-off in Hz, 0 = off
  float highpass = 0.0f;      // one-pole cut-off in Hz, 0 = off
  uint32_t seed = 1;          // noise generator seed
};

/// One note of a layer: held for `length` seconds, then released; the pitch glides from `freq` to
/// `endFreq` (Hz) over the held time. For noise, the pitch is the rate of new random values.
struct SynthNote {
  float start = 0.0f;
  float length = 0.1f;
  float freq = 440.0f;
  float endFreq = 440.0f;
};

struct SoundRecipe {
  struct Layer {
    Instrument instrument;
    std::vector<SynthNote> notes;
  };
  std::string name;
  float volume = 1.0f;
  bool loop = false;
  float loopSeconds = 0.0f;  // music: the loop length; tails past it wrap into the start
  std::vector<Layer> layers;
};

/// Parses every `sound` and `music` block of a recipe text. Fails (logging the message, which names
/// file, line and field) on any error.
std::optional<std::vector<SoundRecipe>> ParseSoundRecipes(std::string_view text, std::string_view fileName,
                                                          std::string* error = nullptr);

/// Renders a recipe to 16-bit mono PCM. Deterministic: the same recipe always gives the same samples.
PcmClip Synthesize(const SoundRecipe& recipe, int sampleRate = 44100);

/// Synthesize in slices: each Step does about `budget` samples of work, so a long recipe (the
/// music) is made a little a frame, with no thread. The samples are Synthesize's. The recipe
/// must outlive the job; its buffers come with the first step.
class SynthesisJob {
 public:
  SynthesisJob(const SoundRecipe& recipe, int sampleRate = 44100);
  /// Works on for about `budget` samples; true once the clip is done.
  bool Step(size_t budget);
  bool done() const { return stage_ == Stage::Done; }
  /// Samples of work left, roughly.
  size_t workLeft() const;
  /// The finished clip (once done).
  PcmClip Take();

 private:
  enum class Stage { Notes, Lowpass, Highpass, Mix, Fold, Peak, Convert, Done };
  /// Moves to the next stage that has work (the next layer after a layer's mix).
  void Advance();

  const SoundRecipe& recipe_;
  float rate_;
  size_t total_ = 0, loopLength_ = 0;
  Stage stage_ = Stage::Notes;
  size_t layer_ = 0, note_ = 0, at_ = 0;
  float filterState_ = 0.0f, peak_ = 0.0f, gain_ = 1.0f;
  std::vector<float> buffer_, mix_;
  PcmClip clip_;
};

/// A clip maker that synthesizes `recipe` a slice at a time (for AudioClip::Stepwise).
std::unique_ptr<ClipMaker> SynthesisMaker(std::shared_ptr<const SoundRecipe> recipe, int sampleRate = 44100);

/// Parses every `dir`/*.sfx (in name order; names unique across files).
std::optional<std::vector<SoundRecipe>> LoadSoundRecipes(const std::filesystem::path& dir,
                                                         std::string* error = nullptr);
/// Sample frames Synthesize will give, when known without rendering (looping recipes); else -1.
int SynthesizedFrames(const SoundRecipe& recipe, int sampleRate = 44100);

/// As LoadSoundRecipes, then synthesizes each recipe.
std::optional<std::vector<PcmClip>> LoadSounds(const std::filesystem::path& dir,
                                               std::string* error = nullptr);

/// Frequency in Hz of a note name such as "A4", "C#5" or "Bb3" (A4 = 440); nullopt when malformed.
std::optional<float> NoteFrequency(std::string_view note);

}  // namespace platform
