#include "app/GameApp.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "platform/Log.h"
#include "platform/SqliteStore.h"
#include "scenes/SceneIndex.h"
#include "state/RunStats.h"
#include "state/Tags.h"

namespace game {

namespace fs = std::filesystem;

std::optional<fs::path> ResolveDataDir(const std::string& option) {
  fs::path dir;
  if (!option.empty()) {
    dir = option;
  } else {
    char* pref = SDL_GetPrefPath("Orefall", "Orefall");
    if (!pref) {
      std::fprintf(stderr, "orefall: no per-user data folder (%s); pass --data DIR\n", SDL_GetError());
      return std::nullopt;
    }
    dir = pref;
    SDL_free(pref);
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    std::fprintf(stderr, "orefall: cannot use data folder '%s': %s\n", dir.string().c_str(),
                 ec ? ec.message().c_str() : "not a folder");
    return std::nullopt;
  }
  // A folder we cannot write to would lose the player's progress silently.
  fs::path probe = dir / ".write-test";
  {
    std::ofstream f(probe);
    if (!f) {
      std::fprintf(stderr, "orefall: cannot write to data folder '%s'\n", dir.string().c_str());
      return std::nullopt;
    }
  }
  fs::remove(probe, ec);
  return dir;
}

GameApp::GameApp(const AppOptions& options) : options_(options) {
  uint64_t seed = options.seed ? *options.seed
                               : (options.headless ? 1u : static_cast<uint64_t>(std::chrono::steady_clock::now()
                                                                                    .time_since_epoch()
                                                                                    .count()));
  engine_ = std::make_unique<platform::Engine>(seed);
  if (options.headless) {
    simClock_ = std::make_unique<platform::SimulatedClock>(platform::SystemClock().Now());
    engine_->SetClock(simClock_.get());
  }
}

GameApp::~GameApp() {
  // Components may write on destroy: the store outlives the scenes.
  engine_.reset();
  store_.reset();
}

bool GameApp::Start() {
  auto dir = ResolveDataDir(options_.dataDir);
  if (!dir) return false;
  auto sqlite = platform::SqliteStore::Open(*dir / "save.db");
  if (!sqlite) {
    std::fprintf(stderr, "orefall: cannot open the save data in '%s'\n", dir->string().c_str());
    return false;
  }
  store_ = std::move(sqlite);
  engine_->SetStore(store_.get());
  RunStats::Get().Reset();
  RegisterScenes(engine_->scenes);
  int index = options_.scene == "gallery" ? kGallerySceneIndex : kMainSceneIndex;
  return engine_->scenes.LoadScene(index) != nullptr;
}

void GameApp::RunHeadless(double seconds) {
  constexpr float kFrame = 1.f / 60.f;
  long long total = static_cast<long long>(seconds * 60.0 + 0.5);
  for (long long i = 0; i < total; ++i) {
    engine_->Frame(kFrame);
    if (simClock_) simClock_->Advance(kFrame);
    simulated_ += kFrame;
    ++frames_;
  }
}

void GameApp::Quit() { engine_->applicationQuit.Invoke(); }

std::string GameApp::SummaryLine(double wallMs) const {
  auto& s = RunStats::Get();
  auto* st = store_.get();
  nlohmann::ordered_json j;
  j["seconds"] = options_.seconds.value_or(simulated_);
  j["world"] = st ? st->GetInt(Tags::World, 0) : 0;
  j["level"] = st ? st->GetInt(Tags::Level, 1) : 1;
  j["balance"] = st ? st->GetInt(Tags::Balance, 50) : 50;
  j["tickets"] = st ? st->GetInt(Tags::BalanceTickets, 0) : 0;
  j["tiles_destroyed"] = s.tilesDestroyed;
  j["picks_spawned"] = s.picksSpawned;
  j["ores_sold"] = s.oresSold;
  j["frames"] = frames_;
  j["wall_ms"] = static_cast<long long>(wallMs + 0.5);
  return j.dump();
}

int RunMain(int argc, const char* const* argv) {
  auto parsed = ParseCommandLine(argc, argv);
  if (auto* code = std::get_if<int>(&parsed)) return *code;
  const AppOptions& options = std::get<AppOptions>(parsed);
  if (!options.headless) {
    std::fprintf(stderr, "orefall: window mode comes with the renderer; use --headless --seconds N\n");
    return 2;
  }
  auto wallStart = std::chrono::steady_clock::now();
  GameApp app(options);
  if (!app.Start()) return 2;
  app.RunHeadless(*options.seconds);
  app.Quit();
  double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
  std::string line = app.SummaryLine(wallMs);
  std::fflush(stderr);
  std::printf("%s\n", line.c_str());
  return 0;
}

}  // namespace game
