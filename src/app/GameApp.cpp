#include "app/GameApp.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>

#include <fmt/format.h>

#include "app/AutoPlayer.h"
#include "app/BalanceReport.h"
#include "app/EventRecorder.h"
#include "app/InputScript.h"
#include "app/LanguageChoice.h"
#include "app/ScreenPose.h"
#include "platform/SdlEventPump.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/i18n/Localization.h"
#include "platform/i18n/SystemLocales.h"
#include "platform/render/Assets.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/Haptics.h"
#include "platform/store/FolderLock.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/EventSystem.h"
#include "scenes/SceneIndex.h"
#include "state/RunStats.h"
#include "state/StoredRanges.h"
#include "state/Tags.h"

namespace game {

namespace fs = std::filesystem;

namespace {
constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
}  // namespace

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
  events_ = std::make_unique<platform::EventSystem>(*engine_);
  if (options.headless) {
    simClock_ = std::make_unique<platform::SimulatedClock>(platform::SystemClock().Now());
    engine_->SetClock(simClock_.get());
  }
}

GameApp::~GameApp() {
  autoPlayer_.reset();
  // Components may write on destroy: the store and the art outlive the scenes.
  engine_->scenes.UnloadAll();
  events_.reset();
  engine_.reset();
  renderer_.reset();
  platform::Audio::Shutdown();
  recorder_.reset();
  if (eventsOut_) std::fclose(eventsOut_);
  store_.reset();
  assets_.reset();
  lock_.reset();
}

