/*
 * Carries one run of the game from the command line to its exit code. RunMain sends a report
 * request elsewhere; otherwise it builds a GameApp, calls Start and hands a per-frame callback to
 * the frame loop, either WindowFrame with real elapsed time or HeadlessFrame with fixed steps.
 * Start sets up folder, lock, save, art, language and scene in that order, because each step uses
 * what earlier ones opened. When the loop ends, Quit lets the game make its last writes and
 * SaveOnQuit then pushes them to disk. Probe and SummaryLine report on the state from outside.
 */
#include "app/GameApp.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <fmt/format.h>

#include "app/AutoPlayer.h"
#include "app/BalanceReport.h"
#include "app/EventRecorder.h"
#include "app/InputScript.h"
#include "app/LanguageChoice.h"
#include "app/SceneIndex.h"
#include "app/ScreenPose.h"
#include "base/MoneyText.h"
#include "base/RunStats.h"
#include "base/StoredKeys.h"
#include "base/StoredRanges.h"
#include "board/Slot.h"
#include "platform/BrowserPage.h"
#include "platform/FrameLoop.h"
#include "platform/SdlEventPump.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/i18n/Localization.h"
#include "platform/i18n/SystemLocales.h"
#include "platform/i18n/Tr.h"
#include "platform/render/Assets.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/Haptics.h"
#include "platform/store/BrowserStorage.h"
#include "platform/store/CommitWatch.h"
#include "platform/store/FolderLock.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace fs = std::filesystem;

namespace {
// Used when no size is given, for the window and for the headless screen alike.
constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
#ifdef __EMSCRIPTEN__
// The game the page's probe asks (one per page).
GameApp* probed = nullptr;
#endif
}  // namespace

// Settles on a folder that exists and can be written to, creating it when needed. Each failure
// prints its own reason to stderr and gives nullopt, so the caller only has to stop.
std::optional<fs::path> ResolveDataDir(const std::string& option) {
  fs::path dir;
  if (!option.empty()) {
    dir = option;
  } else {
    // The XDG rule: a value that is empty or not an absolute path counts as unset, and the
    // default (~/.local/share) holds the folder. SDL would take "" for the root of the disk and a
    // relative value for a folder under wherever the game was started.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] != '/') {
      // An empty value is dropped without a word; only a relative path is worth a warning. Both
      // are unset before SDL looks at the variable.
      if (xdg[0] != '\0')
        platform::LogWarning("Data: XDG_DATA_HOME '{}' is not an absolute path; using the default", xdg);
      ::unsetenv("XDG_DATA_HOME");
    }
    char* pref = SDL_GetPrefPath("Orefall", "Orefall");
    if (!pref) {
      std::fprintf(stderr, "orefall: no per-user data folder (%s); pass --data DIR\n", SDL_GetError());
      return std::nullopt;
    }
    dir = pref;
    SDL_free(pref);
  }
  std::error_code ec;
  // symlink_status looks at the link itself and exists follows it, so both together pick out a
  // link whose target is gone. Checked before create_directories so that the message can name the
  // target.
  if (fs::is_symlink(fs::symlink_status(dir, ec)) && !fs::exists(dir, ec)) {
    std::fprintf(stderr, "orefall: the data folder '%s' is a link to '%s', which does not exist\n",
                 dir.string().c_str(), fs::read_symlink(dir, ec).string().c_str());
    return std::nullopt;
  }
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    std::fprintf(stderr, "orefall: cannot use data folder '%s': %s\n", dir.string().c_str(),
                 ec ? ec.message().c_str() : "not a folder");
    return std::nullopt;
  }
  // A folder we cannot write to would lose the player's progress silently.
  fs::path probe = dir / ".write-test";
  {
    // The inner block closes the stream before the file is removed.
    std::ofstream f(probe);
    if (!f) {
      std::fprintf(stderr, "orefall: cannot write to data folder '%s'\n", dir.string().c_str());
      return std::nullopt;
    }
  }
  fs::remove(probe, ec);
  return dir;
}

