// Cost of a frame of the real main scene at three moments of play, split into physics, update,
// layout and render, with heap allocations per frame (a counting allocator) and draw calls per
// frame, against baselines measured in the same run:
// - bare Box2D: a world of its own with the game's world settings, brought to the game's bodies
//   (shapes, types, poses, velocities, sleep) where each game step hands them to Box2D, then
//   stepped as often as the game stepped in that frame, with continuous collision by the game's
//   own rule; so it holds the same bodies and contacts as the game (both counts are printed);
// - bare SDL: the draw calls of the last frame replayed into the same software renderer;
// - with a display (run under xvfb-run): the same frames drawn in a hidden window by the GPU
//   renderer, batched as the game draws and with one call a sprite as it used to.
// "steady" counts the allocations of the second half of the measured frames.
//
//   FrameBench [frames] [moment]   (default 600 measured frames per moment; moment: a part of
//                                   its name, to run only that one)

#include <SDL.h>
#include <box2d/box2d.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/GameApp.h"
#include "base/Tags.h"
#include "base/WorldLayout.h"
#include "economy/ResourceStorage.h"
#include "economy/SpawnerOres.h"
#include "hub/GameManager.h"
#include "mine/TileController.h"
#include "platform/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer.h"
#include "platform/store/SqliteStore.h"
#include "sell/CollectCoin.h"
#include "sell/SellAreaLayout.h"

// --- Counting allocator ------------------------------------------------------------------------
namespace {
std::atomic<long long> gAllocations{0};
// FRAMEBENCH_TRAP=n stops at the n-th allocation of a measured frame (run it under a debugger
// to see where steady frames allocate).
long long gTrapAt = -1;
bool gMeasuring = false;
long long gMeasuredAllocs = 0;
// FRAMEBENCH_STACKS=1 records where measured frames allocate and prints the commonest call
// stacks after each moment (addresses for addr2line -e FrameBench).
bool gRecordStacks = false;
constexpr int kStackDepth = 14;
constexpr int kMaxStacks = 4000;
void* gStacks[kMaxStacks][kStackDepth];
int gStackCount = 0;
bool gInBacktrace = false;
void RecordStack() {
  if (!gRecordStacks || !gMeasuring || gInBacktrace || gStackCount >= kMaxStacks) return;
  gInBacktrace = true;
  void** slot = gStacks[gStackCount++];
  const int n = ::backtrace(slot, kStackDepth);
  for (int i = n; i < kStackDepth; ++i) slot[i] = nullptr;
  gInBacktrace = false;
}
}  // namespace

