/*
 * Drives a headless game from a prepared save and reads back what it shows. The constructor writes
 * the save, starts the app and plays the first moments; after that, game time passes only through
 * Run, which the input methods call themselves, so each queued event has been given a frame before
 * the next one. Longer moves such as CollectOre, PourAll and DismissAd are built from those inputs
 * and poll the game's state with an upper limit on time, so a stuck game ends in a failed check
 * and not in a hang. Frame draws the scenes without advancing the game.
 */
#include "support/MainSceneFlow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "balance/BalanceController.h"
#include "board/Slot.h"
#include "economy/ResourceStorage.h"
#include "hub/GameManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/render/Renderer.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rewards/RouletteLevel.h"

namespace testsupport {

using namespace platform;

Color ScreenFrame::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color(0, 0, 0, 0);
  // Four bytes per pixel, row after row: in a frame 540 wide, pixel (2, 1) starts at (1 * 540 + 2)
  // * 4 = 2168.
  const size_t o = (static_cast<size_t>(y) * width + x) * 4;
  return Color(pixels[o] / 255.f, pixels[o + 1] / 255.f, pixels[o + 2] / 255.f, pixels[o + 3] / 255.f);
}

// Alpha is not compared. The default tolerance of 0.08 lets each channel be off by up to 20 of 255
// steps.
int ScreenFrame::CountNear(RectInt area, Color colour, float tolerance) const {
  int n = 0;
  for (int y = std::max(0, area.y); y < std::min(height, area.y + area.h); ++y)
    for (int x = std::max(0, area.x); x < std::min(width, area.x + area.w); ++x) {
      const Color c = At(x, y);
      if (std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
          std::abs(c.b - colour.b) <= tolerance)
        ++n;
    }
  return n;
}

// The area is clipped to this frame only; where the other frame is smaller, its At yields black,
// and pixels there count as changed unless they are nearly black too.
int ScreenFrame::CountChanged(const ScreenFrame& other, RectInt area, float tolerance) const {
  int n = 0;
  for (int y = std::max(0, area.y); y < std::min(height, area.y + area.h); ++y)
    for (int x = std::max(0, area.x); x < std::min(width, area.x + area.w); ++x) {
      const Color a = At(x, y), b = other.At(x, y);
      if (std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance || std::abs(a.b - b.b) > tolerance)
        ++n;
    }
  return n;
}

MainSceneFlow::MainSceneFlow(const std::map<std::string, int>& save, const Options& options) {
  {
    // The block ends the store's scope before the app is created on the same directory, and the
    // values have to be in place by the time Start runs.
    auto store = SqliteStore::Open(std::filesystem::path(dir_.path()) / "save.db");
    for (const auto& [key, value] : save) store->SetInt(key, value);
    for (const auto& [key, value] : options.texts) store->SetString(key, value);
  }
  game::AppOptions o;
  o.headless = true;
  o.seconds = 1;
  o.dataDir = dir_.path();
  o.seed = options.seed;
  o.size = options.size;
  o.inputFile = options.inputFile;
  o.autoplay = options.autoplay;
  o.eventsFile = options.eventsFile;
  // Frame renders at size_, so it has to follow the size given to the game or pixel positions
  // would not match the pointer's.
  if (options.size) size_ = *options.size;
  app_ = std::make_unique<game::GameApp>(o);
  started = app_->Start();
  Run(0.3);
}

MainSceneFlow::~MainSceneFlow() {
  app_->Quit();
  // The backend is set through a static call and would outlast this object, so a recorder
  // installed by RecordSounds is taken out again.
  if (recorder_) Audio::SetBackend(nullptr);
}

Vector2 MainSceneFlow::Center(GameObject* g) { return g->GetComponent<RectTransform>()->ScreenCenter(); }

RectInt MainSceneFlow::Bounds(GameObject* g) { return g->GetComponent<RectTransform>()->ScreenBounds(); }

// The pointer stays down until Release, so a test can hold it by calling Run in between.
void MainSceneFlow::Press(Vector2 at) {
  engine().input.QueuePointer(PointerAction::Down, at);
  Run(1.0 / 60);
}

void MainSceneFlow::MoveTo(Vector2 at) {
  engine().input.QueuePointer(PointerAction::Move, at);
  Run(1.0 / 60);
}

void MainSceneFlow::Release(Vector2 at) {
  engine().input.QueuePointer(PointerAction::Up, at);
  Run(1.0 / 60);
}

void MainSceneFlow::Tap(Vector2 at) {
  Press(at);
  Release(at);
}

void MainSceneFlow::Key(int key) {
  engine().input.QueueKeyDown(key);
  Run(1.0 / 60);
}

// True says that the object was found and its centre tapped, not that it received the tap;
// TopmostIs answers that.
bool MainSceneFlow::TapOn(const char* name) {
  GameObject* g = Find(name);
  if (!g) return false;
  Tap(Center(g));
  return true;
}

bool MainSceneFlow::TopmostIs(Vector2 at, GameObject* target) {
  GameObject* hit = EventSystem::current() ? EventSystem::current()->Raycast(at) : nullptr;
  // Climbs from the hit element through its parents, so a hit on a label inside a button counts as
  // the button.
  for (Transform* t = hit ? &hit->transform : nullptr; t; t = t->parent())
    if (t->gameObject == target) return true;
  return false;
}

void MainSceneFlow::Shot(const std::string& name) {
  if (const char* shots = std::getenv("OREFALL_SHOT_DIR")) app_->SaveScreenshot(std::string(shots) + "/" + name);
}

