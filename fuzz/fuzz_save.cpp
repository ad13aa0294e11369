// A whole save: lines "key=value" (a whole number is stored as an integer, another number as a
// real, anything else as a text); the game reads it at start as it reads a save file, builds the
// main scene on it and plays a second with autoplay.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/AutoPlayer.h"
#include "app/SceneIndex.h"
#include "base/RunStats.h"
#include "base/StoredRanges.h"
#include "platform/Engine.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Assets.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/EventSystem.h"

namespace {

platform::MemoryStore::Value Parse(const std::string& value) {
  char* end = nullptr;
  errno = 0;
  long long i = std::strtoll(value.c_str(), &end, 10);
  if (!value.empty() && end && *end == '\0' && errno == 0) return std::int64_t{i};
  double d = std::strtod(value.c_str(), &end);
  if (!value.empty() && end && *end == '\0') return d;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    platform::SetLogLevel(spdlog::level::off);
    // The art and sounds load once; every run shares them as the game's scenes do.
    static platform::Assets assets;
    assets.LoadAll();
    platform::Screen::SetSize(540, 960);
    return true;
  }();
  (void)ready;
  platform::MemoryStore store;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    store.SetRaw(line.substr(0, eq), Parse(std::string(line.substr(eq + 1))));
  }
  const platform::DateTime start = platform::DateTime::FromCivil(2026, 12, 23, 12, 0, 0);
  auto engine = std::make_unique<platform::Engine>(1);
  platform::EventSystem events(*engine);
  platform::SimulatedClock clock(start);
  engine->SetClock(&clock);
  game::ClampStoredValues(store, start);
  engine->SetStore(&store);
  game::RunStats::Get().Reset();
  game::RegisterScenes(engine->scenes);
  if (!engine->scenes.LoadScene(game::kMainSceneIndex)) __builtin_trap();
  game::AutoPlayer player(*engine);
  for (int frame = 0; frame < 60; ++frame) {
    player.BeforeFrame();
    engine->Frame(1.f / 60.f);
    clock.Advance(1.f / 60.f);
  }
  engine->applicationQuit.Invoke();
  engine->scenes.UnloadAll();
  return 0;
}