// Builds only what needs no files: the engine, the event system and, for a headless run, the
// clock. Everything that can fail is left to Start.
GameApp::GameApp(const AppOptions& options) : options_(options), began_(std::chrono::steady_clock::now()) {
  // A given seed wins. Without one, a headless run uses 1 so that runs repeat, while a window
  // takes the steady clock's count and differs from start to start.
  uint64_t seed = options.seed ? *options.seed
                               : (options.headless ? 1u : static_cast<uint64_t>(std::chrono::steady_clock::now()
                                                                                    .time_since_epoch()
                                                                                    .count()));
  engine_ = std::make_unique<platform::Engine>(seed);
  events_ = std::make_unique<platform::EventSystem>(*engine_);
  // A headless run passes game time faster than real time, so its calendar clock is moved by
  // HeadlessFrame instead of the machine. The engine gets a plain pointer; simClock_ keeps the
  // ownership.
  if (options.headless) {
    simClock_ = std::make_unique<platform::SimulatedClock>(options.startTime.value_or(platform::SystemClock().Now()));
    engine_->SetClock(simClock_.get());
  }
}

// The order of the resets is the point here: each object goes before the ones it refers to.
GameApp::~GameApp() {
#ifdef __EMSCRIPTEN__
  // The page may still ask after this object is gone; it then gets "null" instead of a dangling
  // pointer.
  if (probed == this) probed = nullptr;
#endif
  // It was built on a reference to the engine, so it goes before it.
  autoPlayer_.reset();
  // Components may write on destroy: the store and the art outlive the scenes.
  engine_->scenes.UnloadAll();
  events_.reset();
  engine_.reset();
  renderer_.reset();
  platform::Audio::Shutdown();
  // The recorder refers to the store and prints to the events file, so it goes before both are
  // closed.
  recorder_.reset();
  if (eventsOut_) std::fclose(eventsOut_);
  store_.reset();
  assets_.reset();
  // Last, so that no second game can take the folder while the save is still being closed.
  lock_.reset();
}

// Only reports and never ends the game. Start returns false after calling it, whereas the
// callbacks for failing writes call it and play goes on.
void GameApp::Fail(const platform::Message& message) const {
  // The log in English; the player reads it in the game's language.
  std::fprintf(stderr, "orefall: %s\n", message.Source().c_str());
  const std::string line = message.Resolve();
  // A player who started the game from a menu sees no terminal; a page must not be stopped.
  if (platform::browser::InBrowser())
    platform::browser::Notice(line);
  else if (!options_.headless)
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Orefall", line.c_str(), nullptr);
}

