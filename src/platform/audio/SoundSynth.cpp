/*
 * Turns text recipes into 16-bit sound clips. A parser reads the text line by line, gathers a
 * 'sound' or 'music' block into a recipe of layers with timed notes, and gives up at the first
 * error. SynthesisJob then renders a recipe: the notes of a layer go into a buffer, which is
 * filtered and added to the mix, and the finished mix is folded or trimmed, measured and
 * converted. The job keeps its place between calls, so Step may be called with small budgets until
 * it returns true; Take comes after that.
 */
#include "platform/audio/SoundSynth.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/TextFile.h"

namespace platform {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kMinAttack = 0.001f;            // shorter attacks click

using Taken = std::unordered_map<std::string, std::string>;

using textfile::IsSpace;
using textfile::ReadWholeFile;
using textfile::Trim;

// A '#' opens a comment only at the start of the line or after white space, so the sharp in 'F#4'
// survives while 'C5 # lead' becomes 'C5'. The result is a view into the caller's text.
std::string_view StripComment(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || IsSpace(line[i - 1]))) return Trim(line.substr(0, i));
  }
  return Trim(line);
}

// Empty parts are kept: 'a,,b' gives three, and an empty string gives one. Callers may therefore
// read part 0 without a check, and a stray comma shows up as a part that fails to parse.
std::vector<std::string_view> Split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = s.find(separator, start);
    parts.push_back(s.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

// Unlike Split, a run of white space counts as one separator and no empty word comes out.
std::vector<std::string_view> SplitWords(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsSpace(s[i])) ++i;
    size_t start = i;
    while (i < s.size() && !IsSpace(s[i])) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

std::optional<float> ParseNumber(std::string_view s) {
  float value = 0.0f;
  // std::from_chars for floats, which not every standard library has yet (this one also skips
  // leading spaces, which a number here may not have).
  if (s.empty() || IsSpace(s.front())) return std::nullopt;
  auto [end, ec] = fast_float::from_chars(s.data(), s.data() + s.size(), value);
  // The number must use up the whole text, so '12ms' is refused. A NaN has to be stopped here,
  // since range tests of the form v < lo || v > hi are false for it and would let it through.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A frequency in Hz or a note name.
std::optional<float> ParsePitch(std::string_view s) {
  // A number outside the range is refused at once and not tried as a note name.
  if (std::optional<float> hz = ParseNumber(s)) {
    if (*hz > 0.0f && *hz <= 22050.0f) return hz;
    return std::nullopt;
  }
  return NoteFrequency(s);
}

// FNV-1a over the bytes. It supplies default noise seeds; unlike std::hash its value is fixed by
// the algorithm, so the noise sequence follows from the recipe's name alone.
uint32_t HashName(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

// Plain ASCII ranges, so the answer does not depend on the locale.
bool IsValidName(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// One step of a music row.
struct Step {
  // A Tie lengthens the note before it. After a rest, or at the very start, it is silent, because
  // FinishBlock counts ties only from a Note.
  enum class Kind { Note, Tie, Rest } kind = Kind::Rest;
  // In Hz, read for a Note only. It is 0 for an 'x' step of a noise voice without 'freq', which
  // RenderNoteAs plays as white noise.
  float freq = 0.0f;
};

// A music voice while its block is being read. Note rows append to its steps, and FinishBlock
// makes it a layer once the whole block is known.
struct Voice {
  std::string name;
  Instrument instrument;
  float hitFreq = 0.0f;  // pitch of an 'x' step
  float gate = 0.85f;    // fraction of a note's steps it is held
  std::vector<Step> steps;
  // Line of the declaration or of the latest note row, quoted when the voice's length does not
  // match the others.
  int lastLine = 0;
};

// Reads one text and is then used up, since Run moves the recipes out. Parsing methods return
// false after recording an error with Fail, and the first false ends the run, so no half-read
// recipe gets out.
class RecipeParser {
 public:
  RecipeParser(std::string_view fileName, const Taken* taken) : file_(fileName), taken_(taken) {}

  std::optional<std::vector<SoundRecipe>> Run(std::string_view text, std::string* error) {
    // A block is closed by the next header. The last one has no header after it, so it is closed
    // here.
    if (!ParseLines(text) || !FinishBlock()) {
      LogWarning("Sounds: {}", error_);
      if (error) *error = error_;
      return std::nullopt;
    }
    return std::move(recipes_);
  }

  /// Line of the header of each parsed recipe, by name.
  const std::unordered_map<std::string, int>& Lines() const { return lines_; }

 private:
  enum class Block { None, Sound, Music };

  // Builds 'FILE:LINE: message' and returns false, so callers can write 'return Fail(...)'. The
  // line is line_ at that moment; code that reports on an earlier line sets line_ first.
  template <class... Args>
  bool Fail(fmt::format_string<Args...> f, Args&&... args) {
    error_ = fmt::format("{}:{}: {}", file_, line_, fmt::format(f, std::forward<Args>(args)...));
    return false;
  }

  bool BadValue(std::string_view key, std::string_view value, std::string_view want) {
    return Fail("field '{}': bad value '{}' ({})", key, value, want);
  }

  bool ParseLines(std::string_view text) {
    size_t pos = 0;
    while (pos <= text.size()) {
      // The last line may lack a newline; find then gives npos and min turns it into the end of
      // the text.
      size_t end = std::min(text.find('\n', pos), text.size());
      ++line_;
      std::string_view line = StripComment(text.substr(pos, end - pos));
      pos = end + 1;
      if (!line.empty() && !ParseLine(line)) return false;
    }
    --line_;
    return true;
  }

  bool ParseLine(std::string_view line) {
    std::vector<std::string_view> words = SplitWords(line);
    // There is a first word: ParseLines passes on only trimmed lines that are not empty.
    std::string_view head = words[0];
    if (head == "sound" || head == "music") {
      // The open block must be finished first, because BeginBlock overwrites recipe_ and clears
      // voices_.
      if (!FinishBlock()) return false;
      return BeginBlock(words, head == "music");
    }
    if (block_ == Block::Sound && head == "tone") return AddTone(words);
    if (block_ == Block::Music && head == "voice") return AddVoice(words);
    if (block_ == Block::Music && line.find(':') != std::string_view::npos) return AddSteps(line);
    if (block_ == Block::None) return Fail("expected 'sound NAME' or 'music NAME', got '{}'", head);
    return Fail("unexpected '{}' (a sound holds 'tone' lines; music holds 'voice' lines and 'VOICE: notes')",
                head);
  }

  bool BeginBlock(const std::vector<std::string_view>& words, bool music) {
    if (words.size() < 2 || !IsValidName(words[1])) {
      return Fail("'{}' needs a name of letters, digits and '_'", words[0]);
    }
    std::string name(words[1]);
    if (auto it = lines_.find(name); it != lines_.end()) {
      return Fail("duplicate sound name '{}' (first at line {})", name, it->second);
    }
    // lines_ catches a name used twice in this text; taken_ catches one already claimed by another
    // file, and maps it to that file for the message.
    if (taken_) {
      if (auto it = taken_->find(name); it != taken_->end()) {
        return Fail("duplicate sound name '{}' (also in {})", name, it->second);
      }
    }
    recipe_ = SoundRecipe{};
    recipe_.name = name;
    // Music loops and a sound does not, unless a 'loop' field further on says otherwise.
    recipe_.loop = music;
    voices_.clear();
    bpm_ = 120.0f;
    stepsPerBeat_ = 4;
    blockLine_ = line_;
    block_ = music ? Block::Music : Block::Sound;
    for (size_t i = 2; i < words.size(); ++i) {
      auto [key, value] = KeyValue(words[i]);
      if (value.empty()) return Fail("expected key=value, got '{}'", words[i]);
      if (key == "volume") {
        std::optional<float> v = ParseNumber(value);
        if (!v || *v < 0.0f || *v > 1.0f) return BadValue(key, value, "a number from 0 to 1");
        recipe_.volume = *v;
      } else if (key == "loop") {
        if (value != "0" && value != "1") return BadValue(key, value, "0 or 1");
        recipe_.loop = value == "1";
      } else if (music && key == "bpm") {
        std::optional<float> v = ParseNumber(value);
        if (!v || *v < 20.0f || *v > 400.0f) return BadValue(key, value, "beats per minute, 20 to 400");
        bpm_ = *v;
      } else if (music && key == "steps") {
        std::optional<float> v = ParseNumber(value);
        // Comparing with floor refuses fractions such as 2.5, which the cast below would cut to 2.
        if (!v || *v < 1.0f || *v > 16.0f || *v != std::floor(*v)) return BadValue(key, value, "1 to 16");
        stepsPerBeat_ = static_cast<int>(*v);
      } else {
        return Fail("unknown field '{}' for {}", key, music ? "music" : "a sound");
      }
    }
    lines_.emplace(name, line_);
    return true;
  }

  // Both 'word' and 'key=' come back with an empty value, so callers catch either with a single
  // test. Only the first '=' splits, and the views point into the word.
  static std::pair<std::string_view, std::string_view> KeyValue(std::string_view word) {
    size_t eq = word.find('=');
    if (eq == std::string_view::npos || eq == 0) return {word, {}};
    return {word.substr(0, eq), word.substr(eq + 1)};
  }

  // Reads a field every layer has; false with `handled` unset when the key is not one of them.
  bool InstrumentField(std::string_view key, std::string_view value, Instrument& ins, bool& handled) {
    handled = true;
    // Shared by the fields that hold one number: checks the inclusive range and leaves the target
    // alone when the value is bad.
    auto number = [&](float lo, float hi, float& out, std::string_view want) {
      std::optional<float> v = ParseNumber(value);
      if (!v || *v < lo || *v > hi) return BadValue(key, value, want);
      out = *v;
      return true;
    };
    if (key == "wave") {
      static const std::pair<std::string_view, Wave> kWaves[] = {{"square", Wave::Square},
                                                                 {"triangle", Wave::Triangle},
                                                                 {"saw", Wave::Saw},
                                                                 {"sine", Wave::Sine},
                                                                 {"noise", Wave::Noise}};
      for (auto [n, w] : kWaves) {
        if (value == n) {
          ins.wave = w;
          return true;
        }
      }
      return BadValue(key, value, "square, triangle, saw, sine or noise");
    }
    if (key == "vol") return number(0.0f, 1.0f, ins.volume, "a number from 0 to 1");
    if (key == "duty") return number(0.01f, 0.99f, ins.duty, "a fraction from 0.01 to 0.99");
    if (key == "slide") return number(-96.0f, 96.0f, ins.slide, "semitones, -96 to 96");
    if (key == "lp") return number(0.0f, 22050.0f, ins.lowpass, "a cut-off in Hz, 0 to 22050");
    if (key == "hp") return number(0.0f, 22050.0f, ins.highpass, "a cut-off in Hz, 0 to 22050");
    if (key == "seed") {
      float seed = 0;
      if (!number(0.0f, 1e9f, seed, "a whole number")) return false;
      ins.seed = static_cast<uint32_t>(seed);
      return true;
    }
    if (key == "adsr") {
      std::vector<std::string_view> parts = Split(value, ',');
      // Parts past the fourth are not parsed, but the size test below still refuses them.
      std::optional<float> v[4];
      for (size_t i = 0; i < parts.size() && i < 4; ++i) v[i] = ParseNumber(parts[i]);
      bool ok = parts.size() == 4 && v[0] && v[1] && v[2] && v[3] && *v[0] >= 0 && *v[0] <= 10 &&
                *v[1] >= 0 && *v[1] <= 10 && *v[2] >= 0 && *v[2] <= 1 && *v[3] >= 0 && *v[3] <= 10;
      if (!ok) return BadValue(key, value, "attack,decay,sustain,release: seconds and a 0 to 1 level");
      // An attack of 0 is raised to kMinAttack, which is about 44 samples at 44100 Hz.
      ins.envelope = {std::max(*v[0], kMinAttack), *v[1], *v[2], *v[3]};
      return true;
    }
    if (key == "vib") {
      std::vector<std::string_view> parts = Split(value, ',');
      std::optional<float> rate = parts.size() == 2 ? ParseNumber(parts[0]) : std::nullopt;
      std::optional<float> depth = parts.size() == 2 ? ParseNumber(parts[1]) : std::nullopt;
      if (!rate || !depth || *rate < 0 || *rate > 50 || *depth < 0 || *depth > 12) {
        return BadValue(key, value, "rate,depth: Hz up to 50 and semitones up to 12");
      }
      ins.vibratoRate = *rate;
      ins.vibratoDepth = *depth;
      return true;
    }
    // Not a field shared by all layers. The result is still true, since false means that an error
    // was recorded; the caller looks at 'handled' and tries its own keys.
    handled = false;
    return true;
  }

  bool AddTone(const std::vector<std::string_view>& words) {
    SoundRecipe::Layer layer;
    // Each layer gets its own default seed, so two noise layers of a sound do not play the same
    // sequence. The unsigned sum may wrap, and a 'seed' field replaces it.
    layer.instrument.seed =
        HashName(recipe_.name) + 0x9e3779b9u * static_cast<uint32_t>(recipe_.layers.size());
    float at = 0.0f, len = 0.1f, step = -1.0f;
    std::optional<std::pair<float, float>> freq;
    std::vector<std::optional<float>> notes;
    bool hasWave = false;
    for (size_t i = 1; i < words.size(); ++i) {
      auto [key, value] = KeyValue(words[i]);
      if (value.empty()) return Fail("expected key=value, got '{}'", words[i]);
      bool handled = false;
      if (!InstrumentField(key, value, layer.instrument, handled)) return false;
      if (handled) {
        hasWave = hasWave || key == "wave";
        continue;
      }
      if (key == "freq") {
        // 'C5' stays at one pitch from start to end; 'C5>C4' glides between the two. Split gives
        // at least one part, so ends[0] exists.
        std::vector<std::string_view> ends = Split(value, '>');
        std::optional<float> from = ParsePitch(ends[0]);
        std::optional<float> to = ends.size() == 2 ? ParsePitch(ends[1]) : from;
        if (ends.size() > 2 || !from || !to)
          return BadValue(key, value, "Hz or a note such as C5, or FROM>TO");
        freq = {*from, *to};
      } else if (key == "notes") {
        for (std::string_view n : Split(value, ',')) {
          if (n == "-") {
            // A rest is stored rather than dropped, because the position in the list sets the
            // start time of the notes after it.
            notes.push_back(std::nullopt);
            continue;
          }
          std::optional<float> f = ParsePitch(n);
          if (!f) return BadValue(key, n, "notes such as C5,E5,G5 with - for a rest");
          notes.push_back(f);
        }
      } else if (key == "at" || key == "len" || key == "step") {
        std::optional<float> v = ParseNumber(value);
        float lo = key == "len" ? 0.001f : 0.0f;
        if (!v || *v < lo || *v > 60.0f) return BadValue(key, value, "seconds, up to 60");
        (key == "at" ? at : key == "len" ? len : step) = *v;
      } else {
        return Fail("unknown field '{}' for a tone", key);
      }
    }
    // These checks wait until the line is read, as the fields may come in any order.
    if (!hasWave) return Fail("field 'wave' is missing");
    if (freq && !notes.empty()) return Fail("a tone takes 'freq' or 'notes', not both");
    if (!freq && notes.empty()) {
      if (layer.instrument.wave != Wave::Noise) return Fail("field 'freq' is missing (or give 'notes')");
      freq = {0.0f, 0.0f};  // white noise
    }
    if (freq) {
      layer.notes.push_back({at, len, freq->first, freq->second});
    } else {
      // Without 'step' the notes follow each other directly. With len=0.1, 'C5,-,G5' starts C5 at
      // 0 and G5 at 0.2 seconds, the rest taking up the slot at 0.1.
      if (step < 0.0f) step = len;
      for (size_t i = 0; i < notes.size(); ++i) {
        if (notes[i]) layer.notes.push_back({at + step * i, len, *notes[i], *notes[i]});
      }
    }
    recipe_.layers.push_back(std::move(layer));
    return true;
  }

  // Declares a voice with its instrument but no notes; those come from later rows that name it. A
  // name may be declared once per block.
  bool AddVoice(const std::vector<std::string_view>& words) {
    if (words.size() < 2 || !IsValidName(words[1]) || words[1].find('=') != std::string_view::npos) {
      return Fail("'voice' needs a name of letters, digits and '_'");
    }
    Voice voice;
    voice.name = std::string(words[1]);
    for (const Voice& v : voices_) {
      if (v.name == voice.name) return Fail("duplicate voice '{}'", voice.name);
    }
    voice.instrument.seed = HashName(recipe_.name) + 0x9e3779b9u * static_cast<uint32_t>(voices_.size());
    bool hasWave = false;
    for (size_t i = 2; i < words.size(); ++i) {
      auto [key, value] = KeyValue(words[i]);
      if (value.empty()) return Fail("expected key=value, got '{}'", words[i]);
      bool handled = false;
      if (!InstrumentField(key, value, voice.instrument, handled)) return false;
      if (handled) {
        hasWave = hasWave || key == "wave";
        continue;
      }
      // Here 'freq' is the pitch of the 'x' steps only; other notes bring their own pitch.
      if (key == "freq") {
        std::optional<float> f = ParsePitch(value);
        if (!f) return BadValue(key, value, "Hz or a note such as C5");
        voice.hitFreq = *f;
      } else if (key == "gate") {
        std::optional<float> g = ParseNumber(value);
        if (!g || *g <= 0.0f || *g > 1.0f) return BadValue(key, value, "a fraction above 0, at most 1");
        voice.gate = *g;
      } else {
        return Fail("unknown field '{}' for a voice", key);
      }
    }
    if (!hasWave) return Fail("field 'wave' is missing");
    voice.lastLine = line_;
    voices_.push_back(std::move(voice));
    return true;
  }

  // Reads a row such as 'bass x2: C3 - . C3 |' and appends its steps to the voice. Rows of one
  // voice add up, so a tie at the start of a row holds the last note of the row before. Bars are
  // skipped and take no time.
  bool AddSteps(std::string_view line) {
    size_t colon = line.find(':');
    std::vector<std::string_view> head = SplitWords(line.substr(0, colon));
    if (head.empty() || head.size() > 2) return Fail("a note row reads 'VOICE: notes' or 'VOICE xN: notes'");
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.name == head[0]; });
    if (it == voices_.end()) return Fail("unknown voice '{}' (declare it with 'voice' first)", head[0]);
    int repeat = 1;
    if (head.size() == 2) {
      std::optional<float> n =
          head[1].size() > 1 && head[1][0] == 'x' ? ParseNumber(head[1].substr(1)) : std::nullopt;
      if (!n || *n < 1 || *n > 64 || *n != std::floor(*n)) {
        return Fail("bad repeat '{}' (want x2, x3 ... x64)", head[1]);
      }
      repeat = static_cast<int>(*n);
    }
    std::vector<Step> steps;
    for (std::string_view token : SplitWords(line.substr(colon + 1))) {
      if (token == "|") continue;
      if (token == "-") {
        steps.push_back({Step::Kind::Tie});
      } else if (token == ".") {
        steps.push_back({Step::Kind::Rest});
      } else if (token == "x") {
        // An unpitched 'x' makes sense for noise alone, where a frequency of 0 means white noise.
        if (it->hitFreq <= 0.0f && it->instrument.wave != Wave::Noise) {
          return Fail("voice '{}' has no 'freq' for its 'x' steps", it->name);
        }
        steps.push_back({Step::Kind::Note, it->hitFreq});
      } else if (std::optional<float> f = NoteFrequency(token)) {
        // Only note names are taken here, so a plain number in a row is an error, unlike in a
        // 'freq' field.
        steps.push_back({Step::Kind::Note, *f});
      } else {
        return Fail("bad note '{}' in voice '{}' (want C5, F#4, Bb3, x, - to hold, . to rest)", token,
                    it->name);
      }
    }
    for (int r = 0; r < repeat; ++r) it->steps.insert(it->steps.end(), steps.begin(), steps.end());
    it->lastLine = line_;
    return true;
  }

  // Checks the open block and moves its recipe to recipes_; with no block open it does nothing. A
  // sound already has its layers by now, while music gets one layer per voice here, because
  // lengths can be compared only when all rows are in.
  bool FinishBlock() {
    if (block_ == Block::None) return true;
    Block block = block_;
    block_ = Block::None;
    if (block == Block::Sound) {
      if (recipe_.layers.empty()) {
        // By now line_ stands at the next header or the end of the text, so it is set back to the
        // header of the block at fault.
        line_ = blockLine_;
        return Fail("sound '{}' has no 'tone' lines", recipe_.name);
      }
      recipes_.push_back(std::move(recipe_));
      return true;
    }
    if (voices_.empty()) {
      line_ = blockLine_;
      return Fail("music '{}' has no voices", recipe_.name);
    }
    // The voices share one loop, so the first voice's length is the measure for the others.
    size_t length = voices_.front().steps.size();
    for (const Voice& v : voices_) {
      if (v.steps.size() != length) {
        int saved = line_;
        line_ = v.lastLine;
        bool ok = Fail("voice '{}' is {} steps long but '{}' is {}: every voice must be as long", v.name,
                       v.steps.size(), voices_.front().name, length);
        line_ = saved;
        return ok;
      }
    }
    if (length == 0) {
      line_ = blockLine_;
      return Fail("music '{}' has no notes", recipe_.name);
    }
    // With bpm=120 and steps=4 a step lasts 60 / 120 / 4 = 0.125 seconds, and 16 steps make a loop
    // of 2 seconds.
    float stepSeconds = 60.0f / bpm_ / static_cast<float>(stepsPerBeat_);
    recipe_.loopSeconds = stepSeconds * static_cast<float>(length);
    for (const Voice& v : voices_) {
      SoundRecipe::Layer layer{v.instrument, {}};
      for (size_t i = 0; i < v.steps.size(); ++i) {
        // Ties are counted by the note they follow, and rests add nothing, so only notes are
        // turned into SynthNotes.
        if (v.steps[i].kind != Step::Kind::Note) continue;
        size_t held = 1;
        while (i + held < v.steps.size() && v.steps[i + held].kind == Step::Kind::Tie) ++held;
        // The gate shortens the whole held note, not each step: two steps of 0.125 seconds at gate
        // 0.85 sound for 0.2125 seconds before the release.
        float len = stepSeconds * static_cast<float>(held) * v.gate;
        layer.notes.push_back({stepSeconds * static_cast<float>(i), len, v.steps[i].freq, v.steps[i].freq});
      }
      recipe_.layers.push_back(std::move(layer));
    }
    recipes_.push_back(std::move(recipe_));
    return true;
  }

  std::string file_;
  // Names claimed by files read earlier, each with its file. Not owned, and null when a single
  // text is parsed.
  const Taken* taken_;
  // Line being read, counted from 1; Fail puts it in the message.
  int line_ = 0;
  int blockLine_ = 0;
  Block block_ = Block::None;
  SoundRecipe recipe_;
  std::vector<Voice> voices_;
  float bpm_ = 120.0f;
  int stepsPerBeat_ = 4;
  std::vector<SoundRecipe> recipes_;
  // Header line of each name in this text, kept for the message about a duplicate.
  std::unordered_map<std::string, int> lines_;
  std::string error_;
};

// Smooths the step of a band-unlimited wave at its discontinuities (polyBLEP).
float PolyBlep(float t, float dt) {
  // Just after the jump: the correction runs from -1 at t = 0 up to 0 at t = dt. Halfway, it is
  // 0.5 + 0.5 - 0.25 - 1 = -0.25.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  // Just before the jump: it rises from 0 to 1 as t nears 1. Together the two sides spread the
  // jump over about one sample each way.
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// An envelope in samples, ready to be read every sample: linear attack and decay, a held
// sustain, then a release that falls off as the square of the time left.
struct EnvelopeShape {
  // Ends of the phases in samples from the start of the note. The constructor's later fields are
  // worked out from attackEnd, so it must stay declared first.
  float attackEnd, decayEnd, gate;
  // Divisions are done once here, so that reading a sample costs only products. heldAtGate is the
  // level at which the release starts.
  float invAttack, decaySlope, sustain, heldAtGate, invRelease;

  EnvelopeShape(const Envelope& e, float gateSeconds, float rate)
      : attackEnd(std::max(1.0f, e.attack * rate)),
        decayEnd(attackEnd + e.decay * rate),
        gate(gateSeconds * rate),
        invAttack(1.0f / attackEnd),
        decaySlope(e.decay > 0.0f ? (1.0f - e.sustain) / (e.decay * rate) : 0.0f),
        sustain(e.sustain),
        heldAtGate(0.0f),
        invRelease(e.release > 0.0f ? 1.0f / (e.release * rate) : 1e30f) {
    // Needs the other fields set, hence not in the initializer list. A note that ends during its
    // attack or decay releases from the level it had reached, not from the sustain level, so there
    // is no jump.
    heldAtGate = Held(gate);
  }
  float Held(float i) const {
    if (i < attackEnd) return i * invAttack;
    if (i < decayEnd) return 1.0f - (i - attackEnd) * decaySlope;
    return sustain;
  }
  float At(float i) const {
    if (i < gate) return Held(i);
    // Halfway through the release r is 0.5, which leaves a quarter of the held level. With a
    // release of 0 the huge invRelease makes r negative right after the gate.
    float r = 1.0f - (i - gate) * invRelease;
    return r <= 0.0f ? 0.0f : heldAtGate * r * r;
  }
};

// A 32-bit xorshift generator. The state must not be 0, as shifts and xors would then give 0
// forever. The top 24 bits are used, which a float holds exactly, for values from -1 up to but not
// including 1.
struct Noise {
  uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }
};

// Adds one note to 'out'. The wave is a template parameter, so the choice between waves is made at
// compile time and not for each sample. Phase counts cycles from 0 to 1.
template <Wave W>
void RenderNoteAs(const Instrument& ins, const SynthNote& note, uint32_t seed, float sampleRate, float* out,
                  size_t count) {
  const EnvelopeShape env(ins.envelope, note.length, sampleRate);
  const float gateSamples = std::max(1.0f, note.length * sampleRate);
  // The slide comes on top of a FROM>TO glide: a note at 440 Hz with slide=12 ends at 880 Hz.
  const float endFreq = note.endFreq * std::exp2(ins.slide / 12.0f);
  const bool white = note.freq <= 0.0f || note.freq >= sampleRate;
  const bool sliding = note.freq > 0.0f && std::abs(endFreq - note.freq) > 1e-3f;
  // A constant factor per sample moves the pitch evenly in semitones and reaches endFreq when the
  // gate ends; the release then stays at that pitch. From 440 to 880 Hz, the midpoint is about 622
  // Hz.
  const float slideStep = sliding ? std::pow(endFreq / note.freq, 1.0f / gateSamples) : 1.0f;
  const bool vibrato = ins.vibratoDepth > 0.0f && ins.vibratoRate > 0.0f;
  const float vibratoStep = kTwoPi * ins.vibratoRate / sampleRate;
  const float vibratoOctaves = ins.vibratoDepth / 12.0f;
  const float invRate = 1.0f / sampleRate;
  const float duty = ins.duty;
  // The generator would be stuck at a state of 0, so that seed is replaced.
  Noise noise{seed ? seed : 0x1234567u};
  float noiseValue = noise.Next();
  float freq = note.freq;
  float phase = 0.0f;
  float vibratoPhase = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    float f = freq;
    if (vibrato) {
      // Vibrato bends a copy of the frequency, so it swings around the slide and does not build up
      // in it.
      f *= std::exp2(vibratoOctaves * std::sin(vibratoPhase));
      vibratoPhase += vibratoStep;
      if (vibratoPhase > kTwoPi) vibratoPhase -= kTwoPi;
    }
    if (sliding && static_cast<float>(i) < gateSamples) freq *= slideStep;
    const float dt = std::min(0.5f, f * invRate);
    float s;
    if constexpr (W == Wave::Square) {
      s = phase < duty ? 1.0f : -1.0f;
      // Phase measured from the falling edge at 'duty', wrapped into 0 to 1. With duty 0.25 and
      // phase 0.3 it is 0.05, just past that edge. The rising edge at phase 0 adds its correction,
      // the falling one subtracts it.
      float shifted = phase + 1.0f - duty;
      s += PolyBlep(phase, dt) - PolyBlep(shifted >= 1.0f ? shifted - 1.0f : shifted, dt);
    } else if constexpr (W == Wave::Triangle) {
      // A triangle has corners but no jumps, so it gets no PolyBlep correction.
      s = 4.0f * std::abs(phase - 0.5f) - 1.0f;
    } else if constexpr (W == Wave::Saw) {
      s = 2.0f * phase - 1.0f - PolyBlep(phase, dt);
    } else if constexpr (W == Wave::Sine) {
      s = std::sin(kTwoPi * phase);
    } else {
      s = noiseValue;
    }
    // Adds rather than assigns, because notes of a layer may overlap in the buffer.
    out[i] += s * env.At(static_cast<float>(i));
    phase += white ? 1.0f : dt;  // dt is at most 0.5, so one subtraction wraps it
    if (phase >= 1.0f) {
      phase -= 1.0f;
      // Noise holds a value for one whole cycle, so a higher 'freq' gives brighter noise. For
      // white noise the phase moves by 1 and a new value comes with each sample.
      if constexpr (W == Wave::Noise) noiseValue = noise.Next();
    }
  }
}

// Adds one note to a layer's buffer; returns the samples it touched.
size_t RenderNote(const Instrument& ins, const SynthNote& note, uint32_t seed, float sampleRate,
                  std::vector<float>& out) {
  // A note that would start past the end of the buffer is left out; this also keeps the
  // subtraction below from wrapping.
  const size_t first = static_cast<size_t>(std::lround(note.start * sampleRate));
  if (first >= out.size()) return 0;
  // With no sustain the note falls silent after its decay, however long it is held.
  const Envelope& e = ins.envelope;
  const float audible = e.sustain > 0.0f ? note.length : std::min(note.length, e.attack + e.decay);
  const size_t count =
      std::min(out.size() - first, static_cast<size_t>(std::ceil((audible + e.release) * sampleRate)));
  float* at = out.data() + first;
  switch (ins.wave) {
    case Wave::Square:
      RenderNoteAs<Wave::Square>(ins, note, seed, sampleRate, at, count);
      break;
    case Wave::Triangle:
      RenderNoteAs<Wave::Triangle>(ins, note, seed, sampleRate, at, count);
      break;
    case Wave::Saw:
      RenderNoteAs<Wave::Saw>(ins, note, seed, sampleRate, at, count);
      break;
    case Wave::Sine:
      RenderNoteAs<Wave::Sine>(ins, note, seed, sampleRate, at, count);
      break;
    case Wave::Noise:
      RenderNoteAs<Wave::Noise>(ins, note, seed, sampleRate, at, count);
      break;
  }
  return count;
}

// One-pole filters run over a whole layer, so notes of a layer share the filter state; these
// take a part of it at a time, the state carried in `y` / `low`. Silence in, silence out: once a
// filter has rung down, they skip ahead cheaply.
constexpr float kQuiet = 1e-7f;

// Each output moves by the fraction 'a' from the last output towards the input. Works in place,
// and 'y' must be passed on unchanged to the next part of the same pass.
void Lowpass(float a, float* x, size_t count, float& y) {
  for (size_t i = 0; i < count; ++i) {
    if (x[i] == 0.0f && std::abs(y) < kQuiet) continue;
    x[i] = y += a * (x[i] - y);
  }
}

// Tracks the low part as Lowpass does and takes it away from the input, which leaves the highs.
void Highpass(float a, float* x, size_t count, float& low) {
  for (size_t i = 0; i < count; ++i) {
    if (x[i] == 0.0f && std::abs(low) < kQuiet) continue;
    low += a * (x[i] - low);
    x[i] -= low;
  }
}

std::optional<std::vector<SoundRecipe>> Parse(std::string_view text, std::string_view fileName,
                                              const Taken* taken, std::string* error) {
  return RecipeParser(fileName, taken).Run(text, error);
}

}  // namespace

