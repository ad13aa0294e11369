#include "app/AutoPlayer.h"
#include "app/MiniGameAutoPlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "app/SceneIndex.h"
#include "base/Tags.h"
#include "board/Slot.h"
#include "platform/Engine.h"
#include "platform/core/HierarchyEpoch.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Assets.h"
#include "platform/render/Camera.h"
#include "platform/tilemap/Tile.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

using platform::Button;
using platform::GameObject;
using platform::Vector2;

namespace {

/// Seconds between looks into the fortune wheel and at a locked pipe's price.
constexpr double kWheelEvery = 240.0;
constexpr double kPipeOfferEvery = 45.0;
/// Decisions (0.4 s apart) with nothing to do before an unknown panel is pressed away.
constexpr int kStuckDecisions = 20;
/// Fewer open tiles than this (two rows) and the mine is running out: every coin is saved for the
/// zone while the last tiles still pay, not spent on a pick first and then waited for on locked
/// rows that yield only dirt. The ore type of tiles no pick breaks.
constexpr int kFewOpenTiles = 14;
constexpr int kUndamageable = 14;
/// A new pipe is weighed at this share of its price against the shop's offers.
constexpr double kPipeWorth = 0.4;
/// Seconds between shop purchases paid by a rewarded advertisement.
constexpr double kShopAdEvery = 30.0;

Vector2 CenterOf(const platform::Component* c) {
  auto* rt = c->GetComponent<platform::RectTransform>();
  return rt ? rt->ScreenCenter() : Vector2{-1, -1};
}

bool OnScreen(Vector2 p) {
  return p.x > 0 && p.y > 0 && p.x < platform::Screen::width() && p.y < platform::Screen::height();
}

bool IsSelfOrBelow(const GameObject* g, const GameObject* root) {
  for (const platform::Transform* t = g ? &g->transform : nullptr; t; t = t->parent())
    if (t->gameObject == root) return true;
  return false;
}

/// The nearest ancestor (or itself) of that name.
const GameObject* AncestorNamed(const GameObject* g, std::string_view name) {
  for (const platform::Transform* t = g ? &g->transform : nullptr; t; t = t->parent())
    if (t->gameObject->name == name) return t->gameObject;
  return nullptr;
}

/// A shown descendant of that name, or null.
GameObject* ShownChild(const GameObject* g, std::string_view name) {
  for (platform::Transform* t : g->transform.children()) {
    GameObject* c = t->gameObject;
    if (!c->activeInHierarchy()) continue;
    if (c->name == name) return c;
    if (GameObject* below = ShownChild(c, name)) return below;
  }
  return nullptr;
}

bool ShowsChild(const GameObject* g, std::string_view name) { return ShownChild(g, name) != nullptr; }

/// What a label says, in English whatever language it shows: the autoplayer reads its meaning.
std::string LabelOf(const GameObject* g) {
  auto* t = g->GetComponentInChildren<platform::Text>();
  if (!t) return {};
  if (const platform::Message* m = t->message()) return m->Source();
  return t->text();
}

/// A money text ("12.5") as hundredths, or nothing.
std::optional<long long> ReadMoney(const std::string& text) {
  double v = 0;
  if (std::sscanf(text.c_str(), "%lf", &v) != 1 || !(v >= 0)) return std::nullopt;
  return static_cast<long long>(std::llround(v * 100.0));
}

/// The last number of a label ("Buy item 1.5") as hundredths; nothing for a label without a price.
std::optional<long long> ReadLastMoney(const std::string& text) {
  if (text.find("Required") != std::string::npos) return std::nullopt;
  size_t end = text.find_last_of("0123456789");
  if (end == std::string::npos) return std::nullopt;
  size_t start = text.find_last_not_of("0123456789.", end);
  start = start == std::string::npos ? 0 : start + 1;
  return ReadMoney(text.substr(start, end - start + 1));
}

}  // namespace