// Returns false when the game cannot run; RunMain turns that into exit code 2. Whatever was opened
// before the failure stays in the members and is released by the destructor.
bool GameApp::Start() {
  for (const char* part : {"sprites", "sounds", "maps"}) {
    std::error_code ec;
    const fs::path folder = platform::Assets::Dir() / part;
    if (!fs::is_directory(folder, ec)) {
      Fail(platform::Message::InContext(
               "error box", "the game's files are incomplete: no folder '{0}' (reinstall the game)")
               .Args(folder.string()));
      return false;
    }
  }
  // Without the game's files there are no catalogues either: that box is in English.
  LoadLanguages();
  Mark("catalogues");
  // ResolveDataDir has already printed why, so nothing is added here.
  auto dir = ResolveDataDir(options_.dataDir);
  if (!dir) return false;
  if (!options_.pose.empty()) {
    std::error_code ec;
    // Looked at before the store is opened on this same path. The -wal file counts as a save as
    // well, since SQLite can hold commits there that have not reached the main file.
    if (fs::exists(*dir / "save.db", ec) || fs::exists(*dir / "save.db-wal", ec)) {
      Fail(
          fmt::format("--pose writes a posed game into a fresh data folder only, and '{}' holds a save; give "
                      "--data an empty folder",
                      dir->string()));
      return false;
    }
  }
  bool busy = false;
  // Taken before the save is opened, so two games never work on one save. The busy flag tells a
  // folder held by another game from one that cannot be locked at all.
  lock_ = platform::FolderLock::Acquire(*dir, &busy);
  if (!lock_) {
    Fail((busy ? platform::Message::InContext("error box",
                                              "the game is already running on the data folder '{0}'")
               : platform::Message::InContext("error box", "cannot lock the data folder '{0}'"))
             .Args(dir->string()));
    return false;
  }
  Mark("lock");
  std::string why;
  auto sqlite = platform::SqliteStore::Open(*dir / "save.db", &why);
  if (!sqlite) {
    Fail(platform::Message::InContext("error box", "cannot open the save '{0}': {1}; it was left as it is")
             .Args((*dir / "save.db").string(), why));
    return false;
  }
  // Runs during play, whenever the store reports that its writes fail; it tells the player and
  // does not stop the game.
  sqlite->onWritesFailing = [this](const std::string& reason) {
    Fail(platform::Message::InContext(
             "error box", "progress cannot be saved right now ({0}); the game keeps it and tries again")
             .Args(reason));
  };
  // A headless run plays hours in seconds: waiting for the disk at every fold of the log would
  // set its pace (the balance report's runs spent three quarters of their time there). Only in
  // a folder given for it: the player's own save keeps every flush.
  if (options_.headless && !options_.dataDir.empty()) sqlite->SkipDiskFlushes();
  // Done on the bare store before anything else reads it, so the recorder's baselines, the saved
  // language and the scenes all start from clamped values, and the corrections give no event rows.
  ClampStoredValues(*sqlite, engine_->clock().Now());
  // A plain pointer, since store_ knows only the general interface and may be wrapped just below.
  // SaveOnQuit and SummaryLine need it for Flush and CommittedInt; it is valid as long as store_
  // lives.
  sqlite_ = sqlite.get();
  Mark("save");
  store_ = std::move(sqlite);
  if (platform::BrowserStorage::Present()) {
    // The file lives in the page's memory: each commit reaches the browser's storage soon after.
    store_ = std::make_unique<platform::CommitWatch>(std::move(store_), [] { platform::BrowserStorage::FlushSoon(); });
    platform::BrowserStorage::SetOnFailing([this](const std::string& reason) {
      Fail(platform::Message::InContext(
               "error box", "progress cannot be saved right now ({0}); the game keeps it and tries again")
               .Args(reason));
    });
  }
  // The engine's store is replaced by the recorder a few lines down when events are asked for. The
  // recorder needs the finished store_, wrapper included, because it keeps a reference to it.
  engine_->SetStore(store_.get());
  if (!options_.eventsFile.empty()) {
    eventsOut_ = std::fopen(options_.eventsFile.c_str(), "w");
    if (!eventsOut_) {
      std::fprintf(stderr, "orefall: cannot write the events file '%s'\n", options_.eventsFile.c_str());
      return false;
    }
    // Rows are stamped with the engine's unscaled time, so slowing or pausing the game's time
    // scale does not bend the timeline.
    platform::Engine* engine = engine_.get();
    recorder_ = std::make_unique<EventRecorder>(*store_, eventsOut_,
                                                [engine] { return engine->time.unscaledTime; });
    engine_->SetStore(recorder_.get());
  }
  engine_->dataDir = dir->string();
  assets_ = std::make_unique<platform::Assets>();
  assets_->LoadAll();  // a broken asset is logged; the game still runs with what loaded
  Mark("art");
  // Has to follow the opening of the store, where the player's language is kept, and precede the
  // scene, whose texts are then made in that language.
  StartLanguage();
  Mark("languages");
  // The counters are reached through a global, so they are set back here for a run to count only
  // itself.
  RunStats::Get().Reset();
#ifdef __EMSCRIPTEN__
  probed = this;
#endif
  RegisterScenes(engine_->scenes);
  if (!options_.pose.empty()) {
    pose_ = std::make_unique<ScreenPose>(*engine_, options_.pose);
    // Prepared before the scene is loaded, so that its objects start from the posed save. It is
    // given store_ itself, not the recorder.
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
  // Every scene name other than "gallery" leads to the main scene.
  int index = options_.scene == "gallery" ? kGallerySceneIndex : kMainSceneIndex;
  const bool loaded = engine_->scenes.LoadScene(index) != nullptr;
  Mark("scene");
  return loaded;
}

// Picks a first language without the save, which is not open yet: the saved language is passed as
// empty. StartLanguage chooses again once the store can be read.
void GameApp::LoadLanguages() {
  platform::Localization& languages = platform::Localization::Get();
  languages.Clear();
  const fs::path folder = platform::Assets::Dir() / "lang";
  languages.LoadFolder(folder);
  // Until the save is open, an error box speaks the language of --lang or of the system.
  const std::vector<std::string> preferred =
      options_.headless ? std::vector<std::string>{} : platform::PreferredLocales();
  languages.SetLanguage(ChooseStartLanguage(options_.lang, "", preferred, ShippedLanguages(folder)).code);
}

// Makes the final choice from the command line, the save and the system's preferences, and stores
// it only when the choice asks for that.
void GameApp::StartLanguage() {
  platform::Localization& languages = platform::Localization::Get();
  const fs::path folder = platform::Assets::Dir() / "lang";
  const std::string saved = ReadText(store_.get(), keys::Language);
  const std::vector<std::string> preferred =
      options_.headless ? std::vector<std::string>{} : platform::PreferredLocales();
  LanguageChoice choice = ChooseStartLanguage(options_.lang, saved, preferred, ShippedLanguages(folder));
  // Returns before the write below, so a language that could not be loaded is never saved.
  if (!languages.SetLanguage(choice.code)) {
    // A catalogue that did not parse has said so already.
    if (!languages.broken().count(choice.code))
      platform::LogWarning("Languages: no catalogue for '{}' in {}; the game shows English", choice.code, folder.string());
    return;
  }
  if (choice.save) {
    WriteText(store_.get(), keys::Language, choice.code);
    platform::LogInfo("Languages: {} chosen from the system's preferred languages", choice.code);
  } else if (!saved.empty() && saved != choice.code && options_.lang.empty()) {
    // With --lang a difference from the save is intended, hence the check that it is empty. The
    // text is cut to 40 characters to keep a damaged value from flooding the log.
    platform::LogWarning("Languages: the saved language '{:.40}' does not ship; the game shows English", saved);
  }
}

// Plays a stretch of game time in one go, without the frame loop. Calls add up, since simulated_
// and the frame count carry on from the last one.
void GameApp::RunHeadless(double seconds) {
  // Rounded to the nearest frame: 2.5 seconds give 150 frames, and 0.01 seconds give 0.6, which
  // becomes 1.
  long long total = static_cast<long long>(seconds * 60.0 + 0.5);
  // The canvases lay out for the screen's shape even with nothing drawn.
  if (!renderer_) {
    platform::RectInt game = platform::Screen::GameRect(ScreenWidth(), ScreenHeight());
    platform::Screen::SetSize(game.w, game.h);
  }
  for (long long i = 0; i < total; ++i) HeadlessFrame();
}

// One fixed step of a sixtieth of a second. The autoplayer, the pose and the script act first so
// that the engine sees their input in this same frame; the script is asked for the time before the
// step, so the first frame plays what is due at 0. The calendar clock then moves by the same step
// as the game.
void GameApp::HeadlessFrame() {
  constexpr float kFrame = 1.f / 60.f;
  if (autoPlayer_) autoPlayer_->BeforeFrame();
  if (pose_) pose_->BeforeFrame();
  if (input_) input_->Play(simulated_, engine_->input);
  engine_->Frame(kFrame);
  if (simClock_) simClock_->Advance(kFrame);
  simulated_ += kFrame;
  ++frames_;
}

int GameApp::ScreenWidth() const { return options_.size ? options_.size->first : kWindowWidth; }
int GameApp::ScreenHeight() const { return options_.size ? options_.size->second : kWindowHeight; }

// The game's quit handlers run first, so what they write still passes the recorder before its last
// balance row. Nothing is forced to disk here; SaveOnQuit has to follow.
void GameApp::Quit() {
  engine_->applicationQuit.Invoke();
  if (recorder_) recorder_->Finish();
}

// Repeats the flush until it succeeds or the player gives up; false means the latest progress is
// lost. A headless run has nobody to ask and stops after the first failure.
bool GameApp::SaveOnQuit() {
  // Without an opened save there is nothing to lose.
  if (!sqlite_) return true;
  while (!sqlite_->Flush()) {
    // Built anew on each round, so the reason and the values on disk match the attempt that just
    // failed.
    const platform::Message line =
        platform::Message::InContext("error box",
                                     "the latest progress could not be saved ({0}); the save on disk holds "
                                     "level {1} and a balance of {2}")
            .Args(sqlite_->HoldReason(), sqlite_->CommittedInt(keys::Level.name, keys::Level.def),
                  MoneyToK(sqlite_->CommittedInt(keys::Balance.name, keys::Balance.def)));
    // In a window the player may free some space and try again before the progress is lost.
    if (!options_.headless && AskToTryAgain(line)) continue;
    std::fprintf(stderr, "orefall: %s\n", line.Source().c_str());
    return false;
  }
  return true;
}

bool GameApp::AskToTryAgain(const platform::Message& message) const {
  // Kept in named strings because the button table below holds only their c_str pointers.
  const std::string again = platform::TrC("error box", "Try again");
  const std::string quit = platform::TrC("error box", "Quit without saving");
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, again.c_str()},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, quit.c_str()},
  };
  const std::string text =
      platform::Message::InContext("error box",
                                   "{0}.\n\nFree some space (or put the save back) and try again, or quit "
                                   "and lose it.")
          .Args(message)
          .Resolve();
  const SDL_MessageBoxData box = {SDL_MESSAGEBOX_WARNING, nullptr, "Orefall", text.c_str(),
                                  SDL_arraysize(buttons), buttons, nullptr};
  // Only button 1 means another try. A box that cannot be shown counts as quitting, otherwise
  // SaveOnQuit would loop forever.
  int chosen = 0;
  return SDL_ShowMessageBox(&box, &chosen) == 0 && chosen == 1;
}