// Takes a capital letter A to G, an optional '#' or 'b', and an octave from 0 to 9; anything else
// gives no value. Accidentals may cross the octave: 'Cb4' is the same pitch as 'B3'.
std::optional<float> NoteFrequency(std::string_view note) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (note.size() < 2 || note.size() > 4) return std::nullopt;
  char letter = note[0];
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  if (note[i] == '#') {
    ++semitone;
    ++i;
  } else if (note[i] == 'b') {
    --semitone;
    ++i;
  }
  std::string_view octaveText = note.substr(i);
  int octave = 0;
  auto [end, ec] = std::from_chars(octaveText.data(), octaveText.data() + octaveText.size(), octave);
  if (octaveText.empty() || ec != std::errc() || end != octaveText.data() + octaveText.size() || octave < 0 ||
      octave > 9) {
    return std::nullopt;
  }
  // MIDI numbering, in which A4 is 69. 'A4' gives (4 + 1) * 12 + 9 = 69 and so 440 Hz; 'C5' gives
  // 72, about 523.25 Hz.
  int midi = (octave + 1) * 12 + semitone;
  return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

std::optional<std::vector<SoundRecipe>> ParseSoundRecipes(std::string_view text, std::string_view fileName,
                                                          std::string* error) {
  return Parse(text, fileName, nullptr, error);
}