/// Tiles left to dig outside the locked rows, as the mine shows them (dark rows are locked).
int AutoPlayer::OpenTiles(platform::Scene& scene) {
  GameObject* ore = FindShown(scene, "MineOre");
  GameObject* lock = FindShown(scene, "MineLockZone");
  auto* oreMap = ore ? ore->GetComponent<platform::Tilemap>() : nullptr;
  auto* lockMap = lock ? lock->GetComponent<platform::Tilemap>() : nullptr;
  if (!oreMap) return 1 << 20;
  int open = 0;
  oreMap->ForEachTile([&](const platform::Vector3Int& cell, const platform::TileBase* tile, const platform::Color&) {
    auto* t = dynamic_cast<const platform::TileOre*>(tile);
    if (t && t->typeOre == kUndamageable) return;
    if (!lockMap || !lockMap->HasTile(cell)) ++open;
  });
  return open;
}

namespace {

/// What a press at the point takes: the button or cell under it (the nearest one up from the
/// topmost element), the element itself, or null for the world.
GameObject* PressTarget(Vector2 p) {
  platform::EventSystem* events = platform::EventSystem::current();
  GameObject* hit = events ? events->Raycast(p) : nullptr;
  for (platform::Transform* t = hit ? &hit->transform : nullptr; t; t = t->parent())
    if (t->gameObject->GetComponent<Button>() || t->gameObject->GetComponent<Slot>()) return t->gameObject;
  return hit;
}


}  // namespace

/// The storage's fill as its label shows it ("12/30"), or nothing.
std::optional<std::pair<int, int>> AutoPlayer::StorageFill(platform::Scene& scene) {
  GameObject* g = FindShown(scene, "StorageCapacityText");
  auto* t = g ? g->GetComponent<platform::Text>() : nullptr;
  int count = 0, capacity = 0;
  if (t && g->activeInHierarchy() && std::sscanf(t->text().c_str(), "%d/%d", &count, &capacity) == 2 &&
      capacity > 0)
    return std::make_pair(count, capacity);
  // Down at the sell area the count stands on the sell machine.
  GameObject* m = FindShown(scene, "SellMachineCounterText");
  auto* mt = m ? m->GetComponent<platform::Text>() : nullptr;
  if (mt && std::sscanf(mt->text().c_str(), "%d", &count) == 1) return std::make_pair(count, 0);
  return std::nullopt;
}

namespace {

/// A price shown in red means the player cannot pay it yet, and an advertisement mark means the
/// button plays an ad. A button without either is fine.
bool PriceLooksAffordable(const GameObject* button, bool acceptAds) {
  for (platform::Text* t : button->GetComponentsInChildren<platform::Text>()) {
    const platform::Color c = t->color;
    if (c.r > 0.9f && c.g < 0.5f && c.b < 0.5f) return false;
  }
  if (acceptAds) return true;
  const platform::Sprite* ad = platform::Assets::Get().atlas().Find("icon_ad");
  for (platform::Image* img : button->GetComponentsInChildren<platform::Image>())
    if (ad && img->sprite == ad) return false;
  return true;
}

}  // namespace

/// The balance the top bar shows, in hundredths.
std::optional<long long> AutoPlayer::ShownBalance(platform::Scene& scene) {
  GameObject* coins = FindShown(scene, "Coins");
  if (!coins) return std::nullopt;
  return ReadMoney(LabelOf(coins));
}

void AutoPlayer::RefreshKnown() {
  platform::Scene* active = engine_.scenes.GetActiveScene();
  if (knownEpoch_ == platform::HierarchyEpoch::Current() && knownScene_ == active) return;
  knownEpoch_ = platform::HierarchyEpoch::Current();
  knownScene_ = active;
  buttons_.clear();
  slots_.clear();
  byName_.clear();
  engine_.scenes.ForEachScene([&](platform::Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects())
      for (Button* b : root->GetComponentsInChildren<Button>(true)) buttons_.emplace_back(b);
  });
  if (active)
    for (GameObject* root : active->GetRootGameObjects())
      for (Slot* s : root->GetComponentsInChildren<Slot>(true)) slots_.emplace_back(s);
}

GameObject* AutoPlayer::FindShown(platform::Scene& scene, std::string_view name) {
  RefreshKnown();
  // Every object of that name, shown or not, in the scene's order; the first shown one counts.
  auto& known = byName_[&scene];
  auto it = known.find(name);
  if (it == known.end()) {
    it = known.emplace(std::string(name), std::vector<platform::Ref<GameObject>>{}).first;
    scene.ForEachObject([&](GameObject& o) {
      if (o.name == name) it->second.emplace_back(&o);
    });
  }
  for (const platform::Ref<GameObject>& r : it->second)
    if (GameObject* g = r.Get(); g && g->activeInHierarchy() && !g->pendingDestroy()) return g;
  return nullptr;
}