// With a window, its own renderer writes the picture. Without one, a software renderer made for
// this call draws the scenes once at the chosen size, with the same portrait column as the window.
// False when it cannot be made or the file cannot be written.
bool GameApp::SaveScreenshot(const std::string& path) {
  if (renderer_) return renderer_->SavePng(path);
  auto offscreen = platform::Renderer::CreateSoftware(ScreenWidth(), ScreenHeight());
  if (!offscreen) return false;
  offscreen->SetPortraitColumn(true);
  offscreen->Draw(engine_->scenes);
  return offscreen->SavePng(path);
}

// Expects Start to have succeeded. Only a missing window makes it fail; the results of opening
// sound and vibration do not stop the game.
bool GameApp::OpenWindow() {
  renderer_ = platform::Renderer::CreateWindow(ScreenWidth(), ScreenHeight(), "Orefall");
  if (!renderer_) {
    std::fprintf(stderr, "orefall: no display to open a window on (%s); try --headless --seconds N\n",
                 SDL_GetError());
    return false;
  }
  renderer_->SetPortraitColumn(true);
  Mark("window");
  platform::Audio::OpenDevice();
  Mark("sound device");
  // A phone's vibrator in a browser, a rumble device where one is plugged in; else the
  // logging stand-in.
  if (auto vibration = platform::sdk::BrowserVibration::Open())
    platform::sdk::Haptics::Set(std::move(vibration));
  else if (auto rumble = platform::sdk::SdlHaptics::Open())
    platform::sdk::Haptics::Set(std::move(rumble));
  // Uses renderer_ at the time of the call, so it is valid only while the window's renderer
  // exists.
  engine_->captureScreen = [this](const std::string& p) { return renderer_->SavePng(p); };
  // A hidden page gets no frames: what it reports is handled as it happens.
  platform::browser::SetPageHandler([this](platform::browser::PageEvent event) {
    using platform::browser::PageEvent;
    switch (event) {
      case PageEvent::Hidden:
        SetBackground(true);
        break;
      case PageEvent::Shown:
        SetBackground(false);
        break;
      case PageEvent::Leaving:
        // As going to the background: a page kept for the back button comes back and plays on.
        SetBackground(true);
        // SetBackground returns early when the page was already hidden, so its own flush would not
        // run; this one also covers writes made since then.
        platform::BrowserStorage::FlushNow();
        break;
      case PageEvent::Back:
        // Queued as Android's back key, so the browser's back button takes the same path through
        // the game's input.
        engine_->input.QueueKeyDown(SDLK_AC_BACK);
        break;
    }
  });
  // Read last, so that the time spent opening the window does not count towards the first frame's
  // step.
  lastCounter_ = SDL_GetPerformanceCounter();
  return true;
}