// Renders the whole clip before returning. Callers that must spread the work over time use
// SynthesisJob or SynthesisMaker instead.
PcmClip Synthesize(const SoundRecipe& recipe, int sampleRate) {
  SynthesisJob job(recipe, sampleRate);
  while (!job.Step(SIZE_MAX)) {
  }
  return job.Take();
}

// Only measures the recipe; the sample buffers are made by the first Step. The length reaches to
// the end of the longest release, even past the loop point, so that Fold has the tails to work
// with.
SynthesisJob::SynthesisJob(const SoundRecipe& recipe, int sampleRate)
    : recipe_(recipe), rate_(static_cast<float>(sampleRate)) {
  clip_.name = recipe.name;
  clip_.sampleRate = sampleRate;
  clip_.loop = recipe.loop;
  clip_.volume = recipe.volume;
  float end = recipe.loopSeconds;
  for (const auto& layer : recipe.layers)
    for (const SynthNote& n : layer.notes) end = std::max(end, n.start + n.length + layer.instrument.envelope.release);
  total_ = static_cast<size_t>(std::ceil(end * rate_)) + 1;
  if (recipe.loopSeconds > 0.0f)
    loopLength_ = std::max<size_t>(1, static_cast<size_t>(std::lround(recipe.loopSeconds * rate_)));
  // The stages before Fold index the layers, so a recipe without any must skip them.
  if (recipe.layers.empty()) stage_ = Stage::Fold;
}