std::vector<Slot*> AutoPlayer::VisibleSlots() {
  RefreshKnown();
  std::vector<Slot*> out;
  for (const platform::Ref<Slot>& r : slots_)
    if (Slot* s = r.Get(); s && s->gameObject()->activeInHierarchy()) out.push_back(s);
  return out;
}

void AutoPlayer::WorldAt(const std::vector<Vector2>& points, std::vector<char>& world) {
  world.assign(points.size(), 0);
  platform::EventSystem* events = platform::EventSystem::current();
  if (!events) return;
  events->RaycastTopmost(points, hits_);
  for (size_t i = 0; i < points.size(); ++i) world[i] = OnScreen(points[i]) && !hits_[i];
}

/// Ore lying in the mine where a finger reaches the world, in screen pixels (at most `most`).
std::vector<Vector2> AutoPlayer::VisibleOre(platform::Scene& scene, size_t most) {
  std::vector<Vector2> out;
  platform::Camera* cam = platform::Camera::main();
  if (!cam) return out;
  // What a search by each ore tag in turn finds, in one walk: shown ore by tag, then scene order.
  std::vector<std::pair<size_t, GameObject*>> ore;
  scene.ForEachObject([&](GameObject& g) {
    if (!g.activeInHierarchy() || g.pendingDestroy()) return;
    for (size_t t = 0; t < std::size(Tags::OreTags); ++t)
      if (g.tag == Tags::OreTags[t]) {
        ore.emplace_back(t, &g);
        return;
      }
  });
  std::stable_sort(ore.begin(), ore.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  points_.clear();
  for (const auto& [tag, g] : ore) {
    platform::Vector3 p = cam->WorldToScreenPoint(g->transform.position());
    points_.push_back({p.x, p.y});  // the camera answers in top-left pixels, as pointers are
  }
  std::vector<char> world;
  WorldAt(points_, world);
  for (size_t i = 0; i < points_.size(); ++i) {
    if (!world[i]) continue;
    const Vector2 screen = points_[i];
    bool apart = std::all_of(out.begin(), out.end(), [&](Vector2 o) { return Vector2::Distance(o, screen) > 40.f; });
    if (apart) out.push_back(screen);
    if (out.size() >= most) return out;
  }
  return out;
}

/// A free spot of the world on a row of the screen, searched outwards from the middle.
std::optional<Vector2> AutoPlayer::WorldSpotOnRow(float y) {
  const float w = static_cast<float>(platform::Screen::width());
  points_.clear();
  for (float f : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f, 0.2f, 0.8f}) points_.push_back({w * f, y});
  std::vector<char> world;
  WorldAt(points_, world);
  for (size_t i = 0; i < points_.size(); ++i)
    if (world[i]) return points_[i];
  return std::nullopt;
}

void AutoPlayer::Push(int action, Vector2 at) {
  Step s;
  s.action = action;
  s.at = at;
  plan_.push_back(std::move(s));
}

void AutoPlayer::PlanDown(Vector2 at) {
  Step s;
  s.action = 0;
  s.at = at;
  GameObject* target = PressTarget(at);
  s.expect = target;
  s.expectWorld = target == nullptr;
  plan_.push_back(std::move(s));
}