// Repeated reports of the same state are dropped, since both SDL's events and the page's can
// announce one change; the game hears each change once. Going to the background also flushes, as a
// hidden page may never come back.
void GameApp::SetBackground(bool background) {
  if (background == background_) return;
  background_ = background;
  engine_->applicationPause.Invoke(background);
  if (background) platform::BrowserStorage::FlushNow();
}

// One turn of the window's loop: events, input helpers, update, drawing, then timing. False ends
// the loop, either because the player quit or because the requested seconds have passed.
bool GameApp::WindowFrame() {
  const uint64_t began = SDL_GetPerformanceCounter();
  platform::PumpResult pump = platform::PumpSdlEvents(*engine_, *renderer_);
  // When both arrive in one batch, the foreground is handled last and the game ends up running.
  if (pump.background) SetBackground(true);
  if (pump.foreground) SetBackground(false);
  // Leaves before the update, so a closing window plays no further frame.
  if (pump.quit) return false;
  const uint64_t now = SDL_GetPerformanceCounter();
  // The counters are subtracted as integers and only the small difference is converted; a large
  // counter value turned into a float first would lose the fraction of a frame.
  const float dt = static_cast<float>((now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency()));
  lastCounter_ = now;
  if (autoPlayer_) autoPlayer_->BeforeFrame();
  if (pose_) pose_->BeforeFrame();
  if (input_) input_->Play(simulated_, engine_->input);
  const auto frameBegan = std::chrono::steady_clock::now();
  engine_->Frame(dt);
  // Adds the step the engine itself counted, not the raw dt, so the limit and the script follow
  // game time.
  simulated_ += engine_->time.unscaledDeltaTime;
  ++frames_;
  if (frames_ == 1) Mark("first update");
  renderer_->Render(engine_->scenes);
  if (frames_ == 1) {
    Mark("first draw");
    std::string steps;
    auto last = began_;
    // Each figure is the gap since the step before: marks at 5, 12 and 40 ms print as 5.0, 7.0 and
    // 28.0.
    for (const auto& [step, at] : startup_) {
      steps += fmt::format("{}{} {:.1f}", steps.empty() ? "" : ", ", step,
                           std::chrono::duration<double, std::milli>(at - last).count());
      last = at;
    }
    platform::LogInfo("Startup (ms): {}; the game began at steady clock {} ns", steps,
                      std::chrono::duration_cast<std::chrono::nanoseconds>(began_.time_since_epoch()).count());
    platform::browser::FirstFrameShown();
    // The steady clock is the system's monotonic one: StartupBench reads spawn to first frame.
    const auto shown = std::chrono::steady_clock::now();
    using Ms = std::chrono::duration<double, std::milli>;
    platform::LogInfo(
        "Window: the first frame took {:.1f} ms and is shown {:.1f} ms after the game began (steady clock {} ns)",
        Ms(shown - frameBegan).count(), Ms(shown - began_).count(),
        std::chrono::duration_cast<std::chrono::nanoseconds>(shown.time_since_epoch()).count());
  }
  constexpr size_t kFramesKept = 600;
  // Covers the whole turn from the event pump to the end of Render, not the update alone.
  const float ms = static_cast<float>((SDL_GetPerformanceCounter() - began) * 1000.0 /
                                      static_cast<double>(SDL_GetPerformanceFrequency()));
  // Grows to 600 entries and then works as a ring. After the 600th frame frameNext_ is back at 0,
  // so the 601st overwrites the oldest time.
  if (frameMs_.size() < kFramesKept)
    frameMs_.push_back(ms);
  else
    frameMs_[frameNext_] = ms;
  frameNext_ = (frameNext_ + 1) % kFramesKept;
  // No limit, or one of 0, lets the window run until the player quits.
  const double limit = options_.seconds.value_or(0.0);
  return !(limit > 0 && simulated_ >= limit);
}