// An estimate in samples, roughly the unit in which Step spends its budget. For a single layer of
// 10 notes with 4 done, one filter and a total_ of 1000, it is 600 for notes, 2000 for filter and
// mix and 3000 for the last passes: 5600.
size_t SynthesisJob::workLeft() const {
  if (stage_ == Stage::Done) return 0;
  // Each layer's notes, then each of its passes (filters, mix), go over about its length; then
  // three passes over the whole mix.
  auto passes = [&](size_t l) {
    const Instrument& ins = recipe_.layers[l].instrument;
    return size_t{1} + (ins.lowpass > 0.0f) + (ins.highpass > 0.0f);
  };
  const size_t layers = recipe_.layers.size();
  size_t left = 0;
  for (size_t l = layer_ + 1; l < layers; ++l) left += (1 + passes(l)) * total_;
  if (layer_ < layers) {
    const size_t notes = recipe_.layers[layer_].notes.size();
    const Instrument& ins = recipe_.layers[layer_].instrument;
    // Passes of this layer already finished. The filters count only when the recipe uses them,
    // just as Advance skips the unused ones.
    const size_t done = stage_ == Stage::Notes      ? 0
                        : stage_ == Stage::Lowpass  ? 0
                        : stage_ == Stage::Highpass ? (ins.lowpass > 0.0f)
                                                    : passes(layer_) - 1;
    if (stage_ == Stage::Notes)
      left += (notes ? total_ * (notes - note_) / notes : 0) + passes(layer_) * total_;
    else
      left += (passes(layer_) - done) * total_ - std::min(at_, total_);
  }
  const size_t finalDone = stage_ == Stage::Peak ? 1 : stage_ == Stage::Convert ? 2 : 0;
  // at_ counts towards the last three passes only while one of them runs; before that it belongs
  // to a pass of the current layer.
  const size_t finalAt = stage_ == Stage::Fold || stage_ == Stage::Peak || stage_ == Stage::Convert ? std::min(at_, total_) : 0;
  return left + (3 - finalDone) * total_ - finalAt;
}