void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (gMeasuring && ++gMeasuredAllocs == gTrapAt) __builtin_trap();
  RecordStack();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  RecordStack();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The nothrow forms too (std::stable_sort's buffer uses them): every new here pairs with free.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kW = 540, kH = 960;
constexpr float kFrame = 1.f / 60.f;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Stats {
  double p50 = 0, p99 = 0, mean = 0;
};

Stats Of(std::vector<double> v) {
  Stats s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.p50 = v[v.size() / 2];
  s.p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
  for (double x : v) s.mean += x;
  s.mean /= static_cast<double>(v.size());
  return s;
}

// A world of its own holding a copy of every body of the game's world. Mirror brings every copy
// to the state of its body (made and destroyed with it, the same type, shapes, filters, pose,
// velocity and sleep); what is already the same is left alone, so the contacts Box2D keeps
// survive from step to step as they do in the game's world.
struct BareWorld {
  struct Copy {
    b2Body* body = nullptr;
    int fixtures = 0;
    unsigned seen = 0;
  };

  explicit BareWorld(const b2World& from) : world(from.GetGravity()) {}

  static int FixtureCount(const b2Body* b) {
    int n = 0;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
  }

  void CopyFixtures(const b2Body* from, Copy& c) {
    while (b2Fixture* f = c.body->GetFixtureList()) c.body->DestroyFixture(f);
    for (const b2Fixture* f = from->GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.density = f->GetDensity();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      c.body->CreateFixture(&fd);
    }
    c.fixtures = FixtureCount(from);
  }

  void Sync(const b2Body* b, Copy& c) {
    b2Body* d = c.body;
    if (d->GetType() != b->GetType()) d->SetType(b->GetType());
    if (d->IsEnabled() != b->IsEnabled()) d->SetEnabled(b->IsEnabled());
    if (FixtureCount(b) != c.fixtures) CopyFixtures(b, c);
    for (const b2Fixture *f = b->GetFixtureList(), *g = d->GetFixtureList(); f && g; f = f->GetNext(), g = g->GetNext()) {
      const b2Filter &a = f->GetFilterData(), &e = g->GetFilterData();
      if (a.categoryBits != e.categoryBits || a.maskBits != e.maskBits || a.groupIndex != e.groupIndex)
        const_cast<b2Fixture*>(g)->SetFilterData(a);
      if (f->IsSensor() != g->IsSensor()) const_cast<b2Fixture*>(g)->SetSensor(f->IsSensor());
    }
    if (d->GetLinearDamping() != b->GetLinearDamping()) d->SetLinearDamping(b->GetLinearDamping());
    if (d->GetAngularDamping() != b->GetAngularDamping()) d->SetAngularDamping(b->GetAngularDamping());
    if (d->GetGravityScale() != b->GetGravityScale()) d->SetGravityScale(b->GetGravityScale());
    if (d->IsBullet() != b->IsBullet()) d->SetBullet(b->IsBullet());
    if (d->IsFixedRotation() != b->IsFixedRotation()) d->SetFixedRotation(b->IsFixedRotation());
    if (d->IsSleepingAllowed() != b->IsSleepingAllowed()) d->SetSleepingAllowed(b->IsSleepingAllowed());
    if (b->GetType() == b2_dynamicBody && (d->GetMass() != b->GetMass() || d->GetInertia() != b->GetInertia())) {
      b2MassData md;
      b->GetMassData(&md);
      d->SetMassData(&md);
    }
    if (d->GetPosition() != b->GetPosition() || d->GetAngle() != b->GetAngle())
      d->SetTransform(b->GetPosition(), b->GetAngle());
    if (b->GetType() != b2_staticBody) {
      if (d->GetLinearVelocity() != b->GetLinearVelocity()) d->SetLinearVelocity(b->GetLinearVelocity());
      if (d->GetAngularVelocity() != b->GetAngularVelocity()) d->SetAngularVelocity(b->GetAngularVelocity());
      if (d->IsAwake() != b->IsAwake()) d->SetAwake(b->IsAwake());
    }
  }

  void Mirror(b2World& from) {
    ++pass;
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
      Copy& c = copies[b];
      if (!c.body) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.allowSleep = b->IsSleepingAllowed();
        def.awake = b->IsAwake();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.enabled = b->IsEnabled();
        def.gravityScale = b->GetGravityScale();
        c.body = world.CreateBody(&def);
        CopyFixtures(b, c);
      }
      Sync(b, c);
      c.seen = pass;
    }
    for (auto it = copies.begin(); it != copies.end();) {
      if (it->second.seen != pass) {
        world.DestroyBody(it->second.body);
        it = copies.erase(it);
      } else {
        ++it;
      }
    }
  }

  /// One step as the game takes it: its iterations, continuous collision by its rule.
  void Step(float dt) {
    world.SetContinuousPhysics(platform::PhysicsWorld::NeedsContinuous(world));
    continuousSteps += world.GetContinuousPhysics() ? 1 : 0;
    ++steps;
    world.Step(dt, platform::PhysicsWorld::kVelocityIterations, platform::PhysicsWorld::kPositionIterations);
  }

  b2World world;
  std::unordered_map<const b2Body*, Copy> copies;
  unsigned pass = 0;
  long long steps = 0, continuousSteps = 0;
};

/// Bodies of a world that are not static and are enabled, those awake, and its contacts.
struct Census {
  int moving = 0, awake = 0, contacts = 0, touching = 0;
  static Census Of(b2World& w) {
    Census c;
    for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext()) {
      if (b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
      ++c.moving;
      if (b->IsAwake()) ++c.awake;
    }
    for (b2Contact* k = w.GetContactList(); k; k = k->GetNext()) {
      ++c.contacts;
      if (k->IsTouching()) ++c.touching;
    }
    return c;
  }
  void Add(const Census& o) {
    moving += o.moving;
    awake += o.awake;
    contacts += o.contacts;
    touching += o.touching;
  }
};

