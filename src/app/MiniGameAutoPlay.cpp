#include "app/MiniGameAutoPlay.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "app/SceneIndex.h"
#include "base/Tags.h"
#include "minigame/MiniGameLayout.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace mg = minigame_layout;
using platform::GameObject;
using platform::PointerAction;
using platform::Vector2;
using platform::Vector3;

namespace {

struct Step {
  int action;  // 0 down, 1 move, 2 up, 3 wait
  Vector2 at;
};

/// The elements of a name the hand looks for, found once (shown or not) and kept while they live.
struct Known {
  const platform::Scene* scene = nullptr;
  std::string_view name;
  std::vector<platform::Ref<GameObject>> objects;
};

struct State {
  const platform::Engine* engine = nullptr;
  double lastTime = 0;
  double nextLook = 0;
  bool holding = false;
  Vector2 finger{};
  std::deque<Step> plan;
  std::vector<Known> known;
};

State& StateOf(platform::Engine& engine) {
  static State state;
  // A new engine, or one that started again: forget the last game's hand.
  if (state.engine != &engine || engine.time.unscaledTime < state.lastTime) {
    state = State{};
    state.engine = &engine;
  }
  state.lastTime = engine.time.unscaledTime;
  return state;
}

void FindInTree(platform::Transform& t, std::string_view name, std::vector<platform::Ref<GameObject>>& out) {
  if (t.gameObject->name == name) out.emplace_back(t.gameObject);
  for (platform::Transform* c : t.children()) FindInTree(*c, name, out);
}

/// What `scene.Find(name)` answers (a shown element of that name), without searching the whole
/// scene by name on every frame of the game.
GameObject* Shown(State& s, const platform::Scene* scene, std::string_view name) {
  if (!scene) return nullptr;
  Known* entry = nullptr;
  for (Known& k : s.known)
    if (k.scene == scene && k.name == name) entry = &k;
  const auto gone = [scene](const platform::Ref<GameObject>& r) {
    return !r.Get() || r.Get()->scene() != scene;
  };
  if (!entry || entry->objects.empty() || std::any_of(entry->objects.begin(), entry->objects.end(), gone)) {
    // Scenes come and go with each game: forget what belonged to the old ones now and then.
    if (!entry && s.known.size() >= 64) s.known.clear();
    if (!entry) entry = &s.known.emplace_back(Known{scene, name, {}});
    entry->objects.clear();
    for (GameObject* root : scene->GetRootGameObjects()) FindInTree(root->transform, name, entry->objects);
  }
  for (const platform::Ref<GameObject>& r : entry->objects)
    if (GameObject* g = r.Get(); g && g->activeInHierarchy() && !g->pendingDestroy()) return g;
  return nullptr;
}

bool OnScreen(Vector2 p) {
  return p.x > 0 && p.y > 0 && p.x < platform::Screen::width() && p.y < platform::Screen::height();
}

/// The centre of a shown interface element, when nothing covers it.
bool Reachable(GameObject* g, Vector2& at) {
  if (!g || !g->activeInHierarchy()) return false;
  auto* rt = g->GetComponent<platform::RectTransform>();
  if (!rt) return false;
  at = rt->ScreenCenter();
  if (!OnScreen(at)) return false;
  platform::EventSystem* events = platform::EventSystem::current();
  if (!events) return true;
  for (GameObject* hit = events->Raycast(at); hit;
       hit = hit->transform.parent() ? hit->transform.parent()->gameObject : nullptr)
    if (hit == g) return true;
  return false;
}

bool ChildShown(GameObject* parent, const char* name) {
  for (platform::Transform* c : parent->transform.children())
    if (c->gameObject->name == name && c->gameObject->activeSelf()) return true;
  return false;
}

void PlanTap(State& s, Vector2 at) {
  s.plan.push_back({0, at});
  s.plan.push_back({3, at});
  s.plan.push_back({2, at});
}

void Queue(platform::Engine& engine, const Step& step) {
  switch (step.action) {
    case 0:
      engine.input.QueuePointer(PointerAction::Down, step.at);
      break;
    case 1:
      engine.input.QueuePointer(PointerAction::Move, step.at);
      break;
    case 2:
      engine.input.QueuePointer(PointerAction::Up, step.at);
      break;
    default:
      break;
  }
}

void CollectPicks(platform::Transform& t, std::vector<GameObject*>& out) {
  GameObject* g = t.gameObject;
  if (!g->activeSelf()) return;
  if (g->tag.starts_with("Shovel_") && !g->pendingDestroy()) out.push_back(g);
  for (platform::Transform* c : t.children()) CollectPicks(*c, out);
}

/// The picks in play, in one walk of the scene (a search per pick tag walked it nineteen times a
/// frame). Kept room: the hand allocates nothing per frame.
std::vector<GameObject*>& PicksShown(platform::Scene& scene) {
  static std::vector<GameObject*> picks;
  picks.clear();
  for (GameObject* root : scene.GetRootGameObjects()) CollectPicks(root->transform, picks);
  // In the order the searches by tag gave them: the first pick of the lowest tag wins a tie.
  const auto rank = [](const GameObject* g) {
    const auto at = std::find(Tags::Shovels.begin(), Tags::Shovels.end(), std::string_view(g->tag));
    return at - Tags::Shovels.begin();
  };
  for (size_t i = 1; i < picks.size(); ++i)  // a stable insertion sort: a few picks, no buffer
    for (size_t j = i; j > 0 && rank(picks[j]) < rank(picks[j - 1]); --j) std::swap(picks[j], picks[j - 1]);
  return picks;
}

/// Where the pillar should be: under the lowest pick coming down, its path folded at the walls.
float TargetX(platform::Scene& scene, float pillarY, float pillarX) {
  const float left = mg::kWallLeftX + 0.5f + 0.3f, right = mg::kWallRightX - 0.5f - 0.3f;
  float best = std::numeric_limits<float>::max();
  float target = pillarX;
  for (GameObject* pick : PicksShown(scene)) {
    auto* rb = pick->GetComponent<platform::Rigidbody2D>();
    if (!rb) continue;
    const Vector3 p = pick->transform.position();
    const Vector2 v = rb->velocity();
    float x = p.x;
    float t = v.y < -0.1f ? (p.y - pillarY) / -v.y : 1e3f;
    if (v.y < -0.1f) {
      x = p.x + v.x * t;
      const float w = right - left;
      float u = std::fmod(x - left, 2.f * w);
      if (u < 0) u += 2.f * w;
      x = left + (u > w ? 2.f * w - u : u);
    }
    if (t < best) {
      best = t;
      target = x;
    }
  }
  return target;
}

/// A panel of the main scene left open over the mini game is closed first: it covers the
/// mini game's own controls.
bool CloseMainPanelOver(platform::Engine& engine, State& s) {
  platform::Scene* main = engine.scenes.GetSceneByBuildIndex(kMainSceneIndex);
  GameObject* panel = Shown(s, main, "Mini Game Panel");
  if (!panel || !panel->activeInHierarchy()) return false;
  if (s.holding) {
    s.holding = false;
    engine.input.QueuePointer(PointerAction::Up, s.finger);
    return true;
  }
  Vector2 at;
  if (engine.time.unscaledTime >= s.nextLook && Reachable(Shown(s, main, "Close Mini Game"), at)) {
    s.nextLook = engine.time.unscaledTime + 0.5;
    PlanTap(s, at);
  }
  return true;
}

bool PlayMiniGame(platform::Engine& engine, State& s, platform::Scene& scene) {
  if (CloseMainPanelOver(engine, s)) return true;
  Vector2 at;
  // The main scene's invitation can still stand over the game: close it first.
  if (platform::Scene* main = engine.scenes.GetSceneByBuildIndex(kMainSceneIndex)) {
    GameObject* panel = Shown(s, main, "Mini Game Panel");
    if (panel && panel->activeInHierarchy() && Reachable(Shown(s, main, "Close Mini Game"), at)) {
      if (engine.time.unscaledTime >= s.nextLook) {
        s.nextLook = engine.time.unscaledTime + 0.5;
        PlanTap(s, at);
      }
      return true;
    }
  }
  if (Reachable(Shown(s, &scene, "Start Mini Game"), at)) {
    if (engine.time.unscaledTime >= s.nextLook) {
      s.nextLook = engine.time.unscaledTime + 0.5;
      PlanTap(s, at);
    }
    return true;
  }
  if (GameObject* finish = Shown(s, &scene, "Finish Panel"); finish && finish->activeInHierarchy()) {
    if (s.holding) {
      s.holding = false;
      engine.input.QueuePointer(PointerAction::Up, s.finger);
      s.nextLook = engine.time.unscaledTime + 1.0;
      return true;
    }
    if (engine.time.unscaledTime >= s.nextLook && Reachable(Shown(s, &scene, "Collect Mini Game"), at)) {
      s.nextLook = engine.time.unscaledTime + 1.0;
      PlanTap(s, at);
    }
    return true;
  }
  GameObject* pillar = Shown(s, &scene, "Pillar");
  GameObject* camObj = Shown(s, &scene, "MiniGame Camera");
  auto* cam = camObj ? camObj->GetComponent<platform::Camera>() : nullptr;
  if (!pillar || !cam) return true;
  const Vector3 p = pillar->transform.position();
  const float x = TargetX(scene, p.y, p.x);
  const Vector3 screen = cam->WorldToScreenPoint({x, p.y - 0.8f, 0.f});
  s.finger = {screen.x, screen.y};
  engine.input.QueuePointer(s.holding ? PointerAction::Move : PointerAction::Down, s.finger);
  s.holding = true;
  return true;
}

bool VisitMainScene(platform::Engine& engine, State& s, platform::Scene& scene) {
  if (s.holding) {
    s.holding = false;
    engine.input.QueuePointer(PointerAction::Up, s.finger);
    return true;
  }
  if (engine.time.unscaledTime < s.nextLook) return false;
  s.nextLook = engine.time.unscaledTime + 0.5;
  Vector2 at;
  GameObject* panel = Shown(s, &scene, "Mini Game Panel");
  if (panel && panel->activeInHierarchy()) {
    // Only the free game is taken; a paid one is declined. Under another panel: not yet.
    GameObject* play = Shown(s, &scene, "Play Mini Game");
    const bool free = play && !ChildShown(play, "Ad Icon") && !ChildShown(play, "Ticket Icon");
    if (free && Reachable(play, at)) {
      PlanTap(s, at);
      return true;
    }
    if (Reachable(Shown(s, &scene, "Close Mini Game"), at)) {
      PlanTap(s, at);
      return true;
    }
    return false;
  }
  GameObject* button = Shown(s, &scene, "Mini Game");
  if (button && ChildShown(button, "Free Game") && Reachable(button, at)) {
    PlanTap(s, at);
    return true;
  }
  return false;
}

}  // namespace

bool MiniGameAutoPlay::BeforeFrame(platform::Engine& engine) {
  State& s = StateOf(engine);
  if (!s.plan.empty()) {
    Queue(engine, s.plan.front());
    s.plan.pop_front();
    return true;
  }
  platform::Scene* scene = engine.scenes.GetActiveScene();
  if (!scene) return false;
  if (scene->buildIndex() == kMiniGameSceneIndex) return PlayMiniGame(engine, s, *scene);
  // The scene is loading beside the main one: wait for it.
  if (engine.scenes.GetSceneByBuildIndex(kMiniGameSceneIndex)) return true;
  return VisitMainScene(engine, s, *scene);
}

}  // namespace game