// If no software renderer can be made, the result is an empty 0 by 0 frame, on which the counting
// methods return 0.
ScreenFrame MainSceneFlow::Frame() {
  ScreenFrame f;
  auto renderer = Renderer::CreateSoftware(size_.first, size_.second);
  if (!renderer) return f;
  renderer->SetPortraitColumn(true);
  renderer->Draw(engine().scenes);
  f.width = renderer->width();
  f.height = renderer->height();
  f.pixels = renderer->ReadPixels();
  return f;
}

game::GameManager* MainSceneFlow::hub() { return game::GameManager::Instance; }

game::Slot* MainSceneFlow::Cell(int id) {
  for (GameObject* root : scene()->GetRootGameObjects())
    for (game::Slot* s : root->GetComponentsInChildren<game::Slot>(true))
      if (s->id == id) return s;
  return nullptr;
}

// Returns -1 while there is no storage, which PourAll takes as nothing left to pour and CollectOre
// as not enough yet.
int MainSceneFlow::Stored() {
  return game::ResourceStorage::Instance ? game::ResourceStorage::Instance->GetCountOre() : -1;
}

int MainSceneFlow::Balance() {
  return game::BalanceController::Instance ? game::BalanceController::Instance->GetBalance() : -1;
}

game::RouletteLevel* MainSceneFlow::Roulette() { return game::RouletteLevel::Instance; }

// The first call installs the recorder and passes its ownership on, keeping a plain pointer; later
// calls only empty the record, so references from earlier calls see it cleared too.
RecordingAudioBackend& MainSceneFlow::RecordSounds() {
  if (!recorder_) {
    auto rec = std::make_unique<RecordingAudioBackend>();
    recorder_ = rec.get();
    Audio::SetBackend(std::move(rec));
  }
  recorder_->Clear();
  return *recorder_;
}

// A bar follows each text, the last one included, so two texts give "a|b|". A missing object gives
// an empty string.
std::string MainSceneFlow::TextsOf(const char* name) {
  std::string all;
  if (GameObject* g = Find(name))
    for (Text* t : g->GetComponentsInChildren<Text>()) all += t->text() + "|";
  return all;
}

bool MainSceneFlow::RouletteShown() { return Roulette() && Roulette()->IsShown(); }

int MainSceneFlow::DrawnPixelsOf(Text* text) {
  const ScreenFrame frame = Frame();
  const RectInt b = Bounds(text->gameObject());
  const Color c = text->color;
  int count = 0;
  for (int y = std::max(0, b.y); y < std::min(frame.height, b.y + b.h); ++y)
    for (int x = std::max(0, b.x); x < std::min(frame.width, b.x + b.w); ++x) {
      const Color p = frame.At(x, y);
      // The three differences are added up, which is stricter than CountNear: a pixel off by 0.06
      // on each channel sums to 0.18 and is left out here, though CountNear's default would accept
      // it.
      if (std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) < 0.15f) ++count;
    }
  return count;
}

bool MainSceneFlow::CollectOre(int count) {
  for (int i = 0; i < 600 && Stored() < count; ++i) {
    // Once the view has moved down, kMinePoint no longer lies on the mine, so tapping stops and
    // the count alone decides the result.
    if (hub() && hub()->isMoveDown) break;
    Press(kMinePoint);
    // One round takes about 0.13 seconds of game time with the two input frames, so 600 rounds
    // give up after roughly 80 seconds.
    Run(0.05);
    Release(kMinePoint);
    Run(0.05);
  }
  return Stored() >= count;
}

// The Sell button is tapped only if the game has not moved to the sell view by itself. Pouring is
// cut off after 600 frames, about 10 seconds, and the finger is lifted either way, so a caller
// that needs an empty storage should check Stored.
void MainSceneFlow::PourAll() {
  if (hub() && !hub()->isMoveDown) TapOn("Sell");
  Run(0.2);
  Press(kPourPoint);
  for (int i = 0; i < 600 && Stored() > 0; ++i) Run(1.0 / 60);
  Release(kPourPoint);
}

bool MainSceneFlow::CompleteLevelBySale() {
  if (!CollectOre(10)) return false;
  PourAll();
  return RunUntil([&] { return RouletteShown(); }, 15);
}

// Offers that are not found are skipped, so this may be called when none came up. The half second
// after each tap gives the panel time to go.
void MainSceneFlow::CloseOffers() {
  for (const char* offer : {"Offer Auto Tap", "Offer Sell X2", "Remove Ads"})
    if (GameObject* o = Find(offer))
      for (Button* b : o->GetComponentsInChildren<Button>())
        if (b->gameObject()->name == "Close") {
          Tap(Center(b->gameObject()));
          Run(0.5);
        }
}

// The wait needs the button to exist as well as its label to have lost "Skip", because TextsOf
// gives an empty string for a missing button, which has no "Skip" in it either.
void MainSceneFlow::DismissAd() {
  if (!Find("Advertisement")) return;
  // Watched to the end: a skipped advertisement pays nothing.
  RunUntil([&] { return Find("Close Ad") && TextsOf("Close Ad").find("Skip") == std::string::npos; }, 40);
  // Closing is tried up to 20 times, half a second apart, until the advertisement is gone.
  for (int i = 0; i < 20 && Find("Advertisement"); ++i) {
    TapOn("Close Ad");
    Run(0.5);
  }
}

}  // namespace testsupport