struct Moment {
  const char* name;
  /// Save keys written before the game starts.
  std::vector<std::pair<std::string, int>> save;
  /// Game seconds before measuring.
  double warmup;
  /// Runs before the warm-up (after start) and before every measured frame.
  std::function<void(game::GameApp&)> setup, perFrame;
};

struct Row {
  const char* name;
  int bodies = 0, awake = 0;
  Stats frame, physics, update, layout, render, bareBox2d, bareSdl;
  /// Each frame's own frame - render: its p99 is the slow frames' simulation, not a difference of
  /// two percentiles that may come from different frames.
  Stats sim;
  double allocsPerFrame = 0;
  long long steadyAllocs = 0;
  /// Sums over the measured frames of the game's world and the bare copy, taken after the steps.
  Census game, bare;
  int censusFrames = 0;
  double gameContinuous = 0, bareContinuous = 0;  ///< share of steps with continuous collision
  long long drawsMax = 0, sdlCallsMax = 0;
  double drawsMean = 0;
  /// In a hidden window (when there is a display): batched, and one call a sprite.
  bool window = false;
  std::string windowRenderer;
  Stats windowBatched, windowUnbatched;
  long long windowDraws = 0, windowUnbatchedDraws = 0;
};

void ReplayBare(SDL_Renderer* r, const std::vector<platform::RecordedDraw>& draws) {
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  for (const platform::RecordedDraw& d : draws) {
    SDL_SetTextureColorMod(d.texture, d.mod.r, d.mod.g, d.mod.b);
    SDL_SetTextureAlphaMod(d.texture, d.mod.a);
    if (d.geometry)
      SDL_RenderGeometry(r, d.texture, d.vertices.data(), static_cast<int>(d.vertices.size()),
                         d.indices.empty() ? nullptr : d.indices.data(), static_cast<int>(d.indices.size()));
    else if (d.angle == 0.0 && d.flip == 0)
      SDL_RenderCopyF(r, d.texture, &d.src, &d.dst);
    else
      SDL_RenderCopyExF(r, d.texture, &d.src, &d.dst, d.angle, nullptr, static_cast<SDL_RendererFlip>(d.flip));
  }
  SDL_RenderFlush(r);
}

// The window's frames: the scene drawn and shown `frames` times, batched or one call a sprite.
Stats TimeWindow(platform::Renderer& window, platform::SceneManager& scenes, int frames, bool batched,
                 long long& draws) {
  std::vector<double> ms;
  window.Render(scenes);  // makes the context and uploads the textures
  window.context()->SetBatching(batched);
  for (int i = 0; i < frames; ++i) {
    auto t0 = Clock::now();
    window.Render(scenes);
    ms.push_back(Ms(Clock::now() - t0));
  }
  draws = window.lastDrawCalls();
  window.context()->SetBatching(true);
  return Of(ms);
}

void PrintStacks(const char* moment) {
  if (!gRecordStacks) return;
  std::vector<std::pair<int, int>> groups;  // (count, first index)
  for (int i = 0; i < gStackCount; ++i) {
    bool found = false;
    for (auto& [count, first] : groups) {
      // Skip the allocator's own frames (0: RecordStack, 1: operator new).
      if (std::equal(gStacks[i] + 2, gStacks[i] + kStackDepth, gStacks[first] + 2)) {
        ++count;
        found = true;
        break;
      }
    }
    if (!found) groups.emplace_back(1, i);
  }
  std::sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::fprintf(stderr, "STACKS %s: %d recorded\n", moment, gStackCount);
  for (size_t g = 0; g < std::min<size_t>(groups.size(), 80); ++g) {
    std::fprintf(stderr, "-- %d x\n", groups[g].first);
    ::backtrace_symbols_fd(gStacks[groups[g].second], 9, 2);
  }
  gStackCount = 0;
}

