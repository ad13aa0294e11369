// Tween updates against a hand-written loop that makes the same moves, in the same run; also
// counts heap allocations per frame once the tweens run (there should be none).

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tweens.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;

/// Seconds per call of fn, over `frames` calls.
template <class F>
double PerFrame(int frames, F&& fn) {
  auto t0 = Clock::now();
  for (int i = 0; i < frames; ++i) fn();
  return std::chrono::duration<double>(Clock::now() - t0).count() / frames;
}

void BM_TweenUpdate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  platform::Engine engine;
  engine.scenes.Register(0, "bench", [](platform::Scene&) {});
  platform::Scene* scene = engine.scenes.LoadScene(0);
  std::vector<platform::Transform*> transforms;
  for (int i = 0; i < n; ++i) {
    platform::Transform* t = &scene->CreateGameObject("t")->transform;
    transforms.push_back(t);
    // A mix of what the game runs: endless pulses, rocking, and looping sequences.
    switch (i % 3) {
      case 0:
        platform::Tweens::DOScale(t, 1.1f, 1.f)
            .SetEase(platform::Ease::OutSine)
            .SetLoops(-1, platform::LoopType::Yoyo);
        break;
      case 1:
        platform::Tweens::DOLocalRotate(t, -5.f, 0.5f).SetLoops(-1, platform::LoopType::Yoyo);
        break;
      default:
        platform::Tweens::Sequence()
            .AppendInterval(0.5f)
            .Append(platform::Tweens::DOLocalMoveY(t, 3.f, 1.f))
            .AppendCallback([] {})
            .SetLoops(-1, platform::LoopType::Yoyo);
    }
  }
  engine.tweens.Update(kFrame, kFrame);

  // Baseline: the same kind of work written by hand, an eased value per transform.
  float phase = 0.f;
  double baseline = PerFrame(2000, [&] {
    phase += kFrame;
    float offset = 0.f;
    for (platform::Transform* t : transforms) {
      float e = platform::Evaluate(platform::Ease::OutSine, platform::Mathf::PingPong(phase + offset, 1.f));
      t->localScale = {1.f + 0.1f * e, 1.f + 0.1f * e, 1.f};
      offset += 0.01f;
    }
    benchmark::DoNotOptimize(transforms.data());
  });

  long before = allocations.load();
  long frames = 0;
  double tweens = 0.0;
  for (auto _ : state) {
    tweens += PerFrame(1, [&] { engine.tweens.Update(kFrame, kFrame); });
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
  state.counters["x_baseline"] = (tweens / static_cast<double>(frames)) / baseline;
  state.counters["tweens"] = engine.tweens.ActiveCount();
}

}  // namespace

BENCHMARK(BM_TweenUpdate)->Arg(300)->Arg(3000);
BENCHMARK_MAIN();