// Moves to the next stage that has work and does what must happen between two stages. Position and
// filter state start afresh, so nothing carries over from one filter or layer to the next.
void SynthesisJob::Advance() {
  at_ = 0;
  filterState_ = 0.0f;
  switch (stage_) {
    case Stage::Notes:
      stage_ = Stage::Lowpass;
      // A cut-off of 0 means no filter, and the case falls through to the next stage.
      if (recipe_.layers[layer_].instrument.lowpass > 0.0f) return;
      [[fallthrough]];
    case Stage::Lowpass:
      stage_ = Stage::Highpass;
      if (recipe_.layers[layer_].instrument.highpass > 0.0f) return;
      [[fallthrough]];
    case Stage::Highpass:
      stage_ = Stage::Mix;
      return;
    case Stage::Mix:
      if (++layer_ < recipe_.layers.size()) {
        stage_ = Stage::Notes;
        note_ = 0;
        // Notes are added into the buffer, so the last layer must be wiped out before the next one
        // starts.
        std::fill(buffer_.begin(), buffer_.end(), 0.0f);
        return;
      }
      buffer_ = {};
      stage_ = Stage::Fold;
      return;
    case Stage::Fold:
      // Drop the silent tail the rounding left (a loop's tail was folded onto its start).
      if (loopLength_ > 0) {
        mix_.resize(std::min(mix_.size(), loopLength_));
      } else {
        while (mix_.size() > 1 && std::abs(mix_.back()) < 1e-6f) mix_.pop_back();
      }
      // The mix keeps at least one sample after either cut. Step takes an empty mix_ for a job not
      // yet started, so it must not become empty here.
      stage_ = Stage::Peak;
      return;
    case Stage::Peak: {
      const float kCeiling = 0.98f;
      // Loud mixes are scaled down and quiet ones left as they are: a peak of 1.4 gives a gain of
      // 0.98 / 1.4 = 0.7.
      gain_ = peak_ > kCeiling ? kCeiling / peak_ : 1.0f;
      if (gain_ < 1.0f) LogDebug("Sounds: '{}' peaks at {:.2f}, scaled down to fit", recipe_.name, peak_);
      // Sized before Convert starts, because that stage takes its length from the samples.
      clip_.samples.resize(mix_.size());
      stage_ = Stage::Convert;
      return;
    }
    case Stage::Convert:
      mix_ = {};
      stage_ = Stage::Done;
      return;
    case Stage::Done:
      return;
  }
}