Row Measure(const Moment& m, int frames, platform::Renderer* window) {
  Row row;
  row.name = m.name;
  fs::path dir = fs::temp_directory_path() / ("orefall-framebench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    auto store = platform::SqliteStore::Open(dir / "save.db");
    for (const auto& [k, v] : m.save) store->SetInt(k, v);
  }
  game::AppOptions options;
  options.headless = true;
  options.seconds = 1;
  options.dataDir = dir.string();
  options.seed = 7;
  {
    game::GameApp app(options);
    if (!app.Start()) {
      std::fprintf(stderr, "FrameBench: the game did not start\n");
      std::exit(1);
    }
    platform::Engine& engine = app.engine();
    auto renderer = platform::Renderer::CreateSoftware(kW, kH);
    engine.onRender = [&] { renderer->Draw(engine.scenes); };
    if (m.setup) m.setup(app);
    for (double t = 0; t < m.warmup; t += kFrame) {
      if (m.perFrame) m.perFrame(app);
      engine.Frame(kFrame);
    }

    // Bare Box2D: brought to the game's bodies inside each game step, right where Box2D's own
    // step begins (that time is taken off the game's), then stepped after the game's frame as
    // often as the game stepped in it: both step the same bodies from the same state, one after
    // the other, so both see the machine at the same moment.
    BareWorld bare(engine.physics.box2d());
    double mirrorSeconds = 0;
    long long mirrorAllocs = 0;
    engine.physics.beforeBox2dStep = [&](b2World& world) {
      const bool measuring = gMeasuring;
      gMeasuring = false;
      const long long a0 = gAllocations.load();
      const auto t0 = Clock::now();
      bare.Mirror(world);
      mirrorSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
      mirrorAllocs += gAllocations.load() - a0;
      gMeasuring = measuring;
    };
    const float fixedStep = engine.time.fixedDeltaTime;
    std::vector<double> bareSteps;
    long long gameSteps = 0, gameContinuous = 0;

    std::vector<double> total, physics, update, layout, render, sim;
    long long allocs = 0, steady = 0, draws = 0;
    for (int i = 0; i < frames; ++i) {
      if (m.perFrame) m.perFrame(app);
      platform::FrameTimes ft;
      mirrorSeconds = 0;
      mirrorAllocs = 0;
      engine.frameTimes = &ft;
      const long long before = gAllocations.load();
      gMeasuring = i >= frames / 2;
      engine.Frame(kFrame);
      gMeasuring = false;
      const long long made = gAllocations.load() - before - mirrorAllocs;
      engine.frameTimes = nullptr;
      ft.physics -= mirrorSeconds;
      ft.total -= mirrorSeconds;
      allocs += made;
      if (i >= frames / 2) steady += made;
      total.push_back(ft.total * 1e3);
      physics.push_back(ft.physics * 1e3);
      update.push_back(ft.update() * 1e3);
      layout.push_back(ft.layout * 1e3);
      render.push_back(ft.render * 1e3);
      sim.push_back((ft.total - ft.render) * 1e3);
      draws += renderer->lastDrawCalls();
      row.drawsMax = std::max(row.drawsMax, renderer->lastDrawCalls());
      row.sdlCallsMax = std::max(row.sdlCallsMax, renderer->lastSdlCalls());
      gameSteps += engine.lastFixedSteps();
      if (engine.lastFixedSteps() > 0 && engine.physics.box2d().GetContinuousPhysics()) ++gameContinuous;

      auto t0 = Clock::now();
      for (int k = 0; k < engine.lastFixedSteps(); ++k) bare.Step(fixedStep);
      bareSteps.push_back(Ms(Clock::now() - t0));
      if (engine.lastFixedSteps() > 0) {
        row.game.Add(Census::Of(engine.physics.box2d()));
        row.bare.Add(Census::Of(bare.world));
        ++row.censusFrames;
      }
    }
    engine.physics.beforeBox2dStep = nullptr;
    row.bareBox2d = Of(bareSteps);
    row.frame = Of(total);
    row.sim = Of(sim);
    row.physics = Of(physics);
    row.update = Of(update);
    row.layout = Of(layout);
    row.render = Of(render);
    row.allocsPerFrame = static_cast<double>(allocs) / frames;
    row.steadyAllocs = steady;
    row.drawsMean = static_cast<double>(draws) / frames;
    // The game's flag is read after each frame's last step; a frame has at most one or two.
    row.gameContinuous = gameSteps ? static_cast<double>(gameContinuous) / gameSteps : 0;
    row.bareContinuous = bare.steps ? static_cast<double>(bare.continuousSteps) / bare.steps : 0;
    PrintStacks(m.name);
    row.bodies = engine.physics.enabledBodyCount();
    row.awake = engine.physics.awakeBodyCount();
    if (std::getenv("FRAMEBENCH_DIAG")) {
      auto* sp = game::SpawnerOres::Instance;
      auto* hub = game::GameManager::Instance;
      std::fprintf(stderr,
                   "DIAG %s: timeScale %.2f pause %d moveDown %d active %d all %d sellMoney %d escaped %d\n",
                   m.name, engine.time.timeScale, hub ? hub->isPauseScene : -1, hub ? hub->isMoveDown : -1,
                   sp ? sp->activeBodyCount() : -1, sp ? sp->poolCountAll() : -1,
                   sp ? sp->countSellMoney : -1, sp ? sp->escapedBodies : -1);
    }

    // Bare SDL: the draw calls of the last frame replayed into the same renderer.
    {
      std::vector<platform::RecordedDraw> draws;
      platform::RenderContext::recording = &draws;
      renderer->Draw(engine.scenes);
      platform::RenderContext::recording = nullptr;
      std::vector<double> replays;
      for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        ReplayBare(renderer->sdl(), draws);
        replays.push_back(Ms(Clock::now() - t0));
      }
      row.bareSdl = Of(replays);
    }
    engine.onRender = nullptr;

    // The same frame in a window, as a player's GPU draws it.
    if (window) {
      row.window = true;
      row.windowBatched = TimeWindow(*window, engine.scenes, std::min(frames, 300), true, row.windowDraws);
      row.windowUnbatched =
          TimeWindow(*window, engine.scenes, std::min(frames, 300), false, row.windowUnbatchedDraws);
    }
  }
  fs::remove_all(dir);
  return row;
}

