#include "platform/Engine.h"

#include <cassert>
#include <chrono>

#include "platform/store/KeyValueStore.h"

namespace platform {

namespace {
Engine* current = nullptr;
double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
constexpr int kMaxFixedStepsPerFrame = 8;

// The services a lower layer reaches follow the current engine.
void MakeServicesCurrent(Engine* e) {
  Scheduler::SetCurrent(e ? &e->scheduler : nullptr);
  SceneManager::SetCurrent(e ? &e->scenes : nullptr);
  TweenManager::SetCurrent(e ? &e->tweens : nullptr);
  PhysicsWorld::SetCurrent(e ? &e->physics : nullptr);
}
}  // namespace

Engine::Engine(uint64_t seed) : random(seed), previous_(current) {
  current = this;
  MakeServicesCurrent(this);
}

Engine::~Engine() {
  // Scenes go first: their OnDestroy hooks may still reach the services.
  scenes.UnloadAll();
  scheduler.Clear();
  tweens.Clear();
  current = previous_;
  MakeServicesCurrent(previous_);
}

Engine& Engine::Get() {
  assert(current && "no engine is running");
  return *current;
}

Engine* Engine::Current() {
  return current;
}

void Engine::FlushDestroys() {
  // Destroy handlers may queue destroys in other scenes; a few passes settle it.
  for (int pass = 0; pass < 4; ++pass) {
    bool any = false;
    scenes.ForEachScene([&](Scene& s) { any |= s.FlushDestroys(); });
    if (!any) break;
  }
}

void Engine::FixedSteps() {
  lastFixedSteps_ = 0;
  while (time.fixedAccumulator >= time.fixedDeltaTime && lastFixedSteps_ < kMaxFixedStepsPerFrame) {
    time.fixedAccumulator -= time.fixedDeltaTime;
    ++lastFixedSteps_;
    time.inFixedStep = true;
    float frameDelta = time.deltaTime;
    time.deltaTime = time.fixedDeltaTime;
    scenes.ForEachScene([](Scene& s) { s.RunFixedUpdate(); });
    // What the step's contact handlers write (a coin per hit of the collector, say) lands in one
    // commit rather than one each.
    StoreBatch writes(store_);
    if (frameTimes) {
      const double t0 = Seconds();
      physics.Step(time.fixedDeltaTime);
      frameTimes->physics += Seconds() - t0;
    } else {
      physics.Step(time.fixedDeltaTime);
    }
    time.fixedTime += time.fixedDeltaTime;
    time.deltaTime = frameDelta;
    time.inFixedStep = false;
  }
  // A long stall is dropped rather than replayed in a burst.
  if (lastFixedSteps_ == kMaxFixedStepsPerFrame && time.fixedAccumulator > time.fixedDeltaTime)
    time.fixedAccumulator = 0.0;
}

void Engine::Frame(float realDelta) {
  const double frameStart = frameTimes ? Seconds() : 0.0;
  if (realDelta < 0.f) realDelta = 0.f;
  if (realDelta > time.maximumDeltaTime) realDelta = time.maximumDeltaTime;
  time.unscaledDeltaTime = realDelta;
  time.deltaTime = realDelta * time.timeScale;
  time.unscaledTime += realDelta;
  time.realtimeSinceStartup += realDelta;
  time.time += time.deltaTime;
  time.fixedAccumulator += time.deltaTime;
  ++time.frameCount;

  scenes.Update();
  scenes.ForEachScene([](Scene& s) { s.RunStart(); });
  FixedSteps();
  input.BeginFrame();
  scenes.ForEachScene([](Scene& s) { s.RunUpdate(); });
  scheduler.Update(time.deltaTime, time.unscaledDeltaTime);
  tweens.Update(time.deltaTime, time.unscaledDeltaTime);
  scenes.ForEachScene([](Scene& s) { s.RunLateUpdate(); });
  FlushDestroys();
  if (frameTimes) {
    const double t0 = Seconds();
    if (onRender) onRender();
    const double t1 = Seconds();
    frameTimes->render += t1 - t0;
    frameTimes->total += t1 - frameStart;
  } else if (onRender) {
    onRender();
  }
}

}  // namespace platform