// Works until about 'budget' samples are spent and returns true once the clip is finished. A note
// is rendered whole, so a call may overrun its budget. The size of the budgets does not change the
// sound, since position and filter state carry over.
bool SynthesisJob::Step(size_t budget) {
  // The buffers come with the first step: a job made only to be asked its work costs nothing.
  if (mix_.empty() && stage_ != Stage::Done) {
    mix_.assign(total_, 0.0f);
    if (!recipe_.layers.empty()) buffer_.assign(total_, 0.0f);
  }
  size_t spent = 0;
  while (stage_ != Stage::Done && spent < budget) {
    if (stage_ == Stage::Notes) {
      const SoundRecipe::Layer& layer = recipe_.layers[layer_];
      if (note_ >= layer.notes.size()) {
        Advance();
        continue;
      }
      // The added 1 makes a note that renders nothing still use up budget. The seed differs from
      // note to note, so repeated noise hits are not identical.
      spent += 1 + RenderNote(layer.instrument, layer.notes[note_],
                              layer.instrument.seed + 7919u * static_cast<uint32_t>(note_), rate_, buffer_);
      ++note_;
      continue;
    }
    if (stage_ == Stage::Fold && loopLength_ == 0) {
      Advance();
      continue;
    }
    // The passes over the whole length go on where the last step stopped.
    const bool overMix = stage_ == Stage::Fold || stage_ == Stage::Peak;
    const size_t length = stage_ == Stage::Convert ? clip_.samples.size() : overMix ? mix_.size() : total_;
    // Samples before the loop point are already in place; folding starts with the first one past
    // it.
    const size_t from = stage_ == Stage::Fold ? std::max(at_, loopLength_) : at_;
    const size_t to = std::max(from, std::min(length, from + budget - spent));
    // Null once the last layer is mixed. The stages that read it run only while layer_ is valid.
    const Instrument* ins = layer_ < recipe_.layers.size() ? &recipe_.layers[layer_].instrument : nullptr;
    switch (stage_) {
      case Stage::Lowpass:
        // The share of each new sample let in, from the cut-off: 1000 Hz at a rate of 44100 gives
        // about 0.13.
        Lowpass(1.0f - std::exp(-kTwoPi * ins->lowpass / rate_), buffer_.data() + from, to - from, filterState_);
        break;
      case Stage::Highpass:
        Highpass(1.0f - std::exp(-kTwoPi * ins->highpass / rate_), buffer_.data() + from, to - from, filterState_);
        break;
      case Stage::Mix:
        for (size_t i = from; i < to; ++i) mix_[i] += buffer_[i] * ins->volume;
        break;
      case Stage::Fold:
        // Fold the tails that ring past the loop point back onto its start, so the loop has no seam.
        if (loopLength_ > 0)
          for (size_t i = from; i < to; ++i) mix_[i % loopLength_] += mix_[i];
        // The remainder lets a tail longer than the loop wrap more than once: with a loop of 1000
        // samples, sample 2300 is added to sample 300.
        break;
      case Stage::Peak:
        for (size_t i = from; i < to; ++i) peak_ = std::max(peak_, std::abs(mix_[i]));
        break;
      case Stage::Convert:
        for (size_t i = from; i < to; ++i) {
          float v = std::clamp(mix_[i] * gain_, -1.0f, 1.0f);
          // The cast cuts towards zero, so half a unit is added away from zero first to round to
          // the nearest value.
          clip_.samples[i] = static_cast<int16_t>(v * 32767.0f + (v >= 0.0f ? 0.5f : -0.5f));
        }
        break;
      default:
        break;
    }
    // Charges at least 1, so that a pass with nothing to do cannot hold up the loop.
    spent += std::max<size_t>(1, to - from);
    at_ = to;
    if (to >= length) Advance();
  }
  return stage_ == Stage::Done;
}