// The peak of a big sale: the view at the sell area, a finger held over the sale point so the
// sell machine pours a storage kept full, and sale money topped up at the sale point until
// `count` money bodies are out, falling through every gate to the collector. The level is kept
// from completing (the roulette would stop the world): the moment is the sale, not the level-up.
void KeepSale(game::GameApp& app, int count) {
  game::SpawnerOres* spawner = game::SpawnerOres::Instance;
  game::ResourceStorage* storage = game::ResourceStorage::Instance;
  if (!spawner || !storage) return;
  namespace sl = game::sell_layout;
  static platform::Random rng(11);
  static constexpr std::string_view kOres[] = {game::Tags::Stone, game::Tags::Coal, game::Tags::Iron,
                                               game::Tags::Gold};
  while (storage->GetCountOre() < storage->maxCapacity) {
    const int before = spawner->activeBodyCount();
    spawner->SpawnOre(platform::Vector3(0.f, 30.f, 0.f), 0.2f, kOres[rng.Range(0, 4)], 1, false);
    if (spawner->activeBodyCount() == before) break;
    platform::GameObject* ore = nullptr;
    for (platform::Transform* child : spawner->transform()->children())
      if (child->gameObject->activeSelf() && child->position().y > 29.f) ore = child->gameObject;
    if (!ore) break;
    storage->AddOre(ore);
  }
  for (int out = spawner->CountMoneyOut(); out < count; ++out) {
    const float x = sl::kCenterX + rng.Range(-sl::kSaleTriggerWidth / 2.f, sl::kSaleTriggerWidth / 2.f);
    spawner->SpawnMoney(platform::Vector3(x, sl::kSalePointY - 0.8f, 0.f), 0.5f, platform::Vector3(),
                        kOres[rng.Range(0, 4)]);
  }
  if (game::CollectCoin* collector = game::CollectCoin::Instance) {
    if (collector->valueProgress > collector->maxProgress / 2) collector->valueProgress = 0;
    if (collector->progressWorld > collector->maxProgressWorld / 2) collector->progressWorld = 0;
  }
  (void)app;
}

// Rows of the mine dug away for the late-game moment: its loose ore lies in this pit.
constexpr int kPitBottomRow = -6;

// Digs the top rows of the mine away, as a late game has: the ore has somewhere to lie.
void DigPit() {
  game::TileController* tiles = game::TileController::Instance;
  if (!tiles || !tiles->tilemap) return;
  std::vector<platform::Vector3Int> cells;
  for (int y = kPitBottomRow; y <= game::layout::kMineTopY; ++y)
    for (int x = game::layout::kMineMinX; x <= game::layout::kMineMaxX; ++x) cells.push_back({x, y, 0});
  tiles->tilemap->SetTiles(cells, std::vector<const platform::TileBase*>(cells.size(), nullptr));
}

