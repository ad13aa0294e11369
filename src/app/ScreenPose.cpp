#include "app/ScreenPose.h"

#include <cmath>
#include <cstdio>

#include "app/MiniGameAutoPlay.h"
#include "base/StoredKeys.h"
#include "board/Slot.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

using platform::PointerAction;
using platform::Vector2;

namespace {

platform::GameObject* Shown(platform::Engine& engine, std::string_view name) {
  platform::Scene* scene = engine.scenes.GetActiveScene();
  return scene ? scene->Find(name) : nullptr;
}

Vector2 CenterOf(platform::GameObject* g) {
  auto* rt = g ? g->GetComponent<platform::RectTransform>() : nullptr;
  return rt ? rt->ScreenCenter() : Vector2{};
}

/// The cart's count as its label shows it ("12/30"), or 0.
int StoredOre(platform::Engine& engine) {
  platform::GameObject* g = Shown(engine, "StorageCapacityText");
  auto* t = g ? g->GetComponent<platform::Text>() : nullptr;
  int count = 0;
  return t && std::sscanf(t->text().c_str(), "%d", &count) == 1 ? count : 0;
}

Slot* FindSlot(platform::Engine& engine, int id) {
  platform::Scene* scene = engine.scenes.GetActiveScene();
  if (!scene) return nullptr;
  for (platform::GameObject* root : scene->GetRootGameObjects())
    for (Slot* s : root->GetComponentsInChildren<Slot>())
      if (s->id == id) return s;
  return nullptr;
}

}  // namespace

const std::vector<std::string>& ScreenPose::Names() {
  static const std::vector<std::string> names = {"mine",  "drag", "sell", "roulette", "settings", "newpipe",
                                                 "wheel", "zone", "tap",  "minigame", "tutorial"};
  return names;
}

void ScreenPose::Prepare(platform::KeyValueStore& store) const {
  // A new player: nothing stored, the tutorial runs.
  if (name_ == "tutorial") return;
  // A player some minutes in: the tutorial done, picks on the board, coins to spend.
  WriteInt(&store, keys::Tutorial, 1);
  WriteInt(&store, keys::Balance, 250000);
  const int board[6] = {1, 1, 0, -1, 2, -1};
  for (int cell = 0; cell < 6; ++cell) WriteInt(&store, keys::Slot, cell, board[cell]);
  WriteInt(&store, keys::Slot, 6, 2);  // the first pipe drops stone picks
  if (playsItself()) {
    // Little to spend, so the autoplayer sells instead of buying capacity; a strong pipe pick.
    WriteInt(&store, keys::Balance, 50);
    WriteInt(&store, keys::Slot, 6, 9);
  }
  if (name_ == "roulette") WriteInt(&store, keys::LevelProgress, 240);
  if (name_ == "zone") {
    WriteInt(&store, keys::ExpandZone, 4);
    WriteInt(&store, keys::Balance, 4000000);
  }
  if (name_ == "wheel" || name_ == "minigame")
    WriteInt(&store, keys::Level, 3);                            // the wheel and the mini game are open
  if (name_ == "newpipe") WriteInt(&store, keys::Balance, 500);  // short of the price: shown in red
}

void ScreenPose::Tap(std::string_view objectName) {
  if (platform::GameObject* g = Shown(engine_, objectName)) {
    engine_.input.QueuePointer(PointerAction::Down, CenterOf(g));
    engine_.input.QueuePointer(PointerAction::Up, CenterOf(g));
  }
}

void ScreenPose::BeforeFrame() {
  const long long f = frame_++;
  auto& input = engine_.input;
  if (name_ == "settings" && f == 60) Tap("Settings");
  if (name_ == "settings" && f == 90) Tap("Music");  // one switch off, to show how off looks
  if (name_ == "newpipe" && f == 60) {
    if (platform::GameObject* g = Shown(engine_, "BuySlot_0")) {
      input.QueuePointer(PointerAction::Down, CenterOf(g));
      input.QueuePointer(PointerAction::Up, CenterOf(g));
    }
  }
  if (name_ == "wheel" && f == 60) Tap("Fortune Wheel Icon");
  if (name_ == "wheel" && f == 100) Tap("Spin");  // caught mid-turn: the prizes stay upright
  if (playsItself()) PlaySale();
  // The free game, taken and played with a finger under the falling picks.
  if (name_ == "minigame" && f >= 60) MiniGameAutoPlay::BeforeFrame(engine_);
  if (name_ == "tap" && f == 60) {
    // A press on the mine, held: the sparks at the finger, the picks boosted.
    input.QueuePointer(PointerAction::Down,
                       {platform::Screen::width() * 0.5f, platform::Screen::height() * 0.33f});
  }
  // The tutorial played to its last step: the first pick bought, moved to the next cell as the
  // merge hint shows, then onto the first pipe; the invitation to tap and hold follows.
  if (name_ == "tutorial") {
    if (f == 60) Tap("Buy Pick");
    DragCell(0, 1, 100, f);
    DragCell(1, 6, 150, f);
  }
  if (name_ == "drag") {
    // Lift the pick in cell 0 and hold it part of the way to cell 4, mid-drag.
    Slot* from = FindSlot(engine_, 0);
    Slot* to = FindSlot(engine_, 4);
    if (!from || !to) return;
    const Vector2 a = CenterOf(from->gameObject()), b = CenterOf(to->gameObject());
    if (f == 60) input.QueuePointer(PointerAction::Down, a);
    if (f > 60 && f <= 90) input.QueuePointer(PointerAction::Move, a + (b - a) * ((f - 60) / 30.f * 0.7f));
  }
}

void ScreenPose::DragCell(int from, int to, long long start, long long f) {
  constexpr long long kSteps = 20;
  if (f < start || f > start + kSteps) return;
  Slot* a = FindSlot(engine_, from);
  Slot* b = FindSlot(engine_, to);
  if (!a || !b) return;
  const Vector2 p = CenterOf(a->gameObject()), q = CenterOf(b->gameObject());
  auto& input = engine_.input;
  if (f == start) input.QueuePointer(PointerAction::Down, p);
  input.QueuePointer(PointerAction::Move, p + (q - p) * (static_cast<float>(f - start) / kSteps));
  if (f == start + kSteps) input.QueuePointer(PointerAction::Up, q);
}

void ScreenPose::PlaySale() {
  auto& input = engine_.input;
  const Vector2 mine{platform::Screen::width() * 0.5f, platform::Screen::height() * 0.31f};
  const Vector2 pour{platform::Screen::width() * 0.5f, platform::Screen::height() * 0.58f};
  const long long f = frame_;
  switch (stage_) {
    case 0:  // tap the ore lying in the mine into the cart, three frames down, three up
      if (f < 60) return;
      if ((f / 3) % 2 == 0)
        input.QueuePointer(PointerAction::Down, mine);
      else
        input.QueuePointer(PointerAction::Up, mine);
      if (StoredOre(engine_) >= 14 || f > 60 * 40) {
        input.QueuePointer(PointerAction::Up, mine);
        stage_ = 1;
        stageFrame_ = f;
      }
      return;
    case 1:  // down to the sale
      if (f == stageFrame_ + 6) Tap("Sell");
      if (f == stageFrame_ + 50) {
        input.QueuePointer(PointerAction::Down, pour);
        stage_ = 2;
      }
      return;
    case 2:  // hold over the sale point and let it pour
      input.QueuePointer(PointerAction::Move, pour);
      return;
    default:
      return;
  }
}

}  // namespace game