void AutoPlayer::BeforeFrame() {
  auto& input = engine_.input;
  if (!plan_.empty()) {
    Step s = plan_.front();
    plan_.pop_front();
    switch (s.action) {
      case 0: {
        GameObject* now = PressTarget(s.at);
        if (s.expectWorld ? now != nullptr : (!s.expect.Get() || now != s.expect.Get())) {
          // Something else came under the finger: lift it before it presses, and think again.
          while (!plan_.empty() && plan_.front().action != 2) plan_.pop_front();
          if (!plan_.empty()) plan_.pop_front();
          break;
        }
        input.QueuePointer(platform::PointerAction::Down, s.at);
        break;
      }
      case 1: input.QueuePointer(platform::PointerAction::Move, s.at); break;
      case 2: input.QueuePointer(platform::PointerAction::Up, s.at); break;
      default: break;
    }
    return;
  }
  // A level's roulette can open over the mini game (coins still landing as it began); the mini
  // game stands still under it, so it is answered first, lifting the finger on the pillar.
  platform::Scene* active = engine_.scenes.GetActiveScene();
  if (active && active->buildIndex() == kMiniGameSceneIndex && engine_.time.unscaledTime >= nextDecision_) {
    nextDecision_ = engine_.time.unscaledTime + 0.4;
    if (AnswerPanel(ReachableButtons()) && !plan_.empty()) {
      Step lift;
      lift.action = 2;
      lift.at = plan_.front().at;
      plan_.push_front(std::move(lift));
      return;
    }
  }
  if (MiniGameAutoPlay::BeforeFrame(engine_)) return;
  if (engine_.time.unscaledTime >= nextDecision_) {
    nextDecision_ = engine_.time.unscaledTime + 0.4;
    Decide();
  }
}

std::vector<AutoPlayer::Reachable> AutoPlayer::ReachableButtons() {
  std::vector<Reachable> out;
  platform::EventSystem* events = platform::EventSystem::current();
  if (!events) return out;
  RefreshKnown();
  // The buttons a walk of the scenes meets shown and interactable, with their centres on screen,
  // then one raycast of all their centres.
  std::vector<Reachable> candidates;
  for (const platform::Ref<Button>& r : buttons_) {
    Button* b = r.Get();
    if (!b || !b->interactable || !b->isActiveAndEnabled()) continue;
    Vector2 at = CenterOf(b);
    if (OnScreen(at)) candidates.push_back({b, at});
  }
  points_.clear();
  for (const Reachable& c : candidates) points_.push_back(c.at);
  events->RaycastTopmost(points_, hits_);
  for (size_t i = 0; i < candidates.size(); ++i)
    if (IsSelfOrBelow(hits_[i], candidates[i].button->gameObject())) out.push_back(candidates[i]);
  return out;
}

bool AutoPlayer::AnswerPanel(const std::vector<Reachable>& reachable) {
  auto find = [&](std::string_view name, std::string_view panel = {}) -> const Reachable* {
    for (const Reachable& r : reachable)
      if (r.button->gameObject()->name == name && (panel.empty() || AncestorNamed(r.button->gameObject(), panel)))
        return &r;
    return nullptr;
  };
  const bool watch = ads_ == Ads::Watch;
  const double now = engine_.time.unscaledTime;
  // An advertisement: watched to its end (its button says "Close" then), closed only after.
  if (const Reachable* ad = find("Close Ad")) {
    if (LabelOf(ad->button->gameObject()) == "Close") PlanTap(ad->at);
    return true;
  }
  if (const Reachable* r = find("Continue")) return PlanTap(r->at), true;
  // Coins earned while away: doubled for an advertisement with ads, else collected.
  if (const Reachable* r = find("Double", "Away Panel"); r && watch) return PlanTap(r->at), true;
  if (const Reachable* r = find("Collect", "Away Panel")) return PlanTap(r->at), true;
  if (const Reachable* r = find("Claim", "Daily Rewards")) return PlanTap(r->at), true;
  // The level roulette: the multiplied prize costs a ticket or an advertisement.
  if (const Reachable* claim = find("Claim", "Roulette")) {
    const bool ticket = ShowsChild(claim->button->gameObject(), "Ticket Icon");
    if (ticket || watch) return PlanTap(claim->at), true;
    if (const Reachable* no = find("No Thanks", "Roulette")) PlanTap(no->at);
    return true;  // "No, thanks" shows after a second
  }
  if (const Reachable* r = find("No Thanks", "Roulette")) return PlanTap(r->at), true;
  // The fortune wheel: a free spin, or with ads one watched spin a visit; then close.
  if (const Reachable* close = find("Close", "Fortune Wheel")) {
    if (now - spunAt_ < 1.5) return true;  // the prize is on its way
    if (const Reachable* spin = find("Spin", "Fortune Wheel")) {
      GameObject* g = spin->button->gameObject();
      const bool free = !ShowsChild(g, "Ad Icon") && !ShowsChild(g, "Ticket Icon");
      const bool ad = ShowsChild(g, "Ad Icon");
      if (free || (watch && ad && adSpinsThisVisit_ == 0)) {
        if (ad) ++adSpinsThisVisit_;
        spunAt_ = now;
        spunThisVisit_ = true;
        return PlanTap(spin->at), true;
      }
    } else if (spunThisVisit_ && now - spunAt_ < 12.0) {
      return true;  // the spin button is out of reach while the wheel turns
    }
    return PlanTap(close->at), true;
  }
  // A pick case's prize.
  for (const Reachable& r : reachable)
    if (r.button->gameObject()->name == "Close" && AncestorNamed(r.button->gameObject(), "Cases Canvas"))
      return PlanTap(r.at), true;
  // A locked pipe's offer: buy it when the balance covers the price, else remember the price and close it.
  if (const Reachable* close = find("CloseButton", "BuySlotPanel")) {
    GameObject* panel = const_cast<GameObject*>(AncestorNamed(close->button->gameObject(), "BuySlotPanel"));
    platform::Scene* scene = panel->scene();
    std::optional<long long> price;
    if (GameObject* shown = ShownChild(panel, "Price")) price = ReadMoney(LabelOf(shown));
    std::optional<long long> balance = scene ? ShownBalance(*scene) : std::nullopt;
    pipePrice_ = price;
    const Reachable* buy = find("BuyButton", "BuySlotPanel");
    if (buy && price && balance && *balance >= *price) {
      pipePrice_.reset();  // the next pipe costs more: look again
      return PlanTap(buy->at), true;
    }
  }
  if (const Reachable* r = find("CloseButton", "BuySlotPanel")) return PlanTap(r->at), true;
  // Boost offers: watched with ads, else declined.
  for (std::string_view offer : {"Offer Auto Tap", "Offer Sell X2"}) {
    if (const Reachable* w = find("Watch", offer); w && watch) return PlanTap(w->at), true;
    if (const Reachable* c = find("Close", offer)) return PlanTap(c->at), true;
  }
  if (const Reachable* r = find("Close", "Remove Ads")) return PlanTap(r->at), true;
  return false;
}