// The page handler holds a pointer to this object, so it is removed before anything is torn down.
// Gives 1 when the requested screenshot could not be written.
int GameApp::FinishWindow() {
  platform::browser::SetPageHandler(nullptr);
  if (!options_.screenshot.empty() && !renderer_->SavePng(options_.screenshot)) return 1;
  return 0;
}

// Gives 2 when no window opens, else the code of FinishWindow. Quit and SaveOnQuit are left to the
// caller.
int GameApp::RunWindow() {
  if (!OpenWindow()) return 2;
  int code = 0;
  platform::RunFrameLoop(
      platform::FramePace::Display, [this] { return WindowFrame(); }, [this, &code] { code = FinishWindow(); });
  return code;
}

// Builds one line of JSON whose keys stay in the order they are added. Progress comes from the
// save, activity counts from RunStats.
std::string GameApp::SummaryLine(double wallMs) const {
  auto& s = RunStats::Get();
  // What the save on disk holds: what a next start finds, also when the last writes were lost.
  auto saved = [this](const IntKey& key) {
    return sqlite_ ? sqlite_->CommittedInt(key.name, key.def) : ReadInt(store_.get(), key);
  };
  nlohmann::ordered_json j;
  // The requested length when there is one, else the time actually played.
  j["seconds"] = options_.seconds.value_or(simulated_);
  j["world"] = saved(keys::World);
  j["level"] = saved(keys::Level);
  j["balance"] = saved(keys::Balance);
  j["tickets"] = saved(keys::BalanceTickets);
  j["tiles_destroyed"] = s.tilesDestroyed;
  j["picks_spawned"] = s.picksSpawned;
  j["ores_sold"] = s.oresSold;
  j["roulette_claims"] = s.rouletteClaims;
  j["picks_bought"] = s.picksBought;
  // Upgrade levels as the save holds them at the end.
  j["capacity"] = saved(keys::Capacity);
  j["speed"] = saved(keys::Speed);
  j["zone"] = saved(keys::ExpandZone);
  j["ads_rewarded"] = s.adsRewarded;
  j["wheel_spins"] = s.wheelSpins;
  j["daily_claims"] = s.dailyClaims;
  j["minigames"] = s.minigames;
  j["away_coins"] = s.awayCoins;
  j["frames"] = frames_;
  j["wall_ms"] = static_cast<long long>(wallMs + 0.5);
  return j.dump();
}

