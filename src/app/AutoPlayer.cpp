#include "app/AutoPlayer.h"
#include "app/MiniGameAutoPlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "merge/Slot.h"
#include "platform/Assets.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Camera.h"
#include "platform/Text.h"
#include "state/Tags.h"
#include "platform/Engine.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Screen.h"

namespace game {

using platform::Vector2;

namespace {

/// Every cell a person could see and reach now.
std::vector<Slot*> VisibleSlots(platform::Engine& engine) {
  std::vector<Slot*> out;
  platform::Scene* scene = engine.scenes.GetActiveScene();
  if (!scene) return out;
  for (platform::GameObject* root : scene->GetRootGameObjects())
    for (Slot* s : root->GetComponentsInChildren<Slot>()) out.push_back(s);
  return out;
}

Vector2 CenterOf(platform::Component* c) {
  auto* rt = c->GetComponent<platform::RectTransform>();
  return rt ? rt->ScreenCenter() : Vector2{};
}

bool OnScreen(Vector2 p) {
  return p.x > 0 && p.y > 0 && p.x < platform::Screen::width() && p.y < platform::Screen::height();
}

}  // namespace

void AutoPlayer::BeforeFrame() {
  auto& input = engine_.input;
  if (!plan_.empty()) {
    Step s = plan_.front();
    plan_.pop_front();
    switch (s.action) {
      case 0: input.QueuePointer(platform::PointerAction::Down, s.at); break;
      case 1: input.QueuePointer(platform::PointerAction::Move, s.at); break;
      case 2: input.QueuePointer(platform::PointerAction::Up, s.at); break;
      default: break;
    }
    return;
  }
  if (MiniGameAutoPlay::BeforeFrame(engine_)) return;
  if (engine_.time.unscaledTime >= nextDecision_) {
    nextDecision_ = engine_.time.unscaledTime + 0.4;
    Decide();
  }
}

namespace {

/// The storage's fill as its label shows it ("12/30"), or nothing.
std::optional<std::pair<int, int>> StorageFill(platform::Scene& scene) {
  platform::GameObject* g = scene.Find("StorageCapacityText");
  auto* t = g ? g->GetComponent<platform::Text>() : nullptr;
  int count = 0, capacity = 0;
  if (t && std::sscanf(t->text().c_str(), "%d/%d", &count, &capacity) == 2 && capacity > 0)
    return std::make_pair(count, capacity);
  // Down at the sell area the count stands on the sell machine.
  platform::GameObject* m = scene.Find("SellMachineCounterText");
  auto* mt = m ? m->GetComponent<platform::Text>() : nullptr;
  if (mt && std::sscanf(mt->text().c_str(), "%d", &count) == 1) return std::make_pair(count, 0);
  return std::nullopt;
}

/// A price shown in red means the player cannot pay it yet, and an advertisement mark means the
/// button plays an ad: the autoplayer pays with money only. A button without either is fine.
bool PriceLooksAffordable(platform::GameObject* button) {
  for (platform::Text* t : button->GetComponentsInChildren<platform::Text>()) {
    const platform::Color c = t->color;
    if (c.r > 0.9f && c.g < 0.5f && c.b < 0.5f) return false;
  }
  const platform::Sprite* ad = platform::Assets::Get().atlas().Find("icon_ad");
  for (platform::Image* img : button->GetComponentsInChildren<platform::Image>())
    if (ad && img->sprite == ad) return false;
  return true;
}

platform::Button* VisibleButton(platform::Scene& scene, const char* name) {
  platform::GameObject* g = scene.Find(name);
  auto* b = g ? g->GetComponent<platform::Button>() : nullptr;
  if (!b || !b->interactable || !OnScreen(CenterOf(b))) return nullptr;
  return b;
}

/// Ore lying in the mine where a finger can reach it, in screen pixels (at most `most`).
std::vector<Vector2> VisibleOre(platform::Scene& scene, size_t most) {
  std::vector<Vector2> out;
  platform::Camera* cam = platform::Camera::main();
  if (!cam) return out;
  for (const std::string_view tag : Tags::OreTags) {
    for (platform::GameObject* g : scene.FindGameObjectsWithTag(tag)) {
      platform::Vector3 p = cam->WorldToScreenPoint(g->transform.position());
      Vector2 screen{p.x, p.y};  // the camera answers in top-left pixels, as pointers are
      // Above the bottom panel and below the top bar: the open mine. Spots a finger apart.
      if (screen.y < platform::Screen::height() * 0.12f || screen.y > platform::Screen::height() * 0.6f ||
          !OnScreen(screen))
        continue;
      bool apart = std::all_of(out.begin(), out.end(), [&](Vector2 o) { return Vector2::Distance(o, screen) > 40.f; });
      if (apart) out.push_back(screen);
      if (out.size() >= most) return out;
    }
  }
  return out;
}

}  // namespace

void AutoPlayer::Decide() {
  platform::Scene* scene = engine_.scenes.GetActiveScene();
  if (!scene) return;
  auto fill = StorageFill(*scene);
  // Down at the sell area: hold a finger and sweep it while there is ore to pour.
  if (platform::Button* back = VisibleButton(*scene, "Back To Mine")) {
    if (fill && fill->first > 0) {
      PlanHold({platform::Screen::width() * 0.5f, platform::Screen::height() * 0.55f}, 90);
    } else if (++idleInSellView_ > 12) {
      idleInSellView_ = 0;
      PlanTap(CenterOf(back));
    }
    return;
  }
  idleInSellView_ = 0;
  if (fill && fill->second > 0 && fill->first * 10 >= fill->second * 8) {
    if (platform::Button* sell = VisibleButton(*scene, "Sell")) {
      PlanTap(CenterOf(sell));
      return;
    }
  }
  // An advertisement: watch it to the end, then close it.
  if (platform::Button* closeAd = VisibleButton(*scene, "Close Ad")) {
    if (adSeenAt_ < 0) adSeenAt_ = engine_.time.unscaledTime;
    if (engine_.time.unscaledTime - adSeenAt_ > kWatchAdSeconds) {
      adSeenAt_ = -1;
      PlanTap(CenterOf(closeAd));
    }
    return;
  }
  adSeenAt_ = -1;
  // The first-play tutorial covers the board until the first pick is bought.
  if (scene->Find("Board Cover")) {
    if (platform::Button* buy = VisibleButton(*scene, "Buy Pick")) {
      PlanTap(CenterOf(buy));
      return;
    }
  }
  if (PlanBoardMove()) return;
  if (PlanButtons()) return;
  // Nothing to arrange: tap the ore lying in the mine (or the mine), as players do, a few spots in a row.
  std::vector<Vector2> ore = VisibleOre(*scene, 5);
  if (ore.empty()) ore.push_back({platform::Screen::width() * 0.5f, platform::Screen::height() * 0.3f});
  for (Vector2 at : ore) PlanTap(at);
}

void AutoPlayer::PlanHold(Vector2 at, int frames) {
  plan_.push_back({0, at});
  for (int i = 1; i <= frames; ++i) {
    // A slow sweep from side to side pours the ore over the whole sale point.
    float dx = std::sin(i * 0.08f) * platform::Screen::width() * 0.18f;
    plan_.push_back({1, {at.x + dx, at.y}});
  }
  plan_.push_back({2, at});
}

bool AutoPlayer::PlanBoardMove() {
  std::vector<Slot*> board, pipes;
  for (Slot* s : VisibleSlots(engine_)) {
    if (!s->isActiveAndEnabled() || !OnScreen(CenterOf(s))) continue;
    (s->id < 6 ? board : pipes).push_back(s);
  }
  auto held = [](Slot* s) { return s->HeldId(); };
  // 1. Feed an empty pipe with the best item on the board.
  Slot* best = nullptr;
  for (Slot* s : board)
    if (held(s) >= 0 && (!best || held(s) > held(best))) best = s;
  for (Slot* p : pipes) {
    if (held(p) < 0 && best) {
      PlanDrag(CenterOf(best), CenterOf(p));
      return true;
    }
  }
  // 2. Merge two equal picks on the board.
  for (size_t i = 0; i < board.size(); ++i)
    for (size_t j = i + 1; j < board.size(); ++j)
      if (held(board[i]) >= 0 && held(board[i]) < 16 && held(board[i]) == held(board[j])) {
        PlanDrag(CenterOf(board[i]), CenterOf(board[j]));
        return true;
      }
  // 3. A special pick or a better pick goes up into the weakest pipe.
  Slot* weakest = nullptr;
  for (Slot* p : pipes)
    if (held(p) >= 0 && held(p) <= 16 && (!weakest || held(p) < held(weakest))) weakest = p;
  if (best && weakest && (held(best) > 16 || held(best) > held(weakest))) {
    PlanDrag(CenterOf(best), CenterOf(weakest));
    return true;
  }
  return false;
}

bool AutoPlayer::PlanButtons() {
  // Buttons a player presses when they light up: buying picks and upgrades.
  platform::Scene* scene = engine_.scenes.GetActiveScene();
  if (!scene) return false;
  static const char* kWanted[] = {"Buy Pick", "Upgrade Pick", "Capacity", "Speed", "Zone"};
  for (const char* name : kWanted) {
    platform::GameObject* g = scene->Find(name);
    if (!g) continue;
    auto* b = g->GetComponent<platform::Button>();
    if (!b || !b->interactable || !PriceLooksAffordable(g)) continue;
    Vector2 at = CenterOf(b);
    if (!OnScreen(at)) continue;
    PlanTap(at);
    return true;
  }
  return false;
}

void AutoPlayer::PlanTap(Vector2 at) {
  plan_.push_back({0, at});
  plan_.push_back({3, at});
  plan_.push_back({2, at});
  ++taps_;
}

void AutoPlayer::PlanDrag(Vector2 from, Vector2 to) {
  plan_.push_back({0, from});
  // A finger starts a drag with a small move (still over the item), then travels.
  Vector2 dir = (to - from).Normalized();
  plan_.push_back({1, from + dir * 6.f});
  plan_.push_back({1, from + dir * 14.f});
  constexpr int kSteps = 10;
  for (int i = 1; i <= kSteps; ++i) plan_.push_back({1, from + (to - from) * (static_cast<float>(i) / kSteps)});
  plan_.push_back({3, to});
  plan_.push_back({2, to});
  ++drags_;
}

}  // namespace game