bool AutoPlayer::EscapeUnknownPanel(const std::vector<Reachable>& reachable, bool anyButton) {
  if (reachable.empty()) return false;
  auto press = [&](const Reachable& r) {
    platform::LogInfo("AutoPlayer: nothing it knows answers the screen; presses '{}'", r.button->gameObject()->name);
    PlanTap(r.at);
    return true;
  };
  if (anyButton) return press(reachable[static_cast<size_t>(escapes_++) % reachable.size()]);
  // Words on a way out, best first; else any button at all.
  static const char* kWays[] = {"Close", "No", "Back", "Continue", "OK", "Exit", "Later"};
  for (const char* way : kWays)
    for (const Reachable& r : reachable) {
      const std::string& name = r.button->gameObject()->name;
      if (name.find(way) != std::string::npos || LabelOf(r.button->gameObject()).find(way) != std::string::npos)
        return press(r);
    }
  return press(reachable[static_cast<size_t>(escapes_++) % reachable.size()]);
}

bool AutoPlayer::PlaySellView(const std::vector<Reachable>& reachable) {
  platform::Scene* scene = engine_.scenes.GetActiveScene();
  const Reachable* back = nullptr;
  for (const Reachable& r : reachable)
    if (r.button->gameObject()->name == "Back To Mine") back = &r;
  if (!back || !scene) return false;
  auto fill = StorageFill(*scene);
  // Hold a finger on the world and sweep it while there is ore to pour.
  if (fill && fill->first > 0) {
    if (auto spot = WorldSpotOnRow(platform::Screen::height() * 0.55f)) {
      idleInSellView_ = 0;
      PlanHold(*spot, 90);
      return true;
    }
  }
  if (++idleInSellView_ > 12) {
    idleInSellView_ = 0;
    PlanTap(back->at);
  }
  return true;
}