namespace {

/// The first shown object named `name` in the loaded scenes.
platform::GameObject* FindShown(platform::SceneManager& scenes, std::string_view name) {
  for (int i = 0; i < scenes.sceneCount(); ++i)
    if (platform::GameObject* g = scenes.GetSceneAt(i)->Find(name)) return g;
  return nullptr;
}

}  // namespace

// Answers a page's question as JSON: a verb, then optionally a space and an argument. Unknown
// verbs, and objects or slots that are not found, leave the value untouched and give "null".
std::string GameApp::Probe(std::string_view query) {
  const platform::RectInt game =
      renderer_ ? renderer_->gameRect() : platform::RectInt{0, 0, platform::Screen::width(), platform::Screen::height()};
  // A point of the game's column in the output's pixels, top-left origin.
  auto at = [&](platform::RectTransform* rect, nlohmann::ordered_json& j) {
    const platform::Vector2 c = rect->ScreenCenter();
    j["x"] = game.x + c.x;
    j["y"] = game.y + c.y;
  };
  nlohmann::ordered_json j;
  const size_t space = query.find(' ');
  // Split at the first space only, so names may contain spaces: "where Some Name" looks for "Some
  // Name". Without a space the whole query is the verb.
  const std::string_view verb = query.substr(0, space);
  const std::string_view arg = space == std::string_view::npos ? std::string_view{} : query.substr(space + 1);
  if (verb == "where") {
    platform::GameObject* g = FindShown(engine_->scenes, arg);
    auto* rect = g ? g->GetComponent<platform::RectTransform>() : nullptr;
    if (rect) at(rect, j);
  } else if (verb == "slot") {
    int id = -1;
    // from_chars leaves the -1 in place when the argument is not a number.
    std::from_chars(arg.data(), arg.data() + arg.size(), id);
    // The first slot with the id fills the answer, and from then on the null checks keep later
    // matches from replacing it.
    for (int i = 0; i < engine_->scenes.sceneCount() && j.is_null(); ++i)
      for (platform::GameObject* root : engine_->scenes.GetSceneAt(i)->GetRootGameObjects())
        for (Slot* slot : root->GetComponentsInChildren<Slot>())
          if (slot->id == id && j.is_null()) {
            at(slot->GetComponent<platform::RectTransform>(), j);
            j["held"] = slot->HeldId();
          }
  } else if (verb == "stats") {
    return SummaryLine(0);
  } else if (verb == "stored" && store_) {
    j["text"] = store_->GetString(arg, "");
  } else if (verb == "frames") {
    j = nlohmann::ordered_json::array();
    const size_t n = frameMs_.size();
    // Oldest first in both states. With 3 entries frameNext_ is 3 and the order is 0, 1, 2; in a
    // full ring with frameNext_ at 5 it is 5 to 599, then 0 to 4. An empty list gives an empty
    // array and never reaches the division.
    for (size_t i = 0; i < n; ++i) j.push_back(frameMs_[(frameNext_ + i) % n]);
  }
  return j.dump();
}

