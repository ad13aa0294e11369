#pragma once
// A small world for component tests: an engine with an in-memory store, a fake clock and a
// seeded random, one empty scene, frame stepping and scripted pointer input.

#include <string>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/store/MemoryStore.h"

namespace testsupport {

class SceneFixture {
 public:
  explicit SceneFixture(uint64_t seed = 1);
  virtual ~SceneFixture();

  platform::Engine engine;
  platform::MemoryStore store;
  platform::FakeClock clock;
  platform::Scene* scene = nullptr;

  /// A new active object in the fixture's scene.
  platform::GameObject* Create(const std::string& name, platform::Transform* parent = nullptr);
  /// Builds objects inside a scene build: components wake when `build` returns, fields set.
  template <class F>
  void Build(F&& build) {
    platform::SceneBuild b(*scene);
    build(*scene);
  }

  /// Steps frames of 1/60 s; the fake clock moves with them.
  void Step(int frames = 1);
  /// Steps about `seconds` of real time in 1/60 s frames.
  void StepSeconds(double seconds);

  // Pointer scripts in screen pixels; each call queues events for the next frame and steps it.
  void Press(platform::Vector2 screen);
  void MoveTo(platform::Vector2 screen);
  void Release(platform::Vector2 screen);
  void Tap(platform::Vector2 screen);
  /// Press at `from`, move in `steps` frames to `to`, release there.
  void Drag(platform::Vector2 from, platform::Vector2 to, int steps = 8);
};

}  // namespace testsupport