void AutoPlayer::Decide() {
  platform::Scene* scene = engine_.scenes.GetActiveScene();
  if (!scene) return;
  std::vector<Reachable> reachable = ReachableButtons();
  const double now = engine_.time.unscaledTime;
  if (AnswerPanel(reachable)) {
    stuck_ = 0;
    // A panel that neither moves on after its button nor lets the wait end is pressed away.
    if (plan_.empty()) {
      samePanelTaps_ = 0;
      if (++waiting_ > kStuckDecisions * 4) {
        waiting_ = 0;
        EscapeUnknownPanel(reachable, true);
      }
      return;
    }
    waiting_ = 0;
    Vector2 at = plan_.front().at;
    samePanelTaps_ = Vector2::Distance(at, lastPanelTap_) < 2.f ? samePanelTaps_ + 1 : 0;
    lastPanelTap_ = at;
    if (samePanelTaps_ > kStuckDecisions) {
      samePanelTaps_ = 0;
      plan_.clear();
      EscapeUnknownPanel(reachable, true);
    }
    return;
  }
  waiting_ = samePanelTaps_ = 0;
  if (PlaySellView(reachable)) {
    stuck_ = 0;
    return;
  }
  // The wheel's visit ends when its panel is gone.
  spunThisVisit_ = false;
  adSpinsThisVisit_ = 0;
  auto fill = StorageFill(*scene);
  auto reach = [&](std::string_view name) -> const Reachable* {
    for (const Reachable& r : reachable)
      if (r.button->gameObject()->name == name) return &r;
    return nullptr;
  };
  if (fill && fill->second > 0 && fill->first * 10 >= fill->second * 8)
    if (const Reachable* sell = reach("Sell")) return PlanTap(sell->at), void(stuck_ = 0);
  // The first-play tutorial covers the board until the first pick is bought.
  if (FindShown(*scene, "Board Cover"))
    if (const Reachable* buy = reach("Buy Pick")) return PlanTap(buy->at), void(stuck_ = 0);
  if (PlanBoardMove() || PlanButtons(reachable)) {
    stuck_ = 0;
    return;
  }
  // Now and then look what a locked pipe costs, and into the fortune wheel.
  if (now - lastPipeOffer_ > kPipeOfferEvery) {
    for (const Reachable& r : reachable)
      if (AncestorNamed(r.button->gameObject(), "PipeCells") && r.button->gameObject()->name == "Button") {
        lastPipeOffer_ = now;
        stuck_ = 0;
        return PlanTap(r.at);
      }
  }
  if (now - lastWheelVisit_ > kWheelEvery)
    if (const Reachable* wheel = reach("Fortune Wheel Icon")) {
      lastWheelVisit_ = now;
      stuck_ = 0;
      return PlanTap(wheel->at);
    }
  // Nothing to arrange: tap the ore lying in the mine (or the mine), as players do, a few spots in a row.
  std::vector<Vector2> ore = VisibleOre(*scene, 5);
  if (ore.empty())
    if (auto spot = WorldSpotOnRow(platform::Screen::height() * 0.3f)) ore.push_back(*spot);
  if (!ore.empty()) {
    for (Vector2 at : ore) PlanTap(at);
    stuck_ = 0;
    return;
  }
  // Nothing of the mine is reachable: something unknown is on top.
  if (++stuck_ >= kStuckDecisions && EscapeUnknownPanel(reachable, false)) stuck_ = 0;
}

void AutoPlayer::PlanHold(Vector2 at, int frames) {
  PlanDown(at);
  for (int i = 1; i <= frames; ++i) {
    // A slow sweep from side to side pours the ore over the whole sale point.
    float dx = std::sin(i * 0.08f) * platform::Screen::width() * 0.18f;
    Push(1, {at.x + dx, at.y});
  }
  Push(2, at);
}

