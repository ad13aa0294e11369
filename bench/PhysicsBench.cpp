// Cost of our physics layer over bare Box2D: the same circles settling in the same box, once as
// objects with Rigidbody2D + CircleCollider2D stepped by the engine, once as bare b2Bodies.
// Prints each time and the ratio wrapper / bare.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/physics/Physics2D.h"

using namespace platform;

namespace {

// Times one falling-circle scene three ways: raw b2World steps, the engine's physics step alone,
// and whole engine frames. The shared constants, kWalls and Spawn give all three the same geometry
// and starting positions, so their times can be divided by each other. Each benchmark builds a
// fresh scene per iteration with the clock paused and times only the kSteps loop. RatioReporter
// collects the times by benchmark name while the runs go on, and main afterwards looks those names
// up to print wrapper over bare.
constexpr int kSteps = 300;  // six seconds of 0.02 s steps
constexpr float kDt = 0.02f;
constexpr float kRadius = 0.25f;
constexpr int kColumns = 20;
constexpr float kSpacing = 0.55f;
// 20 * 0.55 + 0.5 = 11.5, so the inner faces of the side walls lie at x = -5.75 and 5.75.
constexpr float kInnerWidth = kColumns * kSpacing + 0.5f;

// Walls of the box as (center, half size), all on one static body.
struct Wall {
  float x, y, hx, hy;
};
constexpr Wall kWalls[] = {{0, -0.5f, kInnerWidth / 2 + 1, 0.5f},
                           {-kInnerWidth / 2 - 0.5f, 20, 0.5f, 20},
                           {kInnerWidth / 2 + 0.5f, 20, 0.5f, 20}};

// Fills rows of kColumns from the bottom up, odd rows shifted by 0.12 so that circles do not stack
// in straight columns. Circle 25 is row 1, column 5: x = -5.75 + 0.5 + 2.75 + 0.12 = -2.38, y =
// 1.05. The spacing of 0.55 exceeds the diameter of 0.5, so no circles overlap at the start; a
// larger kRadius would need a larger kSpacing.
b2Vec2 Spawn(int i) {
  int row = i / kColumns, col = i % kColumns;
  float x = -kInnerWidth / 2 + 0.5f + col * kSpacing + (row % 2 ? 0.12f : 0.f);
  return {x, 0.5f + row * kSpacing};
}

// Counts contacts so delivery does real work, as game components do.
struct HitCounter : Component {
  int hits = 0;
  void OnCollisionEnter2D(const Collision2D&) override { ++hits; }
};

void BM_BareBox2D(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    b2BodyDef groundDef;
    b2Body* ground = world->CreateBody(&groundDef);
    for (const Wall& w : kWalls) {
      b2PolygonShape box;
      box.SetAsBox(w.hx, w.hy, {w.x, w.y}, 0);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.friction = 0.4f;
      fd.density = 1;
      ground->CreateFixture(&fd);
    }
    // One shape serves all circles because CreateFixture clones it.
    b2CircleShape circle;
    circle.m_radius = kRadius;
    for (int i = 0; i < n; ++i) {
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      bd.position = Spawn(i);
      bd.angularDamping = 0.05f;
      b2Body* b = world->CreateBody(&bd);
      b2FixtureDef fd;
      fd.shape = &circle;
      fd.friction = 0.4f;
      fd.restitution = 0.2f;
      fd.density = 1.f / (b2_pi * kRadius * kRadius);  // mass 1, as the wrapper's default
      b->CreateFixture(&fd);
    }
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) world->Step(kDt, 8, 3);
    state.PauseTiming();
    // Read while the world still exists; the ground body keeps the list from being empty even with
    // no circles.
    benchmark::DoNotOptimize(world->GetBodyList()->GetPosition());
    world.reset();
    state.ResumeTiming();
  }
  state.counters["steps/s"] =
      benchmark::Counter(static_cast<double>(kSteps), benchmark::Counter::kIsIterationInvariantRate);
}

// The engine's counterpart of the bare setup. The scene builder captures this and fills counters,
// so the object must stay at one address; the benchmarks hold it through a unique_ptr.
struct WrapperScene {
  Engine engine;
  std::vector<HitCounter*> counters;
  explicit WrapperScene(int n) {
    engine.scenes.Register(0, "Bench", [this, n](Scene& s) {
      GameObject* box = s.CreateGameObject("Box");
      box->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
      for (const Wall& w : kWalls) {
        auto* c = box->AddComponent<BoxCollider2D>();
        c->SetOffset({w.x, w.y});
        // SetSize takes full extents, while Wall stores halves.
        c->SetSize({2 * w.hx, 2 * w.hy});
      }
      for (int i = 0; i < n; ++i) {
        GameObject* g = s.CreateGameObject("Ball");
        b2Vec2 p = Spawn(i);
        g->transform.SetPosition({p.x, p.y});
        g->AddComponent<Rigidbody2D>();
        auto* c = g->AddComponent<CircleCollider2D>();
        c->SetRadius(kRadius);
        c->SetSharedMaterial(PhysicsMaterial2D{0.4f, 0.2f});
        counters.push_back(g->AddComponent<HitCounter>());
      }
    });
    engine.scenes.LoadScene(0);
    engine.Frame(0.f);  // starts the components
  }
};

// Full engine frames of one fixed step each: component hooks, the step, sync, delivery.
void BM_WrapperFrames(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  long long hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<WrapperScene>(n);
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) scene->engine.Frame(kDt);
    state.PauseTiming();
    // The counters belong to the scene's objects, so they are read before the reset destroys them.
    for (HitCounter* c : scene->counters) hits += c->hits;
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["enters/iter"] =
      benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
  state.counters["steps/s"] =
      benchmark::Counter(static_cast<double>(kSteps), benchmark::Counter::kIsIterationInvariantRate);
}

// PhysicsWorld::Step alone: push changes, Box2D step, transform sync, event delivery.
void BM_WrapperSteps(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<WrapperScene>(n);
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) scene->engine.physics.Step(kDt);
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["steps/s"] =
      benchmark::Counter(static_cast<double>(kSteps), benchmark::Counter::kIsIterationInvariantRate);
}

// main finds results by function name and argument, and prints them as ms: a changed argument,
// name or unit must be changed there too.
BENCHMARK(BM_BareBox2D)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapperSteps)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapperFrames)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// Prints as the console does and remembers each run's time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // Aggregate rows such as means are skipped; if a name is reported again, the later time
    // replaces the earlier.
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) times[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* n : {"100", "500"}) {
    auto bare = reporter.times.find(std::string("BM_BareBox2D/") + n);
    // A filter on the command line can leave the baseline out; without a positive time there is
    // nothing to divide by.
    if (bare == reporter.times.end() || bare->second <= 0) continue;
    for (const char* w : {"WrapperSteps", "WrapperFrames"}) {
      auto it = reporter.times.find(std::string("BM_") + w + "/" + n);
      if (it == reporter.times.end()) continue;
      std::printf("%s circles: bare Box2D %.2f ms, %s %.2f ms, ratio %.3f\n", n, bare->second, w, it->second,
                  it->second / bare->second);
    }
  }
  benchmark::Shutdown();
  return 0;
}