void GameApp::Fail(const std::string& line) const {
  std::fprintf(stderr, "orefall: %s\n", line.c_str());
  // A player who started the game from a menu sees no terminal.
  if (!options_.headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Orefall", line.c_str(), nullptr);
}

bool GameApp::Start() {
  for (const char* part : {"sprites", "sounds", "maps"}) {
    std::error_code ec;
    const fs::path folder = platform::Assets::Dir() / part;
    if (!fs::is_directory(folder, ec)) {
      Fail(fmt::format("the game's files are incomplete: no folder '{}' (reinstall the game)", folder.string()));
      return false;
    }
  }
  auto dir = ResolveDataDir(options_.dataDir);
  if (!dir) return false;
  bool busy = false;
  lock_ = platform::FolderLock::Acquire(*dir, &busy);
  if (!lock_) {
    Fail(busy ? fmt::format("the game is already running on the data folder '{}'", dir->string())
              : fmt::format("cannot lock the data folder '{}'", dir->string()));
    return false;
  }
  std::string why;
  auto sqlite = platform::SqliteStore::Open(*dir / "save.db", &why);
  if (!sqlite) {
    Fail(fmt::format("cannot open the save '{}': {}; it was left as it is", (*dir / "save.db").string(), why));
    return false;
  }
  sqlite->onWritesFailing = [this](const std::string& reason) {
    Fail(fmt::format("progress cannot be saved right now ({}); the game keeps it and tries again", reason));
  };
  ClampStoredValues(*sqlite, engine_->clock().Now());
  store_ = std::move(sqlite);
  engine_->SetStore(store_.get());
  if (!options_.eventsFile.empty()) {
    eventsOut_ = std::fopen(options_.eventsFile.c_str(), "w");
    if (!eventsOut_) {
      std::fprintf(stderr, "orefall: cannot write the events file '%s'\n", options_.eventsFile.c_str());
      return false;
    }
    platform::Engine* engine = engine_.get();
    recorder_ = std::make_unique<EventRecorder>(*store_, eventsOut_,
                                                [engine] { return engine->time.unscaledTime; });
    engine_->SetStore(recorder_.get());
  }
  engine_->dataDir = dir->string();
  assets_ = std::make_unique<platform::Assets>();
  assets_->LoadAll();  // a broken asset is logged; the game still runs with what loaded
  StartLanguage();
  RunStats::Get().Reset();
  RegisterScenes(engine_->scenes);
  if (!options_.pose.empty()) {
    pose_ = std::make_unique<ScreenPose>(*engine_, options_.pose);
    pose_->Prepare(*store_);
  }
  if (!options_.inputFile.empty()) {
    std::string why;
    auto script = InputScript::Load(options_.inputFile, &why);
    if (!script) {
      Fail(fmt::format("--input '{}': {}", options_.inputFile, why));
      return false;
    }
    input_ = std::make_unique<InputScript>(std::move(*script));
  }
  if (options_.autoplay)
    autoPlayer_ = std::make_unique<AutoPlayer>(
        *engine_, options_.autoplayAds ? AutoPlayer::Ads::Watch : AutoPlayer::Ads::Decline);
  int index = options_.scene == "gallery" ? kGallerySceneIndex : kMainSceneIndex;
  return engine_->scenes.LoadScene(index) != nullptr;
}

void GameApp::StartLanguage() {
  platform::Localization& languages = platform::Localization::Get();
  languages.Clear();
  const fs::path folder = platform::Assets::Dir() / "lang";
  languages.LoadFolder(folder);
  const std::string saved = store_->GetString(Tags::Language, "");
  const std::vector<std::string> preferred =
      options_.headless ? std::vector<std::string>{} : platform::PreferredLocales();
  LanguageChoice choice = ChooseStartLanguage(options_.lang, saved, preferred, ShippedLanguages(folder));
  if (!languages.SetLanguage(choice.code)) {
    // A catalogue that did not parse has said so already.
    if (!languages.broken().count(choice.code))
      platform::LogWarning("Languages: no catalogue for '{}' in {}; the game shows English", choice.code, folder.string());
    return;
  }
  if (choice.save) {
    store_->SetString(Tags::Language, choice.code);
    platform::LogInfo("Languages: {} chosen from the system's preferred languages", choice.code);
  } else if (!saved.empty() && saved != choice.code && options_.lang.empty()) {
    platform::LogWarning("Languages: the saved language '{:.40}' does not ship; the game shows English", saved);
  }
}

void GameApp::RunHeadless(double seconds) {
  constexpr float kFrame = 1.f / 60.f;
  long long total = static_cast<long long>(seconds * 60.0 + 0.5);
  // The canvases lay out for the screen's shape even with nothing drawn.
  if (!renderer_) {
    platform::RectInt game = platform::Screen::GameRect(ScreenWidth(), ScreenHeight());
    platform::Screen::SetSize(game.w, game.h);
  }
  for (long long i = 0; i < total; ++i) {
    if (autoPlayer_) autoPlayer_->BeforeFrame();
    if (pose_) pose_->BeforeFrame();
    if (input_) input_->Play(simulated_, engine_->input);
    engine_->Frame(kFrame);
    if (simClock_) simClock_->Advance(kFrame);
    simulated_ += kFrame;
    ++frames_;
  }
}

int GameApp::ScreenWidth() const { return options_.size ? options_.size->first : kWindowWidth; }
int GameApp::ScreenHeight() const { return options_.size ? options_.size->second : kWindowHeight; }

void GameApp::Quit() {
  engine_->applicationQuit.Invoke();
  if (recorder_) recorder_->Finish();
}

bool GameApp::SaveScreenshot(const std::string& path) {
  if (renderer_) return renderer_->SavePng(path);
  auto offscreen = platform::Renderer::CreateSoftware(ScreenWidth(), ScreenHeight());
  if (!offscreen) return false;
  offscreen->SetPortraitColumn(true);
  offscreen->Draw(engine_->scenes);
  return offscreen->SavePng(path);
}

int GameApp::RunWindow() {
  renderer_ = platform::Renderer::CreateWindow(ScreenWidth(), ScreenHeight(), "Orefall");
  if (!renderer_) {
    std::fprintf(stderr, "orefall: no display to open a window on (%s); try --headless --seconds N\n",
                 SDL_GetError());
    return 2;
  }
  renderer_->SetPortraitColumn(true);
  platform::Audio::OpenDevice();
  // A rumble device where one is plugged in; else the logging stand-in.
  if (auto rumble = platform::sdk::SdlHaptics::Open()) platform::sdk::Haptics::Set(std::move(rumble));
  engine_->captureScreen = [this](const std::string& p) { return renderer_->SavePng(p); };
  double limit = options_.seconds.value_or(0.0);
  uint64_t last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  bool running = true;
  while (running) {
    platform::PumpResult pump = platform::PumpSdlEvents(*engine_, *renderer_);
    if (pump.background) engine_->applicationPause.Invoke(true);
    if (pump.foreground) engine_->applicationPause.Invoke(false);
    if (pump.quit) break;
    uint64_t now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>((now - last) / freq);
    last = now;
    if (autoPlayer_) autoPlayer_->BeforeFrame();
    if (input_) input_->Play(simulated_, engine_->input);
    engine_->Frame(dt);
    simulated_ += engine_->time.unscaledDeltaTime;
    ++frames_;
    renderer_->Render(engine_->scenes);
    if (limit > 0 && simulated_ >= limit) running = false;
    // vsync paces the loop; without it, keep to about 60 frames a second
    uint64_t spent = SDL_GetPerformanceCounter() - now;
    double ms = spent * 1000.0 / freq;
    if (ms < 15.0) SDL_Delay(static_cast<Uint32>(16.0 - ms));
  }
  if (!options_.screenshot.empty() && !renderer_->SavePng(options_.screenshot)) return 1;
  return 0;
}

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
  j["roulette_claims"] = s.rouletteClaims;
  j["picks_bought"] = s.picksBought;
  // Upgrade levels as the save holds them at the end.
  j["capacity"] = st ? st->GetInt(Tags::Capacity, 0) : 0;
  j["speed"] = st ? st->GetInt(Tags::Speed, 0) : 0;
  j["zone"] = st ? st->GetInt(Tags::ExpandZone, 0) : 0;
  j["ads_rewarded"] = s.adsRewarded;
  j["wheel_spins"] = s.wheelSpins;
  j["daily_claims"] = s.dailyClaims;
  j["minigames"] = s.minigames;
  j["frames"] = frames_;
  j["wall_ms"] = static_cast<long long>(wallMs + 0.5);
  return j.dump();
}

int RunMain(int argc, const char* const* argv) {
  auto parsed = ParseCommandLine(argc, argv);
  if (auto* code = std::get_if<int>(&parsed)) return *code;
  const AppOptions& options = std::get<AppOptions>(parsed);
  if (!options.reportDir.empty()) return RunBalanceReport(options, argv[0]);
  if (!options.headless) {
    GameApp app(options);
    if (!app.Start()) return 2;
    int code = app.RunWindow();
    app.Quit();
    return code;
  }
  auto wallStart = std::chrono::steady_clock::now();
  GameApp app(options);
  if (!app.Start()) return 2;
  app.RunHeadless(*options.seconds);
  app.Quit();
  if (!options.screenshot.empty() && !app.SaveScreenshot(options.screenshot)) {
    std::fprintf(stderr, "orefall: could not write the screenshot '%s'\n", options.screenshot.c_str());
    return 1;
  }
  double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
  std::string line = app.SummaryLine(wallMs);
  std::fflush(stderr);
  std::printf("%s\n", line.c_str());
  return 0;
}

}  // namespace game