bool AutoPlayer::PlanBoardMove() {
  std::vector<Slot*> board, pipes;
  // The cells a finger on their centre lands on (nothing covers them), in one raycast.
  platform::EventSystem* events = platform::EventSystem::current();
  if (!events) return false;
  std::vector<Slot*> shown;
  points_.clear();
  for (Slot* s : VisibleSlots()) {
    if (!s->isActiveAndEnabled()) continue;
    Vector2 at = CenterOf(s);
    if (!OnScreen(at)) continue;
    shown.push_back(s);
    points_.push_back(at);
  }
  events->RaycastTopmost(points_, hits_);
  for (size_t i = 0; i < shown.size(); ++i)
    if (IsSelfOrBelow(hits_[i], shown[i]->gameObject())) (shown[i]->id < 6 ? board : pipes).push_back(shown[i]);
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

bool AutoPlayer::PlanButtons(const std::vector<Reachable>& reachable) {
  // With ads the boosts first; then the cheapest of the picks and upgrades on show, once it is
  // affordable: the money goes where it buys most, and a dear upgrade (the zone) gets its turn.
  static const char* kWanted[] = {"Buy Pick", "Upgrade Pick", "Capacity", "Speed", "Zone"};
  static const char* kBoosts[] = {"Auto Tap", "Sell X2", "Money Pack"};
  const bool watch = ads_ == Ads::Watch;
  const double now = engine_.time.unscaledTime;
  auto adOk = [&](GameObject* g) { return PriceLooksAffordable(g, false) || now - lastShopAd_ >= kShopAdEvery; };
  auto tap = [&](const Reachable& r) {
    // An upgrade paid by advertisement now and then, not one after another all game long.
    if (!PriceLooksAffordable(r.button->gameObject(), false)) lastShopAd_ = now;
    PlanTap(r.at);
    return true;
  };
  if (watch)
    for (const char* name : kBoosts)
      for (const Reachable& r : reachable)
        if (r.button->gameObject()->name == name && PriceLooksAffordable(r.button->gameObject(), true) &&
            adOk(r.button->gameObject()))
          return tap(r);
  // A mine running out of open tiles: save every coin for the zone.
  platform::Scene* scene = engine_.scenes.GetActiveScene();
  if (scene && OpenTiles(*scene) < kFewOpenTiles) {
    for (const Reachable& r : reachable)
      if (r.button->gameObject()->name == "Zone" && PriceLooksAffordable(r.button->gameObject(), watch) &&
          adOk(r.button->gameObject()))
        return tap(r);
    return false;
  }
  // A full board takes no new pick.
  int freeCells = 0;
  for (Slot* s : VisibleSlots())
    if (s->id < 6 && s->isActiveAndEnabled() && s->HeldId() < 0) ++freeCells;
  const Reachable* cheapest = nullptr;
  long long cheapestPrice = 0;
  // A new pipe at the price its offer showed: it opens the offer, which buys it.
  if (pipePrice_)
    for (const Reachable& r : reachable)
      if (AncestorNamed(r.button->gameObject(), "PipeCells") && r.button->gameObject()->name == "Button") {
        cheapest = &r;
        // A pipe drops picks of its own: worth a few upgrades of its price.
        cheapestPrice = static_cast<long long>(*pipePrice_ * kPipeWorth);
        break;
      }
  for (const Reachable& r : reachable) {
    GameObject* g = r.button->gameObject();
    if (std::find(std::begin(kWanted), std::end(kWanted), g->name) == std::end(kWanted)) continue;
    if (g->name == "Buy Pick" && freeCells == 0) continue;
    std::optional<long long> price;
    if (GameObject* label = ShownChild(g, "Price")) price = ReadLastMoney(LabelOf(label));
    if (!price) continue;
    if (!cheapest || *price < cheapestPrice) {
      cheapest = &r;
      cheapestPrice = *price;
    }
  }
  if (!cheapest) return false;
  GameObject* g = cheapest->button->gameObject();
  if (g->name == "Button") {
    std::optional<long long> balance = scene ? ShownBalance(*scene) : std::nullopt;
    return balance && *balance >= *pipePrice_ && tap(*cheapest);
  }
  if (PriceLooksAffordable(g, watch) && adOk(g)) return tap(*cheapest);
  return false;
}

void AutoPlayer::PlanTap(Vector2 at) {
  PlanDown(at);
  Push(3, at);
  Push(2, at);
  ++taps_;
}

void AutoPlayer::PlanDrag(Vector2 from, Vector2 to) {
  PlanDown(from);
  // A finger starts a drag with a small move (still over the item), then travels.
  Vector2 dir = (to - from).Normalized();
  Push(1, from + dir * 6.f);
  Push(1, from + dir * 14.f);
  constexpr int kSteps = 10;
  for (int i = 1; i <= kSteps; ++i) Push(1, from + (to - from) * (static_cast<float>(i) / kSteps));
  Push(3, to);
  Push(2, to);
  ++drags_;
}

}  // namespace game