// Keeps `count` ore bodies in the mine's pit (the bound raised for the moment; pick items 9
// fire). Dropped into the open pit, never inside a tile: an ore body made inside a tile's box is
// pushed out of it step after step and never rests, which is no moment of play.
void KeepOre(int count) {
  game::SpawnerOres* spawner = game::SpawnerOres::Instance;
  if (!spawner) return;
  static platform::Random rng(13);
  spawner->maxLooseOre = count;
  const float left = static_cast<float>(game::layout::kMineMinX) + 0.25f;
  const float right = static_cast<float>(game::layout::kMineMaxX + 1) - 0.25f;
  const float bottom = static_cast<float>(kPitBottomRow) + 0.5f;
  const float top = static_cast<float>(game::layout::kMineTopY + 1);
  for (int n = spawner->looseOreCount(); n < count; ++n)
    spawner->SpawnOre(platform::Vector3(rng.Range(left, right), rng.Range(bottom, top), 0.f), 0.2f,
                      game::Tags::Stone, 1, false);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(20, std::atoi(argv[1])) : 600;
  if (const char* trap = std::getenv("FRAMEBENCH_TRAP")) gTrapAt = std::atoll(trap);
  if (std::getenv("FRAMEBENCH_STACKS")) {
    void* warm[4];
    ::backtrace(warm, 4);  // loads what backtrace needs before any frame is measured
    gRecordStacks = true;
  }
  // A hidden window with the GPU renderer, where there is a display that has one.
  std::unique_ptr<platform::Renderer> window;
  std::string windowRenderer;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || std::strcmp(driver, "dummy") != 0) {
    window = platform::Renderer::CreateWindow(kW, kH, "FrameBench", {.hidden = true, .vsync = false});
    SDL_RendererInfo info{};
    if (window && SDL_GetRendererInfo(window->sdl(), &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE))
      windowRenderer = info.name ? info.name : "?";
    else
      window.reset();
  }
  const std::vector<std::pair<std::string, int>> lateGame = {
      {"Tutorial", 1},    {"Slot_6", 9},      {"Slot_7", 9},      {"Slot_8", 9},
      {"Slot_9", 9},      {"SlotSpawn_0", 1}, {"SlotSpawn_1", 1}, {"SlotSpawn_2", 1},
      {"ExpandZone", 20}, {"Capacity", 20},   {"Speed", 20},      {"Balance", 100000}};
  // Late in the game at the last level of the table, so the sale completes no level.
  std::vector<std::pair<std::string, int>> sellPeak = lateGame;
  sellPeak.emplace_back("Level", 33);
  const Moment moments[] = {
      {"fresh mine, one pipe", {{"Tutorial", 1}, {"Slot_6", 0}}, 20.0, nullptr, nullptr},
      {"zone 20, four pipes, 300 ore", lateGame, 20.0, [](game::GameApp&) { DigPit(); },
       [](game::GameApp&) { KeepOre(300); }},
      // Warmed past the mine's first ten-second save and every gate's first clones.
      {"sell area peak, 500 money", sellPeak, 12.0,
       [](game::GameApp& app) {
         if (game::GameManager* hub = game::GameManager::Instance) hub->OnMoveDown(true);
         KeepSale(app, 500);
         // The finger that pours, held over the sale point for the whole moment.
         app.engine().input.QueuePointer(platform::PointerAction::Down,
                                         platform::Vector2(kW / 2.f, kH * 0.58f));
       },
       [](game::GameApp& app) { KeepSale(app, 500); }},
  };
  const char* only = argc > 2 ? argv[2] : nullptr;
  std::vector<Row> rows;
  for (const Moment& m : moments)
    if (!only || std::strstr(m.name, only)) rows.push_back(Measure(m, frames, window.get()));

  std::printf("FrameBench: %d frames per moment, ms per frame (p50 / p99)\n", frames);
  std::printf("%-30s %6s %6s | %14s | %13s %13s %13s %14s | %13s %13s | %8s %9s\n", "moment", "bodies",
              "awake", "frame", "physics", "update", "layout", "render", "bare Box2D", "bare SDL", "allocs/f",
              "steady");
  auto cell = [](const Stats& s) {
    static char buf[16][32];
    static int k = 0;
    char* b = buf[k++ % 16];
    std::snprintf(b, 32, "%5.3f / %5.3f", s.p50, s.p99);
    return b;
  };
  for (const Row& r : rows) {
    std::printf("%-30s %6d %6d | %14s | %13s %13s %13s %14s | %13s %13s | %8.1f %9lld\n", r.name, r.bodies,
                r.awake, cell(r.frame), cell(r.physics), cell(r.update), cell(r.layout), cell(r.render),
                cell(r.bareBox2d), cell(r.bareSdl), r.allocsPerFrame, r.steadyAllocs);
  }

  std::printf("\nthe game's world and the bare copy after each frame's steps (means), draws per frame\n");
  std::printf("%-30s %15s %15s %17s %15s %17s | %12s %9s\n", "moment", "moving", "awake", "contacts",
              "touching", "continuous steps", "draws (max)", "SDL calls");
  for (const Row& r : rows) {
    const double n = std::max(r.censusFrames, 1);
    char moving[32], awake[32], contacts[32], touching[32], cont[32], draws[32];
    std::snprintf(moving, 32, "%6.0f / %6.0f", r.game.moving / n, r.bare.moving / n);
    std::snprintf(awake, 32, "%6.0f / %6.0f", r.game.awake / n, r.bare.awake / n);
    std::snprintf(contacts, 32, "%6.0f / %6.0f", r.game.contacts / n, r.bare.contacts / n);
    std::snprintf(touching, 32, "%6.0f / %6.0f", r.game.touching / n, r.bare.touching / n);
    std::snprintf(cont, 32, "%5.0f%% / %5.0f%%", r.gameContinuous * 100, r.bareContinuous * 100);
    std::snprintf(draws, 32, "%5.1f (%lld)", r.drawsMean, r.drawsMax);
    std::printf("%-30s %15s %15s %17s %15s %17s | %12s %9lld\n", r.name, moving, awake, contacts, touching, cont,
                draws, r.sdlCallsMax);
  }

  if (!windowRenderer.empty()) {
    std::printf("\nin a hidden %dx%d window, %s renderer: ms to draw and show a frame (p50 / p99)\n", kW, kH,
                windowRenderer.c_str());
    std::printf("%-30s %14s %6s | %14s %6s | %s\n", "moment", "batched", "draws", "one a sprite", "draws",
                "batched / one a sprite (p50)");
    for (const Row& r : rows)
      if (r.window)
        std::printf("%-30s %14s %6lld | %14s %6lld | %5.2fx\n", r.name, cell(r.windowBatched), r.windowDraws,
                    cell(r.windowUnbatched), r.windowUnbatchedDraws,
                    r.windowUnbatched.p50 > 0 ? r.windowBatched.p50 / r.windowUnbatched.p50 : 0.0);
  } else {
    std::printf("\n(no display with a GPU renderer: run under xvfb-run for the window's frames)\n");
  }

  std::printf("\nratios: simulation (frame - render) and physics to bare Box2D (p50), sim p99 / p50 (the bare\n"
              "copy's own beside it: what the same steps of Box2D alone vary by), render (software) to bare SDL (p50)\n");
  for (const Row& r : rows) {
    const double sim = r.sim.p50;
    std::printf(
        "%-30s sim %6.3f ms = %5.2fx bare Box2D, physics %5.2fx, sim p99/p50 %4.2f (bare %4.2f)   render %5.2fx "
        "bare SDL\n",
        r.name, sim, r.bareBox2d.p50 > 0 ? sim / r.bareBox2d.p50 : 0.0,
        r.bareBox2d.p50 > 0 ? r.physics.p50 / r.bareBox2d.p50 : 0.0, sim > 0 ? r.sim.p99 / sim : 0.0,
        r.bareBox2d.p50 > 0 ? r.bareBox2d.p99 / r.bareBox2d.p50 : 0.0,
        r.bareSdl.p50 > 0 ? r.render.p50 / r.bareSdl.p50 : 0.0);
  }
  return 0;
}