#ifdef __EMSCRIPTEN__
// The page's scripts (the browser tests) reach GameApp::Probe through this.
extern "C" EMSCRIPTEN_KEEPALIVE const char* orefall_probe(const char* query) {
  // Static, so the returned pointer stays valid after the call; the next call overwrites the text.
  static std::string answer;
  answer = probed ? probed->Probe(query ? query : "") : "null";
  return answer.c_str();
}
#endif

// Exit codes set here: 2 when the game cannot start or open its window, 1 when the save or the
// screenshot failed. Parsing and the balance report bring their own.
int RunMain(int argc, const char* const* argv) {
  auto parsed = ParseCommandLine(argc, argv);
  if (auto* code = std::get_if<int>(&parsed)) return *code;
  const AppOptions& options = std::get<AppOptions>(parsed);
  if (!options.reportDir.empty()) return RunBalanceReport(options, argv[0]);
  // Past a file size limit (ulimit -f) a write fails and the store keeps the progress as on a
  // full disk; by default the signal would end the game first.
  std::signal(SIGXFSZ, SIG_IGN);
  const auto wallStart = std::chrono::steady_clock::now();
  // Shared with the frame loop: in a browser it goes on after this function has returned.
  auto app = std::make_shared<GameApp>(options);
  if (!app->Start()) return 2;
  // Shared for the same reason as the app: the closing callback writes it, possibly after this
  // function has returned.
  auto code = std::make_shared<int>(0);
  if (!options.headless) {
    if (!app->OpenWindow()) return 2;
    platform::RunFrameLoop(
        platform::FramePace::Display, [app] { return app->WindowFrame(); },
        [app, code] {
          *code = app->FinishWindow();
          // The screenshot has been taken by now, so it shows the game before its quit handlers
          // ran.
          app->Quit();
          // The save is attempted even when the screenshot failed, because it stands first in the
          // condition.
          if (!app->SaveOnQuit() && *code == 0) *code = 1;
        });
    return *code;
  }
  // Read without a check, so headless must come with a number of seconds. Rounded as in
  // RunHeadless.
  const long long total = static_cast<long long>(*options.seconds * 60.0 + 0.5);
  // The closing callback copies the options, since the parsed ones belong to this function and may
  // be gone when it runs.
  platform::RunFrameLoop(
      platform::FramePace::Fast,
      [app, total] {
        // Tested before the frame, so a total of 0 plays none.
        if (app->frames() >= total) return false;
        app->HeadlessFrame();
        return true;
      },
      [app, code, wallStart, options] {
        app->Quit();
        // Remembered instead of returning at once: the summary is still printed, with the values
        // that did reach the disk, and the exit code becomes 1 afterwards.
        const bool saved = app->SaveOnQuit();
        // A failed screenshot ends the run without a summary line.
        if (!options.screenshot.empty() && !app->SaveScreenshot(options.screenshot)) {
          std::fprintf(stderr, "orefall: could not write the screenshot '%s'\n", options.screenshot.c_str());
          *code = 1;
          return;
        }
        double wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
        std::string line = app->SummaryLine(wallMs);
        // Flushed first so that messages already written to stderr come out ahead of the summary.
        std::fflush(stderr);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        platform::browser::PublishSummary(line);
        platform::BrowserStorage::FlushNow();
        if (!saved) *code = 1;
      });
  return *code;
}

}  // namespace game