// Moves the clip out, so call it once, after Step has returned true.
PcmClip SynthesisJob::Take() {
  return std::move(clip_);
}

// Wraps a job as a ClipMaker and hands out the samples alone, without the clip's name, rate, loop
// or volume. A null recipe gives a null maker.
std::unique_ptr<ClipMaker> SynthesisMaker(std::shared_ptr<const SoundRecipe> recipe, int sampleRate) {
  // Holds the recipe the job reads.
  struct Maker : ClipMaker {
    Maker(std::shared_ptr<const SoundRecipe> r, int rate) : recipe(std::move(r)), job(*recipe, rate) {}
    bool Step(size_t budget) override { return job.Step(budget); }
    size_t workLeft() const override { return job.workLeft(); }
    std::vector<int16_t> Take() override { return job.Take().samples; }
    // Must stay declared before 'job': members are built in this order, and the job is constructed
    // from *recipe. It is also destroyed after the job.
    std::shared_ptr<const SoundRecipe> recipe;
    SynthesisJob job;
  };
  if (!recipe) return nullptr;
  return std::make_unique<Maker>(std::move(recipe), sampleRate);
}

// Returns nothing only when the folder cannot be read or has no .sfx files. Files that fail are
// skipped, so the result may be empty, or come together with a set 'error' that holds the first
// failure.
std::optional<std::vector<SoundRecipe>> LoadSoundRecipes(const std::filesystem::path& dir,
                                                         std::string* error) {
  if (error) error->clear();
  auto fail = [&](std::string message) -> std::optional<std::vector<SoundRecipe>> {
    LogWarning("Sounds: {}", message);
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() == ".sfx") files.push_back(entry.path());
  }
  if (ec) return fail(fmt::format("{}: {}", dir.string(), ec.message()));
  if (files.empty()) return fail(fmt::format("{}: no .sfx files", dir.string()));
  // Directory order is unspecified. Sorting fixes the order of the recipes and, when two files use
  // the same name, which of them keeps it.
  std::sort(files.begin(), files.end());
  std::vector<SoundRecipe> recipes;
  Taken taken;
  for (const auto& path : files) {
    std::optional<std::string> text = ReadWholeFile(path);
    std::string file = path.filename().string();
    // A broken recipe file costs only its own sounds.
    if (!text) {
      LogError("Sounds: {}: cannot open file; its sounds are missing", path.string());
      if (error && error->empty()) *error = fmt::format("{}: cannot open file", path.string());
      continue;
    }
    std::string fileError;
    std::optional<std::vector<SoundRecipe>> parsed = Parse(*text, file, &taken, &fileError);
    if (!parsed) {
      LogError("Sounds: {}; the sounds of {} are missing", fileError, file);
      if (error && error->empty()) *error = fileError;
      continue;
    }
    for (SoundRecipe& r : *parsed) {
      // Names are claimed only after their file has parsed, so a broken file does not block the
      // same names in a later one.
      taken.emplace(r.name, file);
      recipes.push_back(std::move(r));
    }
  }
  return recipes;
}

