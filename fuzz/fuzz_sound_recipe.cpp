// A sound recipe text: parsed and, when it parses, synthesized.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/audio/SoundSynth.h"
#include "platform/core/Log.h"

// Views the input bytes as text without copying, parses them into recipes and synthesizes each in
// turn; text that does not parse ends the run early, so Synthesize sees parsed recipes only.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::SetLogLevel(spdlog::level::off), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto recipes = platform::ParseSoundRecipes(text, "fuzz.sfx");
  if (!recipes) return 0;
  for (const auto& r : *recipes) {
    platform::PcmClip clip = platform::Synthesize(r, 8000);
    (void)clip;
  }
  return 0;
}