// Length of the clip without rendering it, or -1 when there is no loop length: the silent tail is
// then trimmed by its samples, which are not known beforehand. The sums must match those of
// SynthesisJob's constructor and its cut after folding, or the count will differ from the real
// clip.
int SynthesizedFrames(const SoundRecipe& recipe, int sampleRate) {
  if (recipe.loopSeconds <= 0.0f) return -1;
  const float rate = static_cast<float>(sampleRate);
  float end = recipe.loopSeconds;
  for (const auto& layer : recipe.layers)
    for (const SynthNote& n : layer.notes)
      end = std::max(end, n.start + n.length + layer.instrument.envelope.release);
  const size_t total = static_cast<size_t>(std::ceil(end * rate)) + 1;
  const size_t loopLength = std::max<size_t>(1, static_cast<size_t>(std::lround(recipe.loopSeconds * rate)));
  return static_cast<int>(std::min(total, loopLength));
}

// Renders all recipes of a folder before returning. As with LoadSoundRecipes, 'error' may be set
// although clips come back.
std::optional<std::vector<PcmClip>> LoadSounds(const std::filesystem::path& dir, std::string* error) {
  std::optional<std::vector<SoundRecipe>> recipes = LoadSoundRecipes(dir, error);
  if (!recipes) return std::nullopt;
  std::vector<PcmClip> clips;
  clips.reserve(recipes->size());
  for (const SoundRecipe& r : *recipes) clips.push_back(Synthesize(r));
  return clips;
}

}  // namespace platform
